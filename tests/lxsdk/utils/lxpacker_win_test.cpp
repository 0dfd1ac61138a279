#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "lxsdk/base/handle_traits_win.h"
#include "lxsdk/utils/lxpacker.h"
#include "tests/support/lxpacker_test_support.h"
#include "tests/support/win/planted_link.h"
#include "tools/lxpack/package_writer.h"

using namespace lxpacker_testing;
using lxsdk::filesystem::testing::write_file;
namespace lxpacker = lxsdk::utils::lxpacker;

namespace {

constexpr std::uint64_t unix_epoch_ticks = 116444736000000000u;

std::uint64_t ticks(std::int64_t unix_seconds) {
    return static_cast<std::uint64_t>(unix_seconds) * 10'000'000u + unix_epoch_ticks;
}

struct file_times {
    std::uint64_t creation = 0;
    std::uint64_t access = 0;
    std::uint64_t write = 0;
};

std::uint64_t joined(FILETIME time) {
    return std::uint64_t{time.dwHighDateTime} << 32 | time.dwLowDateTime;
}

FILETIME split(std::uint64_t value) {
    return FILETIME{static_cast<DWORD>(value & 0xFFFF'FFFFu), static_cast<DWORD>(value >> 32)};
}

lxsdk::utils::file_handle open_attributes(file_path const& path, DWORD access) {
    return lxsdk::utils::file_handle(CreateFileW(path.native().c_str(), access,
                                                 FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

file_times times_of(file_path const& path) {
    file_times times;
    auto const file = open_attributes(path, FILE_READ_ATTRIBUTES);
    EXPECT_TRUE(file);
    FILETIME creation{}, access{}, write{};
    EXPECT_TRUE(GetFileTime(file.get(), &creation, &access, &write));
    return {joined(creation), joined(access), joined(write)};
}

void set_times(file_path const& path, file_times const& times) {
    auto const file = open_attributes(path, FILE_WRITE_ATTRIBUTES);
    ASSERT_TRUE(file);
    FILETIME const creation = split(times.creation), access = split(times.access),
                   write = split(times.write);
    EXPECT_TRUE(SetFileTime(file.get(), &creation, &access, &write));
}

TEST(FileTimes, UnpackingStampsTheLastWriteTime) {
    struct {
        char const* why;
        std::int64_t modification;
        std::uint64_t filetime;
    } const cases[] = {
        {"the Unix epoch", 0, unix_epoch_ticks},
        {"an ordinary time", 1700000000, ticks(1700000000)},
        {"before the Unix epoch", -86400, unix_epoch_ticks - std::uint64_t{86400} * 10'000'000u},
    };
    for (auto const& c : cases) {
        lxpack::package_writer writer;
        writer.add_folder("d");
        writer.add_file("d/f.txt", "content", 0, c.modification);
        unpack_sandbox sandbox;
        ASSERT_EQ(memory_reader.unpack(writer.bytes(), sandbox.destination()), lxpacker::ok);
        EXPECT_EQ(times_of(sandbox / "d/f.txt").write, c.filetime) << c.why;
    }
}

TEST(FileTimes, LeaveTheLastAccessTimeAlone) {
    temp_folder folder;
    file_path const path = folder / "f.txt";
    write_file(path, "x");
    set_times(path, {ticks(1000000000), ticks(1000000000), ticks(1000000000)});

    lxpacker::set_file_dates(path, 1500000000, 1600000000);

    file_times const after = times_of(path);
    // The creation time is not checked: Wine keeps none of its own and reports the
    // last-write time in its place.
    EXPECT_EQ(after.access, ticks(1000000000));
    EXPECT_EQ(after.write, ticks(1600000000));
}

TEST(FileTimes, TimesOutsideAFiletimeAreLeftUnset) {
    constexpr std::int64_t max = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t min = std::numeric_limits<std::int64_t>::min();
    struct {
        char const* why;
        std::int64_t modification;
        std::uint64_t write_after;
    } const cases[] = {
        {"the largest i64", max, ticks(1000000000)},
        {"the smallest i64", min, ticks(1000000000)},
        {"before 1601", -11644473601, ticks(1000000000)},
        {"a fitting time is still set", 1600000000, ticks(1600000000)},
    };
    for (auto const& c : cases) {
        temp_folder folder;
        file_path const path = folder / "f.txt";
        write_file(path, "x");
        set_times(path, {ticks(1000000000), ticks(1000000000), ticks(1000000000)});
        lxpacker::set_file_dates(path, max, c.modification);
        EXPECT_EQ(times_of(path).write, c.write_after) << c.why;
    }
}

// The Windows side of the readers' refusal of links, with folder links, which Wine shows as
// reparse points. A link to a file it shows as that file, and removes or moves what it leads
// to, so the cases of a link at a file's name are left to the native tests.
TEST(PackageReaderWindows, WritesNothingThroughAFolderLinkInTheDestination) {
    struct link_case {
        char const* why;
        std::string package;
        int expected;
    };
    link_case const cases[] = {
        {"a listed folder's level", package_bytes().magic().u32(1).name("d/s").u32(0).str(),
         lxpacker::folder_create_failed},
        {"a file's folder", package_bytes().magic().u32(0).u32(1).file("d/f", 0, 0, 0).str(),
         lxpacker::output_open_failed},
    };
    for (link_case const& test : cases) {
        SCOPED_TRACE(test.why);
        lxsdk::filesystem::testing::temp_folder elsewhere;
        unpack_sandbox sandbox;
        std::filesystem::create_directories(std_path(sandbox.destination()));
        lxsdk::filesystem::testing::planted_link const link(sandbox / "d", elsewhere.path(), true);
        ASSERT_TRUE(link);
        ASSERT_TRUE(link.shown_as_link());

        EXPECT_EQ(memory_reader.unpack(test.package, sandbox.destination()), test.expected);
        EXPECT_TRUE(std::filesystem::is_empty(std_path(elsewhere.path())));
    }
}

} // namespace
