#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace fuzz {

// A folder of this fuzzing process for the real files a target reads and writes: in
// memory where there is a memory file system, removed when the process exits.
inline std::filesystem::path const& work_folder(char const* target) {
    static std::filesystem::path const folder = [target] {
        std::filesystem::path base = "/dev/shm";
        if (!std::filesystem::is_directory(base))
            base = std::filesystem::temp_directory_path();
        auto made = base / (std::string(target) + "-" + std::to_string(getpid()));
        std::filesystem::create_directories(made);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        });
        return made;
    }();
    return folder;
}

} // namespace fuzz
