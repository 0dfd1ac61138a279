#include <windows.h>

#include "lxsdk/filesystem/file_info.h"

namespace lxsdk::filesystem {

namespace {

// File times count 100-nanosecond steps from 1601-01-01 UTC.
std::int64_t unix_seconds(FILETIME time) {
    std::uint64_t const ticks =
        (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    return static_cast<std::int64_t>(ticks / 10'000'000) - 11'644'473'600;
}

} // namespace

file_info::file_info(file_path const& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(path.native().c_str(), GetFileExInfoStandard, &data))
        return;
    exists = true;
    creation_time = unix_seconds(data.ftCreationTime);
    last_write_time = unix_seconds(data.ftLastWriteTime);
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        kind = kind_folder;
    } else if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DEVICE)) {
        kind = kind_file;
        size = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    }
}

} // namespace lxsdk::filesystem
