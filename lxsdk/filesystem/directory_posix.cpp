#include <dirent.h>
#include <sys/stat.h>

#include <stdexcept>

#include "lxsdk/filesystem/directory.h"

namespace lxsdk::filesystem {

void directory_iterator::search_traits::close(value_type search) noexcept {
    closedir(static_cast<DIR*>(search));
}

bool directory_iterator::open_search() {
    search.reset(opendir(listed->path().append(current).native().c_str()));
    return search && next_found();
}

bool directory_iterator::next_found() {
    for (;;) {
        dirent const* const entry = readdir(static_cast<DIR*>(search.get()));
        if (!entry)
            return false;
        try {
            found.name = file_path(entry->d_name);
        } catch (std::range_error const&) {
            // A name that is not UTF-8 cannot be handed on as a path.
            continue;
        }
        found.is_directory = entry->d_type == DT_DIR;
        found.may_enter = found.is_directory;
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            std::string const full = listed->path().append(current).append(found.name).native();
            struct stat info {};
            if (lstat(full.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
                // A link to a folder is a folder to the caller, but one that may lead back
                // up the tree, so it is never entered.
                found.is_directory = stat(full.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
                found.may_enter = false;
            } else {
                found.is_directory = found.may_enter = S_ISDIR(info.st_mode);
            }
        }
        return true;
    }
}

} // namespace lxsdk::filesystem
