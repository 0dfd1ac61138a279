/*
 * Provides the text helpers for effect names and a linear lookup by lower-case name. Labels are
 * cut by whole UTF-8 sequences, while case changes touch single ASCII bytes, which never occur
 * inside a longer sequence.
 */
#include "plugin/data/effect_info.h"

#include <cstddef>

namespace {

constexpr std::size_t label_characters = 3;

bool is_continuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// Bytes of the UTF-8 sequence that starts at text[at]; 1 for a byte that starts none.
std::size_t sequence_length(std::string_view text, std::size_t at) {
    auto const lead = static_cast<unsigned char>(text[at]);
    // C0, C1 and F5 to FF cannot start a valid sequence, so they count as one byte, as does a
    // stray continuation byte.
    std::size_t const length = lead >= 0xF0 && lead <= 0xF4   ? 4
                               : lead >= 0xE0 && lead <= 0xEF ? 3
                               : lead >= 0xC2 && lead <= 0xDF ? 2
                                                              : 1;
    // Subtracting cannot wrap, because the caller keeps at below text.size().
    if (length > text.size() - at)
        return 1;
    for (std::size_t i = 1; i < length; ++i)
        if (!is_continuation(static_cast<unsigned char>(text[at + i])))
            return 1;
    return length;
}

} // namespace

std::string lower_case_ascii(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

std::string shortcut_label(std::string_view name) {
    std::size_t end = 0;
    // Counts characters but advances in bytes: "Éclair" stops at end 4, two bytes for "É" and one
    // each for "c" and "l".
    for (std::size_t characters = 0; characters < label_characters && end < name.size();
         ++characters)
        end += sequence_length(name, end);
    std::string label(name.substr(0, end));
    if (!label.empty() && label[0] >= 'a' && label[0] <= 'z')
        label[0] = static_cast<char>(label[0] - 'a' + 'A');
    return label;
}

EffectInfo const* find_effect(std::vector<EffectInfo> const& effects, std::string_view lower_name) {
    // The result points into the vector and is lost when the vector reallocates.
    for (auto const& effect : effects)
        if (effect.lower_name == lower_name)
            return &effect;
    return nullptr;
}
