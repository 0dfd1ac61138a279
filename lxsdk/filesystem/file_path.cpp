#include "lxsdk/filesystem/file_path.h"

#include <algorithm>
#include <cstring>

namespace lxsdk::filesystem {

namespace {

using native_string = file_path::native_string;

// UTF-8 text up to its first zero byte in the native form. Natively the bytes are kept as
// they are, but they are still decoded once so that invalid UTF-8 is refused the same way
// on every platform.
native_string from_utf8(utils::string_view utf8) {
#ifdef _WIN32
    return utils::to_wstring(utf8);
#else
    utils::to_wstring(utf8);
    auto const size = static_cast<std::size_t>(utf8.size());
    void const* zero = size ? std::memchr(utf8.data(), 0, size) : nullptr;
    std::size_t const length =
        zero ? static_cast<std::size_t>(static_cast<char const*>(zero) - utf8.data()) : size;
    return native_string(utf8.data(), length);
#endif
}

// The text with one trailing separator dropped: "a\b\" and "a\b" name the same thing for
// stem and file_name.
native_string without_trailing_separator(native_string const& text) {
    if (!text.empty() && text.back() == file_path::separator)
        return text.substr(0, text.size() - 1);
    return text;
}

} // namespace

file_path::file_path(utils::string_view utf8) : text(fix_separator(from_utf8(utf8))) {}

#ifdef _WIN32
file_path::file_path(std::wstring wide) : text(fix_separator(std::move(wide))) {}
#endif

std::string file_path::to_string() const {
#ifdef _WIN32
    return utils::to_utf8(text);
#else
    return text;
#endif
}

file_path file_path::append(file_path const& other) const {
    if (other.text.empty())
        return *this;
    file_path result = *this;
    if (!result.text.empty() && result.text.back() != separator)
        result.text.push_back(separator);
    std::size_t const skip = other.text.front() == separator ? 1 : 0;
    result.text.append(other.text, skip);
    return result;
}

file_path file_path::stem() const {
    native_string const trimmed = without_trailing_separator(text);
    std::size_t const last = trimmed.rfind(separator);
    file_path result;
    if (last != native_string::npos)
        result.text = trimmed.substr(0, last);
    return result;
}

file_path file_path::file_name(bool with_extension) const {
    native_string const trimmed = without_trailing_separator(text);
    std::size_t const last = trimmed.rfind(separator);
    file_path result;
    result.text = last == native_string::npos ? trimmed : trimmed.substr(last + 1);
    if (!with_extension) {
        std::size_t const dot = result.text.rfind('.');
        if (dot != native_string::npos)
            result.text.resize(dot);
    }
    return result;
}

std::string file_path::extension() const {
    std::size_t const dot = text.rfind('.');
    if (dot == native_string::npos)
        return {};
    std::size_t const last = text.rfind(separator);
    if (last != native_string::npos && dot < last)
        return {};
    file_path tail;
    tail.text = text.substr(dot + 1);
    return tail.to_string();
}

file_path file_path::add_extension(utils::string_view extension) const {
    file_path result;
    result.text = fix_separator(text + native_string(1, '.') + from_utf8(extension));
    return result;
}

file_path::native_string file_path::fix_separator(native_string text) {
#ifdef _WIN32
    std::replace(text.begin(), text.end(), L'/', L'\\');
#endif
    return text;
}

} // namespace lxsdk::filesystem
