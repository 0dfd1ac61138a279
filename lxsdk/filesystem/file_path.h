#pragma once

#include <string>

#include "lxsdk/base/string_view.h"
#include "lxsdk/base/text.h"

namespace lxsdk::filesystem {

// A path value. On Windows the text is UTF-16 with '\' as separator ('/' is turned into
// '\' on construction); elsewhere it is UTF-8 with '/' as separator, and a '\' is an
// ordinary character of a name. Text crosses in and out as UTF-8.
class file_path {
public:
#ifdef _WIN32
    using native_string = std::wstring;
    static constexpr wchar_t separator = L'\\';
#else
    using native_string = std::string;
    static constexpr char separator = '/';
#endif

    file_path() = default;
    // UTF-8 text up to its first zero byte; invalid UTF-8 throws "bad conversion".
    file_path(utils::string_view utf8);
    file_path(char const* utf8) : file_path(utils::string_view(utf8)) {}
    file_path(std::string const& utf8) : file_path(utils::string_view(utf8)) {}
#ifdef _WIN32
    file_path(std::wstring wide);
    file_path(wchar_t const* wide) : file_path(std::wstring(wide ? wide : L"")) {}
#endif

    native_string const& native() const {
        return text;
    }
    bool empty() const {
        return text.empty();
    }
    std::string to_string() const;

    file_path append(file_path const& other) const;
    file_path stem() const;
    file_path file_name(bool with_extension = true) const;
    std::string extension() const;
    file_path add_extension(utils::string_view extension) const;

    static native_string fix_separator(native_string text);

    friend bool operator==(file_path const&, file_path const&) = default;

private:
    native_string text;
};

} // namespace lxsdk::filesystem
