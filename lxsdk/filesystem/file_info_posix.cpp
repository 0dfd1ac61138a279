#include <fcntl.h>
#include <sys/stat.h>

#include "lxsdk/filesystem/file_info.h"

namespace lxsdk::filesystem {

file_info::file_info(file_path const& path) {
    char const* const text = path.native().c_str();
    struct stat info {};
    if (stat(text, &info) != 0)
        return;
    exists = true;
    last_write_time = static_cast<std::int64_t>(info.st_mtime);
#if defined(__APPLE__)
    creation_time = static_cast<std::int64_t>(info.st_birthtimespec.tv_sec);
#elif defined(STATX_BTIME)
    struct statx extended {};
    bool const has_birth =
        statx(AT_FDCWD, text, 0, STATX_BTIME, &extended) == 0 && (extended.stx_mask & STATX_BTIME);
    creation_time =
        has_birth ? static_cast<std::int64_t>(extended.stx_btime.tv_sec) : last_write_time;
#else
    creation_time = last_write_time;
#endif
    if (S_ISDIR(info.st_mode)) {
        kind = kind_folder;
    } else if (S_ISREG(info.st_mode)) {
        kind = kind_file;
        size = static_cast<std::uint64_t>(info.st_size);
    }
}

} // namespace lxsdk::filesystem
