#include "plugin/host/frame_capture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>

#include "lxsdk/filesystem/file_path.h"
#include "plugin/data/effect_info.h"

namespace {

constexpr char reserved_characters[] = "/\\:*?\"<>|";
// The longest file name Windows takes is 255 UTF-16 units; a share served by another
// system, and Wine, allow 255 bytes of UTF-8. No character has more UTF-16 units than UTF-8
// bytes, so a name of 255 bytes fits everywhere.
constexpr std::size_t max_name_bytes = 255;
constexpr char extension[] = "png";

// Words Windows takes for a device when they stand before the first dot of a file name,
// whatever follows; COM and LPT with a digit, where the superscripts count as digits.
constexpr std::string_view device_words[] = {"con", "prn", "aux", "nul", "conin$", "conout$"};
constexpr std::string_view numbered_device_words[] = {"com", "lpt"};
constexpr std::string_view superscript_digits[] = {"\xC2\xB9", "\xC2\xB2", "\xC2\xB3"};

bool is_device_digit(std::string_view digit) {
    if (digit.size() == 1)
        return digit[0] >= '1' && digit[0] <= '9';
    return std::find(std::begin(superscript_digits), std::end(superscript_digits), digit) !=
           std::end(superscript_digits);
}

bool is_reserved(char c) {
    auto const byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F || std::strchr(reserved_characters, c) != nullptr;
}

bool is_device_word(std::string_view name) {
    std::string const base = lower_case_ascii(name.substr(0, name.find('.')));
    std::string_view word = base;
    while (!word.empty() && word.back() == ' ')
        word.remove_suffix(1);
    if (std::find(std::begin(device_words), std::end(device_words), word) != std::end(device_words))
        return true;
    for (auto const prefix : numbered_device_words) {
        if (word.substr(0, prefix.size()) == prefix && is_device_digit(word.substr(prefix.size())))
            return true;
    }
    return false;
}

bool is_continuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The longest start of the text of at most max_bytes bytes, never cut inside a character.
std::string_view first_bytes(std::string_view text, std::size_t max_bytes) {
    if (text.size() <= max_bytes)
        return text;
    std::size_t end = max_bytes;
    while (end > 0 && is_continuation(text[end]))
        --end;
    return text.substr(0, end);
}

// The safe part of at most max_bytes bytes: cut first, so that a cut can leave no trailing
// dot behind, and once more when the underscore before a device word made it too long.
std::string fitted_part(std::string_view name, std::size_t max_bytes) {
    std::string part = capture_name_part(std::string(first_bytes(name, max_bytes)));
    if (part.size() > max_bytes && max_bytes > 0)
        part = capture_name_part(std::string(first_bytes(name, max_bytes - 1)));
    return part;
}

} // namespace

std::string capture_name_part(std::string name) {
    // A zero byte counts among the control characters: it would end the name early.
    for (char& c : name) {
        if (is_reserved(c))
            c = '_';
    }
    // Windows drops trailing dots and blanks from a name, which would join the part to the
    // one after it differently from what was asked for.
    for (auto at = name.size(); at > 0 && (name[at - 1] == '.' || name[at - 1] == ' '); --at)
        name[at - 1] = '_';
    if (is_device_word(name))
        name.insert(0, 1, '_');
    return name;
}

std::string capture_file_name(std::string const& project_name, std::string const& comp_name,
                              std::string const& time_stamp, int number) {
    std::string tail = time_stamp;
    if (number > 1) {
        tail += '_';
        tail += std::to_string(number);
    }
    std::size_t const fixed =
        tail.size() + 1 + std::strlen(extension) + !project_name.empty() + !comp_name.empty();
    std::size_t const budget = max_name_bytes > fixed ? max_name_bytes - fixed : 0;
    // The project part may take half of the room, and whatever the composition leaves;
    // the composition part takes the rest.
    std::size_t const project_max =
        std::max(budget / 2, budget - std::min(budget, comp_name.size()));
    std::string stem;
    if (!project_name.empty())
        stem += fitted_part(project_name, project_max) + "_";
    std::size_t const comp_max = budget - std::min(budget, stem.size() - !stem.empty());
    if (!comp_name.empty())
        stem += fitted_part(comp_name, comp_max) + "_";
    stem += tail;
    return lxsdk::filesystem::file_path(stem).add_extension(extension).to_string();
}

std::int32_t aspect_corrected_width(std::int32_t width, host::ratio aspect) {
    if (aspect.numerator <= 0 || aspect.denominator == 0)
        aspect = {1, 1};
    float const scaled = static_cast<float>(width) * static_cast<float>(aspect.numerator) /
                         static_cast<float>(aspect.denominator);
    // The largest float below 2^31, so that the conversion cannot overflow.
    constexpr float widest = 2147483520.0f;
    if (!(scaled >= 1.0f))
        return 1;
    if (scaled >= widest)
        return static_cast<std::int32_t>(widest);
    return static_cast<std::int32_t>(std::trunc(scaled));
}
