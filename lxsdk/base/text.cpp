#include "lxsdk/base/text.h"

#include <cstdarg>
#include <stdexcept>

namespace lxsdk::utils {

namespace {

[[noreturn]] void bad_conversion() {
    throw std::range_error("bad conversion");
}

bool is_continuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// What decode_one answers for a byte that starts no well-formed sequence.
constexpr char32_t malformed = 0xFFFFFFFF;
constexpr char32_t replacement = 0xFFFD;

// Decodes the UTF-8 sequence at text[i], advancing i past it; malformed, with i unchanged,
// when there is none.
char32_t decode_one(unsigned char const* text, std::size_t size, std::size_t& i) {
    unsigned char const lead = text[i];
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    std::size_t length;
    char32_t value;
    char32_t minimum;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, value = lead & 0x1Fu, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, value = lead & 0x0Fu, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, value = lead & 0x07u, minimum = 0x10000;
    } else {
        return malformed;
    }
    if (size - i < length)
        return malformed;
    for (std::size_t k = 1; k < length; ++k) {
        if (!is_continuation(text[i + k]))
            return malformed;
        value = (value << 6) | (text[i + k] & 0x3Fu);
    }
    if (value < minimum || value > 0x10FFFF || is_surrogate(value))
        return malformed;
    i += length;
    return value;
}

wide_string decode(unsigned char const* text, std::size_t size, bool lenient) {
    wide_string out;
    out.reserve(size);
    for (std::size_t i = 0; i < size;) {
        char32_t value = decode_one(text, size, i);
        if (value == malformed) {
            if (!lenient)
                bad_conversion();
            value = replacement;
            ++i;
        }
        if (value < 0x10000) {
            out.push_back(static_cast<wide_char>(value));
        } else {
            char32_t const v = value - 0x10000;
            out.push_back(static_cast<wide_char>(0xD800 + (v >> 10)));
            out.push_back(static_cast<wide_char>(0xDC00 + (v & 0x3FF)));
        }
    }
    return out;
}

void append_utf8(std::string& out, char32_t value) {
    if (value < 0x80) {
        out.push_back(static_cast<char>(value));
    } else if (value < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (value >> 6)));
        out.push_back(static_cast<char>(0x80 | (value & 0x3F)));
    } else if (value < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (value >> 12)));
        out.push_back(static_cast<char>(0x80 | ((value >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (value & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (value >> 18)));
        out.push_back(static_cast<char>(0x80 | ((value >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((value >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (value & 0x3F)));
    }
}

// The view up to its first zero byte, never beyond it.
wide_string decode_view(string_view text, bool lenient) {
    if (text.empty())
        return {};
    auto const* bytes = reinterpret_cast<unsigned char const*>(text.data());
    auto const* zero = static_cast<unsigned char const*>(
        std::memchr(bytes, 0, static_cast<std::size_t>(text.size())));
    std::size_t const size =
        zero ? static_cast<std::size_t>(zero - bytes) : static_cast<std::size_t>(text.size());
    return decode(bytes, size, lenient);
}

std::string encode(wide_string const& text, bool lenient) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t const unit = static_cast<char16_t>(text[i]);
        char32_t const low = i + 1 < text.size() ? static_cast<char16_t>(text[i + 1]) : 0;
        if (is_high_surrogate(unit) && is_low_surrogate(low)) {
            append_utf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
            ++i;
        } else if (is_surrogate(unit)) {
            if (!lenient)
                bad_conversion();
            append_utf8(out, replacement);
        } else {
            append_utf8(out, unit);
        }
    }
    return out;
}

} // namespace

wide_string to_wstring(std::string const& text) {
    return decode(reinterpret_cast<unsigned char const*>(text.data()), text.size(), false);
}

wide_string to_wstring(string_view text) {
    return decode_view(text, false);
}

wide_string to_wstring_lenient(string_view text) {
    return decode_view(text, true);
}

std::string to_utf8(wide_string const& text) {
    return encode(text, false);
}

std::string to_utf8_lenient(wide_string const& text) {
    return encode(text, true);
}

namespace detail {

std::string format_into_buffer(char const* format, ...) {
    char buffer[format_capacity] = {};
    va_list args;
    va_start(args, format);
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#endif
    int const written = std::vsnprintf(buffer, sizeof buffer, format, args);
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
    va_end(args);
    if (written < 0)
        return {};
    std::size_t length = std::char_traits<char>::length(buffer);
    if (static_cast<std::size_t>(written) >= sizeof buffer) {
        // Cut back to the start of a character that was cut in the middle.
        std::size_t start = length;
        while (start > 0 && is_continuation(static_cast<unsigned char>(buffer[start - 1])))
            --start;
        if (start > 0) {
            auto const lead = static_cast<unsigned char>(buffer[start - 1]);
            std::size_t const needed = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
            if (length - (start - 1) < needed)
                length = start - 1;
        }
    }
    return std::string(buffer, length);
}

} // namespace detail

std::string get_time_string(std::time_t when) {
    std::tm local{};
#ifdef _WIN32
    if (localtime_s(&local, &when) != 0)
        return {};
#else
    if (!localtime_r(&when, &local))
        return {};
#endif
    char buffer[22] = {};
    std::size_t const length = std::strftime(buffer, sizeof buffer, "%Y-%m-%d_%H.%M.%S", &local);
    return std::string(buffer, length);
}

std::string get_time_string() {
    return get_time_string(std::time(nullptr));
}

} // namespace lxsdk::utils
