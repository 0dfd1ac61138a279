#pragma once

#include <cstdint>

#include "lxsdk/filesystem/file_path.h"

namespace lxsdk::filesystem {

// What the file system says about one path, read once at construction. Times are Unix
// seconds. A path that cannot be queried leaves every field at its default.
struct file_info {
    enum : std::int32_t { kind_file = 0, kind_folder = 1, kind_other = 2 };

    explicit file_info(file_path const& path);

    bool exists = false;
    // Bytes of a regular file, the full 64 bits; 0 for anything else.
    std::uint64_t size = 0;
    // Where the file system keeps no creation time, the last-write time stands in for it.
    std::int64_t creation_time = 0;
    std::int64_t last_write_time = 0;
    std::int32_t kind = kind_other;
};

} // namespace lxsdk::filesystem
