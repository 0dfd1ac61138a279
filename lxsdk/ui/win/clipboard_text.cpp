#include "lxsdk/ui/win/clipboard_text.h"

#include <cstdint>

#include "lxsdk/ui/win/global_block.h"

namespace lxsdk::ui {

namespace {

void append_utf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Other programs put whatever they like on the clipboard; a broken surrogate pair must not
// make pasting fail, so it reads as the replacement character.
std::string lenient_utf8(wchar_t const* text, std::size_t length) {
    constexpr std::uint32_t replacement = 0xFFFD;
    std::string out;
    out.reserve(length);
    for (std::size_t i = 0; i < length; ++i) {
        std::uint32_t const unit = static_cast<std::uint16_t>(text[i]);
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < length) {
            std::uint32_t const next = static_cast<std::uint16_t>(text[i + 1]);
            if (next >= 0xDC00 && next <= 0xDFFF) {
                append_utf8(out, 0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00));
                ++i;
                continue;
            }
        }
        append_utf8(out, unit >= 0xD800 && unit <= 0xDFFF ? replacement : unit);
    }
    return out;
}

} // namespace

std::string read_unicode_text(HGLOBAL block) {
    std::size_t const units = GlobalSize(block) / sizeof(wchar_t);
    global_lock const locked(block);
    auto const* text = static_cast<wchar_t const*>(locked.get());
    if (!text)
        return {};
    std::size_t length = 0;
    while (length < units && text[length] != L'\0')
        ++length;
    return lenient_utf8(text, length);
}

} // namespace lxsdk::ui
