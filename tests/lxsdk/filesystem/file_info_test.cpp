/*
 * Checks the fields that file_info fills in for a missing path, a file and a folder, then the
 * limits of its times and sizes. The files are made in a temporary folder that lasts for one test
 * or one case.
 */
#include <gtest/gtest.h>

#include "lxsdk/filesystem/file_info.h"
#include "tests/support/temp_folder.h"

using lxsdk::filesystem::file_info;
using namespace lxsdk::filesystem::testing;

namespace {

TEST(FileInfo, AMissingPathKeepsTheDefaults) {
    temp_folder temp;
    file_info const info(temp / "missing");
    EXPECT_FALSE(info.exists);
    EXPECT_EQ(info.size, 0u);
    EXPECT_EQ(info.creation_time, 0);
    EXPECT_EQ(info.last_write_time, 0);
    // A path that exists can have this kind too, so exists is what tells a missing path apart.
    EXPECT_EQ(info.kind, file_info::kind_other);
}

TEST(FileInfo, FilesAndFolders) {
    temp_folder temp;
    write_file(temp / "file", "12345");
    std::filesystem::create_directory(std_path(temp / "folder"));

    file_info const file(temp / "file");
    EXPECT_TRUE(file.exists);
    EXPECT_EQ(file.kind, file_info::kind_file);
    EXPECT_EQ(file.size, 5u);

    file_info const folder(temp / "folder");
    EXPECT_TRUE(folder.exists);
    EXPECT_EQ(folder.kind, file_info::kind_folder);
    EXPECT_EQ(folder.size, 0u);
}

TEST(FileInfo, TimesAreWholeUnixSeconds) {
    // Half a second after -86'400 is -86'399.5, which rounds down to -86'400; cutting towards zero
    // would give -86'399. The last case is past 2'147'483'647, the largest signed 32-bit value.
    struct {
        char const* why;
        std::int64_t seconds;
        std::int64_t nanoseconds;
        std::int64_t expected;
    } const cases[] = {
        {"a recent time, the fraction dropped", 1'600'000'000, 500'000'000, 1'600'000'000},
        {"the epoch", 0, 999'999'900, 0},
        {"before 1970 the second still rounds down", -86'400, 500'000'000, -86'400},
        {"beyond 2038", 4'102'444'800, 0, 4'102'444'800},
    };
    for (auto const& c : cases) {
        temp_folder temp;
        write_file(temp / "file", "x");
        ASSERT_TRUE(set_last_write_time(temp / "file", c.seconds, c.nanoseconds)) << c.why;
        file_info const info(temp / "file");
        EXPECT_EQ(info.last_write_time, c.expected) << c.why;
    }
}

TEST(FileInfo, SizesOfFourGibibytesAndMoreAreKeptWhole) {
    temp_folder temp;
    // This is 4'294'967'306; a size cut to 32 bits would read 10.
    std::uint64_t const size = (std::uint64_t{1} << 32) + 10;
    write_file(temp / "big", "");
    // Grows the empty file without writing the bytes, which needs little disk space where sparse
    // files are supported.
    std::filesystem::resize_file(std_path(temp / "big"), size);
    EXPECT_EQ(file_info(temp / "big").size, size);
}

} // namespace
