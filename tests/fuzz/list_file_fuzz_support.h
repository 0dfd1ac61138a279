#pragma once

// What both list-file fuzz targets share: a folder for the two files, the effects they are
// read against, and ways to compare lists whose entries point into different copies.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "plugin/data/effect_info.h"
#include "tests/fuzz/fuzz_work_folder.h"

namespace list_file_fuzz {

[[noreturn]] inline void fail(char const* why) {
    std::fprintf(stderr, "list file fuzz: %s\n", why);
    std::abort();
}

inline void check(bool condition, char const* why) {
    if (!condition)
        fail(why);
}

inline std::filesystem::path const& work_folder() {
    return fuzz::work_folder("list_file_fuzz");
}

inline void write_bytes(std::filesystem::path const& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string read_bytes(std::filesystem::path const& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Names the grammar can write back: trimmed, without "=", "#", a leading "-" or a line
// break. Some share a lower-case form, some are prefixes of others, one is not ASCII.
inline std::vector<EffectInfo> effects() {
    auto const make = [](std::int32_t key, char const* name, bool preset) {
        return EffectInfo{key, name, lower_case_ascii(name), preset ? "Animation Preset" : "Fx",
                          preset};
    };
    return {make(1, "Curves", false),      make(2, "Levels", false), make(3, "Blur", false),
            make(4, "BLUR", false),        make(5, "Blur 2", false), make(6, "a", false),
            make(7, "b-c", false),         make(8, "x y", false),    make(9, "\xC3\x89tude", false),
            make(10, "No Category", true), make(-1, "Glow", true),   make(-2, "glow in", true)};
}

// An entry as the positions of its effects in the list it points into, so that lists
// read against different copies of the effects compare equal.
struct Entry {
    std::string name;
    std::ptrdiff_t effect;
    std::ptrdiff_t override_effect;
    friend bool operator==(Entry const&, Entry const&) = default;
};

inline std::ptrdiff_t position(EffectInfo const* effect, std::vector<EffectInfo> const& list) {
    if (!effect)
        return -1;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (&list[i] == effect)
            return static_cast<std::ptrdiff_t>(i);
    fail("an entry points outside the effect list");
}

inline std::vector<Entry> positions(std::vector<EffectEntry> const& entries,
                                    std::vector<EffectInfo> const& list) {
    std::vector<Entry> result;
    for (auto const& entry : entries)
        result.push_back(
            {entry.name, position(entry.effect, list), position(entry.override_effect, list)});
    return result;
}

inline std::vector<std::string_view> lines_of(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        auto const end = text.find('\n');
        lines.push_back(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return lines;
}

// Kept lines are lines of the text, unchanged and in their order.
inline bool is_subsequence(std::vector<std::string> const& kept, std::string_view text) {
    auto const lines = lines_of(text);
    std::size_t next = 0;
    for (auto const& line : kept) {
        while (next < lines.size() && lines[next] != line)
            ++next;
        if (next == lines.size())
            return false;
        ++next;
    }
    return true;
}

// The text a reader takes from these bytes.
inline std::string_view text_of(std::uint8_t const* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<char const*>(data), size);
    return bytes.substr(0, bytes.find('\0'));
}

} // namespace list_file_fuzz
