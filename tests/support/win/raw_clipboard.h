#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// The session's clipboard through the system's own calls, past the toolkit: to leave there
// what another program would and to read back what the toolkit put there.

// Another process may hold the clipboard for a moment.
inline bool open_clipboard() {
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (OpenClipboard(nullptr))
            return true;
        Sleep(20);
    }
    return false;
}

inline void empty_clipboard() {
    ASSERT_TRUE(open_clipboard());
    EmptyClipboard();
    CloseClipboard();
}

// Empties the clipboard and leaves one block of `format` on it; `size` 0 leaves it empty.
inline void put_block(UINT format, void const* bytes, std::size_t size) {
    ASSERT_TRUE(open_clipboard());
    EmptyClipboard();
    if (size != 0) {
        HGLOBAL const memory = GlobalAlloc(GMEM_MOVEABLE, size);
        ASSERT_NE(memory, nullptr);
        std::memcpy(GlobalLock(memory), bytes, size);
        GlobalUnlock(memory);
        if (!SetClipboardData(format, memory))
            GlobalFree(memory);
    }
    CloseClipboard();
}

// Puts the units as they are, unpaired surrogates included, which no well-behaved writer of
// UTF-8 could.
inline void put_units(std::vector<wchar_t> const& units) {
    put_block(CF_UNICODETEXT, units.data(), units.size() * sizeof(wchar_t));
}

// The bytes of one format as the clipboard holds them; empty when it has none.
inline std::vector<std::uint8_t> block_of(UINT format) {
    std::vector<std::uint8_t> out;
    if (!open_clipboard())
        return out;
    if (HANDLE const handle = GetClipboardData(format)) {
        auto const* data = static_cast<std::uint8_t const*>(GlobalLock(handle));
        if (data)
            out.assign(data, data + GlobalSize(handle));
        GlobalUnlock(handle);
    }
    CloseClipboard();
    return out;
}

// The clipboard's text up to its first zero unit; empty when it has none.
inline std::wstring clipboard_units() {
    std::wstring out;
    if (!open_clipboard())
        return out;
    if (HANDLE const handle = GetClipboardData(CF_UNICODETEXT)) {
        if (auto const* data = static_cast<wchar_t const*>(GlobalLock(handle)))
            out = data;
        GlobalUnlock(handle);
    }
    CloseClipboard();
    return out;
}
