// A file's dates stamped through the file manager. GNUstep on Linux cannot give a file a
// creation time, so only the modification time is checked here; the creation time can be
// checked only on a Mac.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <string>

#include "lxsdk/utils/lxpacker.h"
#include "tests/support/temp_folder.h"

namespace {

using lxsdk::filesystem::file_path;
using lxsdk::filesystem::testing::exists;
using lxsdk::filesystem::testing::temp_folder;
using lxsdk::filesystem::testing::write_file;
namespace lxpacker = lxsdk::utils::lxpacker;

struct stat status_of(file_path const& path) {
    struct stat status {};
    EXPECT_EQ(stat(path.native().c_str(), &status), 0) << path.native();
    return status;
}

void set_both_times(file_path const& path, std::int64_t seconds) {
    struct timespec const times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.native().c_str(), times, 0), 0);
}

TEST(CocoaFileDates, SetTheModificationTimeAndLeaveTheAccessTime) {
    struct {
        char const* why;
        char const* name;
        std::int64_t before;
        std::int64_t creation;
        std::int64_t modification;
    } const cases[] = {
        {"an ordinary time", "f.txt", 1000000000, 1500000000, 1600000000},
        {"the epoch", "f.txt", 1000000000, 0, 0},
        {"before the epoch", "f.txt", 1000000000, -172800, -86400},
        {"a creation time later than the modification time", "f.txt", 1000000000, 1700000000,
         1600000000},
        // Re-stamping must not take the creation time for the modification time.
        {"the file has that modification time already", "f.txt", 1600000000, 1500000000,
         1600000000},
        {"a name outside ASCII", "caf\xC3\xA9 \xE2\x82\xAC.txt", 1000000000, 1500000000,
         1600000000},
    };
    for (auto const& c : cases) {
        temp_folder folder;
        file_path const path = folder / c.name;
        write_file(path, "x");
        set_both_times(path, c.before);

        lxpacker::set_file_dates(path, c.creation, c.modification);

        struct stat const status = status_of(path);
        EXPECT_EQ(status.st_mtim.tv_sec, c.modification) << c.why;
        EXPECT_EQ(status.st_mtim.tv_nsec, 0) << c.why;
        EXPECT_EQ(status.st_atim.tv_sec, c.before) << c.why << ": the access time stays";
    }
}

TEST(CocoaFileDates, StampingAMissingFileCreatesNothing) {
    temp_folder folder;
    lxpacker::set_file_dates(folder / "missing", 1500000000, 1600000000);
    EXPECT_FALSE(exists(folder / "missing"));
}

} // namespace
