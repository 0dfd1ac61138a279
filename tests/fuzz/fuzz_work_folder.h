#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace fuzz {

// A folder of this fuzzing process for the real files a target reads and writes: in
// memory where there is a memory file system, removed when the process exits. The removal
// is the destructor of the static that holds the folder, so it runs while the path is
// still there; a handler registered with atexit from inside that static's initialiser
// would run only after the static is gone.
class work_folder_owner {
public:
    explicit work_folder_owner(char const* target) {
        std::filesystem::path base = "/dev/shm";
        if (!std::filesystem::is_directory(base))
            base = std::filesystem::temp_directory_path();
        folder = base / (std::string(target) + "-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
    }
    ~work_folder_owner() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    work_folder_owner(work_folder_owner const&) = delete;
    work_folder_owner& operator=(work_folder_owner const&) = delete;

    std::filesystem::path const& path() const { return folder; }

private:
    std::filesystem::path folder;
};

inline std::filesystem::path const& work_folder(char const* target) {
    static work_folder_owner const owner(target);
    return owner.path();
}

} // namespace fuzz
