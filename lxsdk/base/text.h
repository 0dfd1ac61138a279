#pragma once

#include <cstdio>
#include <ctime>
#include <string>
#include <type_traits>

#include "lxsdk/base/string_view.h"

namespace lxsdk::utils {

// UTF-16 text as the platform's wide calls take it: wchar_t on Windows, char16_t elsewhere.
#ifdef _WIN32
using wide_char = wchar_t;
#else
using wide_char = char16_t;
#endif
using wide_string = std::basic_string<wide_char>;

// UTF-16 surrogates: a high unit followed by a low one encode one code point above U+FFFF;
// either one anywhere else is unpaired. Also true of the code points in the same range,
// which no text may hold.
constexpr bool is_high_surrogate(char32_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
constexpr bool is_low_surrogate(char32_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}
constexpr bool is_surrogate(char32_t unit) {
    return unit >= 0xD800 && unit <= 0xDFFF;
}

// UTF-8 to UTF-16. Every byte of the string counts, zero bytes included. Malformed input
// (overlong forms, encoded surrogates, truncated sequences, values above U+10FFFF) throws
// std::range_error("bad conversion").
wide_string to_wstring(std::string const& text);

// UTF-8 to UTF-16 of the text in the view up to its first zero byte; never reads beyond
// the view.
wide_string to_wstring(string_view text);
inline wide_string to_wstring(char const* text) {
    return to_wstring(string_view(text));
}

// UTF-16 to UTF-8; a lone surrogate throws std::range_error("bad conversion").
std::string to_utf8(wide_string const& text);

// The same conversions for text from outside that must come through whatever it holds
// (typed, pasted, left on the clipboard by another program): they never throw. A byte that
// starts no well-formed sequence, and an unpaired surrogate, become U+FFFD.
wide_string to_wstring_lenient(string_view text);
std::string to_utf8_lenient(wide_string const& text);

// The printf-style formatter's buffer: results are at most format_capacity - 1 bytes.
inline constexpr std::size_t format_capacity = 512;

namespace detail {
std::string format_into_buffer(char const* format, ...);
}

// printf-style formatting of the format's text up to its first zero byte. A longer result
// is cut to the buffer at a UTF-8 character boundary.
template <class... Args>
std::string format_text(string_view format, Args... args) {
    std::string zero_terminated = format.to_string();
    static_assert((std::is_trivially_copyable_v<Args> && ...),
                  "format_text takes printf arguments: numbers, pointers and C strings");
    return detail::format_into_buffer(zero_terminated.c_str(), args...);
}

// Local date and time as "%Y-%m-%d_%H.%M.%S", for file names.
std::string get_time_string();
std::string get_time_string(std::time_t when);

} // namespace lxsdk::utils
