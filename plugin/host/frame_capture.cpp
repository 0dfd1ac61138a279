#include "plugin/host/frame_capture.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "lxsdk/filesystem/file_path.h"

namespace {

constexpr char reserved_characters[] = "/\\:*?\"<>|";

bool is_reserved(char c) {
    auto const byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F || std::strchr(reserved_characters, c) != nullptr;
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
    return name;
}

std::string capture_file_name(std::string const& project_name, std::string const& comp_name,
                              std::string const& time_stamp) {
    std::string stem;
    if (!project_name.empty())
        stem += capture_name_part(project_name) + "_";
    if (!comp_name.empty())
        stem += capture_name_part(comp_name) + "_";
    stem += time_stamp;
    return lxsdk::filesystem::file_path(stem).add_extension("png").to_string();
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
