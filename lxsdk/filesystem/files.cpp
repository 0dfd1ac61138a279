#include "lxsdk/filesystem/files.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "lxsdk/filesystem/mapped_file.h"

using lxsdk::filesystem::detail::folder_level;

bool make_dir(lxsdk::filesystem::file_path const& path) {
    if (path.empty())
        return false;
    // The requested folder at the bottom, missing parents above it: each one made is the
    // parent of the one below, so the tree is built from the top down.
    std::vector<lxsdk::filesystem::file_path> stack{path};
    bool parent_ready = false;
    while (!stack.empty()) {
        switch (lxsdk::filesystem::detail::make_one_folder(stack.back())) {
        case folder_level::made:
        case folder_level::exists:
            stack.pop_back();
            parent_ready = true;
            break;
        case folder_level::parent_missing: {
            // The parent was made or found a moment ago and still counts as missing: the
            // system names it differently as a parent (Windows trims trailing dots and blanks
            // only from the last level), and making it again would never end.
            if (parent_ready)
                return false;
            lxsdk::filesystem::file_path parent = stack.back().stem();
            if (parent.empty())
                return false;
            stack.push_back(std::move(parent));
            break;
        }
        case folder_level::failed:
            return false;
        }
    }
    return true;
}

namespace lxsdk::filesystem {

bool write_new_file(file_path const& path, void const* bytes, std::size_t size) {
    auto const file = mapped_file::create_new(path, size);
    // A mapping needs at least one byte: an empty file is only created.
    if (size == 0)
        return !file->open_failed();
    if (!file->view() || file->size() != size)
        return false;
    std::memcpy(file->view(), bytes, size);
    return file->flush();
}

bool write_then_replace(file_path const& path, void const* bytes, std::size_t size) {
    // Enough names for any number of temporaries that crashed saves could have left.
    constexpr int max_temporaries = 100;
    for (int attempt = 0; attempt < max_temporaries; ++attempt) {
        std::string const suffix = attempt == 0 ? "partial" : std::to_string(attempt) + ".partial";
        file_path const temporary = path.add_extension(suffix);
        switch (create_file(temporary, bytes, size)) {
        case new_file::exists:
            continue;
        case new_file::failed:
            return false;
        case new_file::created:
            if (replace_file(temporary, path))
                return true;
            remove_file(temporary);
            return false;
        }
    }
    return false;
}

} // namespace lxsdk::filesystem
