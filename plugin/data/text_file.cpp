#include "plugin/data/text_file.h"

#include <cstring>

#include "lxsdk/filesystem/file_info.h"
#include "lxsdk/filesystem/files.h"
#include "lxsdk/filesystem/mapped_file.h"

namespace fs = lxsdk::filesystem;

TextFile TextFile::read(fs::file_path const& path) {
    TextFile result;
    fs::file_info const info(path);
    if (!info.exists)
        return result;
    result.status = Status::unreadable;
    if (info.kind != fs::file_info::kind_file)
        return result;
    if (info.size == 0) {
        result.status = Status::read;
        return result;
    }
    fs::mapped_file const file(path, fs::mapped_file::mode_read);
    if (!file.view())
        return result;
    auto const* const bytes = reinterpret_cast<char const*>(file.view());
    auto const size = static_cast<std::size_t>(file.size());
    auto const* const zero = static_cast<char const*>(std::memchr(bytes, 0, size));
    result.text.assign(bytes, zero ? zero : bytes + size);
    result.status = Status::read;
    return result;
}

bool TextFile::replace(fs::file_path const& path, std::string_view text) {
    fs::file_path const temporary = path.add_extension("tmp");
    if (fs::write_new_file(temporary, text.data(), text.size()) &&
        fs::replace_file(temporary, path))
        return true;
    fs::remove_file(temporary);
    return false;
}
