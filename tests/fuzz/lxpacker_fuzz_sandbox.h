#pragma once

// A fresh destination for every run of a package-reader fuzz target, and the check that
// the reader wrote nothing outside it.

#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <system_error>

#include "lxsdk/filesystem/file_path.h"
#include "lxsdk/utils/lxpacker.h"

namespace lxpacker_fuzz {

namespace fs = std::filesystem;

// A few hundred bytes of deflate data can ask for megabytes of output, and one stream can
// be named by many entries. Capping the size of any file this process writes keeps every
// run short; a write past the cap fails (SIGXFSZ ignored) and the reader reports it.
inline void limit_file_sizes() {
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit const limit = {1 << 20, 1 << 20};
    setrlimit(RLIMIT_FSIZE, &limit);
}

[[noreturn]] inline void fail(std::string const& why) {
    std::fprintf(stderr, "lxpacker fuzz: %s\n", why.c_str());
    std::abort();
}

inline bool is_result(int result) {
    using namespace lxsdk::utils::lxpacker;
    switch (result) {
    case ok:
    case package_open_failed:
    case bad_magic:
    case file_entry_outside:
    case output_open_failed:
    case package_read_failed:
    case inflate_failed:
    case output_write_failed:
    case packed_data_ended:
    case folder_entry_outside:
    case folder_create_failed:
    case inflate_init_failed:
        return true;
    default:
        return false;
    }
}

// root/in/side/dest, in memory (/dev/shm) when there is one. A package that escaped the
// destination by up to three levels lands in root, where check() finds it; deeper escapes
// need the very ".." levels that the readers refuse.
class sandbox {
public:
    sandbox() {
        std::string pattern = fs::is_directory("/dev/shm") ? "/dev/shm" : P_tmpdir;
        pattern += "/lxpacker-fuzz-XXXXXX";
        if (!mkdtemp(pattern.data()))
            fail("no temporary folder");
        root = pattern;
        fs::create_directories(root / "in" / "side");
    }
    ~sandbox() {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    sandbox(sandbox const&) = delete;
    sandbox& operator=(sandbox const&) = delete;

    fs::path const& path() const { return root; }
    lxsdk::filesystem::file_path destination(char const* name = "dest") const {
        return lxsdk::filesystem::file_path((root / "in" / "side" / name).string());
    }

    // Aborts when anything but the folders leading to the destinations, the destinations'
    // contents and the given extra file exists in the sandbox.
    void check(char const* extra = nullptr) const {
        std::error_code error;
        for (auto it = fs::recursive_directory_iterator(root, error);
             !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
            std::string const entry = it->path().lexically_relative(root).string();
            if (entry == "in" || entry == "in/side" || entry.starts_with("in/side/dest") ||
                (extra && entry == extra))
                continue;
            fail("written outside the destination: " + entry);
        }
        if (error)
            fail("cannot list the sandbox: " + error.message());
    }

    // Every entry under a destination with the content of the files.
    std::map<std::string, std::string> tree(char const* name = "dest") const {
        std::map<std::string, std::string> entries;
        fs::path const folder = root / "in" / "side" / name;
        std::error_code error;
        for (auto it = fs::recursive_directory_iterator(folder, error);
             !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
            std::string const entry = it->path().lexically_relative(folder).string();
            if (it->is_directory()) {
                entries[entry + "/"];
            } else {
                std::ifstream in(it->path(), std::ios::binary);
                entries[entry].assign(std::istreambuf_iterator<char>(in),
                                      std::istreambuf_iterator<char>());
            }
        }
        return entries;
    }

private:
    fs::path root;
};

} // namespace lxpacker_fuzz
