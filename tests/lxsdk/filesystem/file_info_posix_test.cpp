/*
 * Checks what file_info reports on POSIX for links, a FIFO, a device and the creation time, using
 * files made in a temporary folder.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>

#include "lxsdk/filesystem/file_info.h"
#include "tests/support/temp_folder.h"

using lxsdk::filesystem::file_info;
using lxsdk::filesystem::file_path;
using namespace lxsdk::filesystem::testing;

namespace {

TEST(FileInfoPosix, LinksAreFollowedAndOtherKindsAreOther) {
    temp_folder temp;
    write_file(temp / "file", "12345");
    // Opening a FIFO for reading normally waits for a writer, so a file_info that opened the path
    // that way would hang here.
    ASSERT_EQ(mkfifo((temp / "fifo").native().c_str(), 0600), 0);
    std::filesystem::create_symlink("file", std_path(temp / "link"));
    std::filesystem::create_symlink("missing", std_path(temp / "dangling"));
    // The link reports 5, the size of its target's contents; the link's own length would be 4, for
    // the text "file".
    struct {
        file_path path;
        bool exists;
        std::int32_t kind;
        std::uint64_t size;
    } const cases[] = {
        {temp / "fifo", true, file_info::kind_other, 0},
        {file_path("/dev/null"), true, file_info::kind_other, 0},
        {temp / "link", true, file_info::kind_file, 5},
        {temp / "dangling", false, file_info::kind_other, 0},
    };
    for (auto const& c : cases) {
        file_info const info(c.path);
        EXPECT_EQ(info.exists, c.exists) << c.path.to_string();
        EXPECT_EQ(info.kind, c.kind) << c.path.to_string();
        EXPECT_EQ(info.size, c.size) << c.path.to_string();
    }
}

TEST(FileInfoPosix, CreationTimeIsWhenTheFileWasMade) {
    temp_folder temp;
    auto const before = static_cast<std::int64_t>(std::time(nullptr));
    write_file(temp / "file", "x");
    struct statx extended {};
    // Success alone is not enough: the mask tells whether the file system really supplied a
    // creation time.
    if (statx(AT_FDCWD, (temp / "file").native().c_str(), 0, STATX_BTIME, &extended) != 0 ||
        !(extended.stx_mask & STATX_BTIME))
        GTEST_SKIP() << "this file system keeps no creation time";
    // Moving the write time into the past sets the two times apart, so one cannot pass for the
    // other.
    ASSERT_TRUE(set_last_write_time(temp / "file", 1'600'000'000, 0));
    file_info const info(temp / "file");
    EXPECT_EQ(info.last_write_time, 1'600'000'000);
    // The second of slack on both sides allows for dropped fractions and a coarser file system
    // clock.
    EXPECT_GE(info.creation_time, before - 1);
    EXPECT_LE(info.creation_time, static_cast<std::int64_t>(std::time(nullptr)) + 1);
}

} // namespace
