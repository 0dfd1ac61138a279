#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <system_error>

#include "lxsdk/filesystem/file_path.h"

#ifdef _WIN32
#include <windows.h>

#include "lxsdk/base/handle_traits_win.h"
#else
#include <fcntl.h>
#include <sys/stat.h>
#endif

namespace lxsdk::filesystem::testing {

// A fresh, empty folder under the system's temporary folder, removed with everything in it
// when the test ends. The standard library does the setting up and checking in these tests
// so that the code under test is never its own witness.
class temp_folder {
public:
    temp_folder() {
        std::random_device random;
        auto const base = std::filesystem::temp_directory_path();
        for (;;) {
            auto candidate = base / ("lxfs-" + std::to_string(random()) + std::to_string(random()));
            if (std::filesystem::create_directory(candidate)) {
                root = file_path(candidate.native());
                break;
            }
        }
    }
    ~temp_folder() {
        std::error_code ignored;
        std::filesystem::remove_all(std::filesystem::path(root.native()), ignored);
    }
    temp_folder(temp_folder const&) = delete;
    temp_folder& operator=(temp_folder const&) = delete;

    file_path const& path() const { return root; }
    // A path inside the folder; '/' separates levels on every platform.
    file_path operator/(std::string const& relative) const { return root.append(relative); }

private:
    file_path root;
};

inline std::filesystem::path std_path(file_path const& path) {
    return path.native();
}

inline void write_file(file_path const& path, std::string const& bytes) {
    std::ofstream out(std_path(path), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string read_file(file_path const& path) {
    std::ifstream in(std_path(path), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return std::move(bytes).str();
}

inline bool is_regular_file(file_path const& path) {
    std::error_code ignored;
    return std::filesystem::is_regular_file(std_path(path), ignored);
}

inline bool is_folder(file_path const& path) {
    std::error_code ignored;
    return std::filesystem::is_directory(std_path(path), ignored);
}

inline bool exists(file_path const& path) {
    std::error_code ignored;
    return std::filesystem::exists(std_path(path), ignored);
}

inline std::uintmax_t file_size(file_path const& path) {
    return std::filesystem::file_size(std_path(path));
}

// Sets a file's last-write time to Unix seconds plus nanoseconds; false on failure.
inline bool set_last_write_time(file_path const& path, std::int64_t seconds,
                                std::int64_t nanoseconds) {
#ifdef _WIN32
    lxsdk::utils::file_handle const file(CreateFileW(path.native().c_str(), FILE_WRITE_ATTRIBUTES,
                                                     0, nullptr, OPEN_EXISTING,
                                                     FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!file)
        return false;
    auto const ticks =
        static_cast<std::uint64_t>((seconds + 11'644'473'600) * 10'000'000 + nanoseconds / 100);
    FILETIME const time{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
    return SetFileTime(file.get(), nullptr, nullptr, &time) != 0;
#else
    timespec const times[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(seconds), nanoseconds}};
    return utimensat(AT_FDCWD, path.native().c_str(), times, 0) == 0;
#endif
}

} // namespace lxsdk::filesystem::testing
