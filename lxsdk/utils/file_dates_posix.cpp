#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>
#include <utility>

#include "lxsdk/utils/lxpacker.h"

namespace lxsdk::utils::lxpacker {

void set_file_dates(filesystem::file_path const& path, std::int64_t /*creation*/,
                    std::int64_t modification) {
    // Linux keeps a creation time but offers no call that sets it.
    if (!std::in_range<std::time_t>(modification))
        return;
    timespec times[2] = {};
    times[0].tv_nsec = UTIME_OMIT; // last access
    times[1].tv_sec = static_cast<std::time_t>(modification);
    // The name is opened again after the write: a link swapped in since then gets the time
    // itself, and whatever it points to keeps its own.
    utimensat(AT_FDCWD, path.native().c_str(), times, AT_SYMLINK_NOFOLLOW);
}

} // namespace lxsdk::utils::lxpacker
