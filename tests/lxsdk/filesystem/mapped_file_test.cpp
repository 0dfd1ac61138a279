#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "lxsdk/filesystem/mapped_file.h"
#include "tests/support/temp_folder.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

using lxsdk::filesystem::file_path;
using lxsdk::filesystem::mapped_file;
using namespace lxsdk::filesystem::testing;

namespace {

constexpr std::uint64_t four_gib = std::uint64_t{1} << 32;

char pattern(std::uint64_t offset) {
    return static_cast<char>((offset * 7 + 3) & 0xFF);
}

std::string pattern_bytes(std::uint64_t size) {
    std::string bytes(static_cast<std::size_t>(size), '\0');
    for (std::uint64_t i = 0; i < size; ++i)
        bytes[static_cast<std::size_t>(i)] = pattern(i);
    return bytes;
}

std::string view_text(mapped_file const& mapped) {
    return std::string(reinterpret_cast<char const*>(mapped.view()),
                       static_cast<std::size_t>(mapped.view_length()));
}

void expect_closed(mapped_file& mapped, char const* why) {
    EXPECT_FALSE(mapped.is_open()) << why;
    EXPECT_EQ(mapped.view(), nullptr) << why;
    EXPECT_EQ(mapped.size(), 0u) << why;
    EXPECT_FALSE(mapped.map(0, 1).has_value()) << why;
}

TEST(MappedFile, OpeningThatCannotMapLeavesNoView) {
    struct {
        char const* why;
        std::function<void(temp_folder const&)> setup;
        int mode;
        std::uint64_t size;
        bool file_exists_after;
    } const cases[] = {
        {"missing file in read mode", [](temp_folder const&) {}, mapped_file::mode_read, 0, false},
        {"empty existing file in read mode", [](temp_folder const& t) { write_file(t / "f", ""); },
         mapped_file::mode_read, 0, true},
        {"new file in write mode without a size: created, but nothing to map",
         [](temp_folder const&) {}, mapped_file::mode_write, 0, true},
        {"read mode cannot grow the file", [](temp_folder const& t) { write_file(t / "f", "abc"); },
         mapped_file::mode_read, 100, true},
        {"4 GiB is refused before the file is created", [](temp_folder const&) {},
         mapped_file::mode_write, four_gib, false},
        {"a folder is not a file",
         [](temp_folder const& t) { std::filesystem::create_directory(std_path(t / "f")); },
         mapped_file::mode_full, 16, true},
    };
    for (auto const& c : cases) {
        temp_folder temp;
        c.setup(temp);
        mapped_file mapped(temp / "f", c.mode, c.size);
        expect_closed(mapped, c.why);
        EXPECT_EQ(exists(temp / "f"), c.file_exists_after) << c.why;
    }
}

TEST(MappedFile, ReadModeMapsTheWholeFile) {
    temp_folder temp;
    write_file(temp / "f", "hello world");
    mapped_file mapped(temp / "f", mapped_file::mode_read);
    ASSERT_TRUE(mapped.is_open());
    EXPECT_EQ(mapped.size(), 11u);
    EXPECT_EQ(mapped.view_offset(), 0u);
    EXPECT_EQ(view_text(mapped), "hello world");
}

TEST(MappedFile, WriteModeGrowsTheFileAndKeepsWhatWasThere) {
    temp_folder temp;
    write_file(temp / "f", "abc");
    {
        mapped_file mapped(temp / "f", mapped_file::mode_write, 1000);
        ASSERT_TRUE(mapped.is_open());
        ASSERT_EQ(mapped.view_length(), 1000u);
        EXPECT_EQ(view_text(mapped).substr(0, 4), std::string("abc\0", 4));
        std::memcpy(mapped.view() + 997, "xyz", 3);
    }
    std::string const bytes = read_file(temp / "f");
    ASSERT_EQ(bytes.size(), 1000u);
    EXPECT_EQ(bytes.substr(0, 3), "abc");
    EXPECT_EQ(bytes.substr(997), "xyz");
}

TEST(MappedFile, SmallerSizeMapsOnlyTheStartAndKeepsTheFile) {
    temp_folder temp;
    write_file(temp / "f", pattern_bytes(100));
    {
        mapped_file mapped(temp / "f", mapped_file::mode_full, 10);
        ASSERT_TRUE(mapped.is_open());
        EXPECT_EQ(mapped.size(), 10u);
        EXPECT_EQ(view_text(mapped), pattern_bytes(10));
    }
    EXPECT_EQ(read_file(temp / "f"), pattern_bytes(100));
}

TEST(MappedFile, TruncateEmptiesTheFileExceptInReadMode) {
    struct {
        char const* why;
        int mode;
        std::uint64_t size;
        bool open;
        std::string view;
        std::string file_after;
    } const cases[] = {
        {"write mode with a size: zeros of that size", mapped_file::mode_write, 4, true,
         std::string(4, '\0'), std::string(4, '\0')},
        {"full access without a size: empty, so nothing to map", mapped_file::mode_full, 0, false,
         "", ""},
        {"read mode ignores truncate", mapped_file::mode_read, 0, true, "abcdef", "abcdef"},
    };
    for (auto const& c : cases) {
        temp_folder temp;
        write_file(temp / "f", "abcdef");
        {
            mapped_file mapped(temp / "f", c.mode, c.size, false, true);
            EXPECT_EQ(mapped.is_open(), c.open) << c.why;
            if (mapped.is_open()) {
                EXPECT_EQ(view_text(mapped), c.view) << c.why;
            }
        }
        EXPECT_EQ(read_file(temp / "f"), c.file_after) << c.why;
    }
}

TEST(MappedFile, MapAtAnOffsetStartsAtTheGranularityBoundary) {
#ifdef _WIN32
    std::uint64_t const expected_start = 65536;
#else
    auto const page = static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
    std::uint64_t const expected_start = 70000 / page * page;
#endif
    temp_folder temp;
    write_file(temp / "f", pattern_bytes(200000));
    mapped_file mapped(temp / "f", mapped_file::mode_read, 0, true);
    ASSERT_TRUE(mapped.is_open());
    EXPECT_EQ(mapped.view(), nullptr) << "defer_map leaves the view to map()";

    auto const start = mapped.map(70000, 100);
    ASSERT_TRUE(start.has_value());
    EXPECT_EQ(*start, expected_start);
    EXPECT_EQ(mapped.view_offset(), expected_start);
    EXPECT_EQ(mapped.view_length(), 100 + 70000 - expected_start);
    EXPECT_EQ(static_cast<char>(mapped.view()[70000 - *start]), pattern(70000));
    EXPECT_EQ(static_cast<char>(mapped.view()[70099 - *start]), pattern(70099));

    // A second map replaces the view.
    ASSERT_EQ(mapped.map(10, 5), std::optional<std::uint64_t>(0));
    EXPECT_EQ(view_text(mapped), pattern_bytes(15));
}

TEST(MappedFile, MapOutsideTheMappingFailsAndCloses) {
    struct {
        char const* why;
        std::uint64_t offset;
        std::uint64_t length;
    } const cases[] = {
        {"nothing to map", 0, 0},
        {"starts at the end", 1000, 1},
        {"runs past the end", 999, 2},
        {"offset and length overflow together", 1, ~std::uint64_t{0}},
    };
    for (auto const& c : cases) {
        temp_folder temp;
        write_file(temp / "f", pattern_bytes(1000));
        mapped_file mapped(temp / "f", mapped_file::mode_read);
        ASSERT_TRUE(mapped.is_open());
        EXPECT_FALSE(mapped.map(c.offset, c.length).has_value()) << c.why;
        expect_closed(mapped, c.why);
    }
}

TEST(MappedFile, ResizeGrowsTheFileAndRemaps) {
    temp_folder temp;
    {
        mapped_file mapped(temp / "f", mapped_file::mode_write, 100);
        ASSERT_TRUE(mapped.is_open());
        std::memcpy(mapped.view(), "abc", 3);

        ASSERT_TRUE(mapped.resize(200000));
        EXPECT_EQ(mapped.size(), 200000u);
        ASSERT_EQ(mapped.view_length(), 200000u);
        EXPECT_EQ(view_text(mapped).substr(0, 3), "abc");
        std::memcpy(mapped.view() + 199997, "xyz", 3);

        ASSERT_TRUE(mapped.resize(300000, true));
        EXPECT_EQ(mapped.view(), nullptr);
        ASSERT_TRUE(mapped.map(199997, 3).has_value());
        EXPECT_EQ(std::memcmp(mapped.view() + (199997 - mapped.view_offset()), "xyz", 3), 0);
        EXPECT_TRUE(mapped.flush());
    }
    std::string const bytes = read_file(temp / "f");
    ASSERT_EQ(bytes.size(), 300000u);
    EXPECT_EQ(bytes.substr(0, 3), "abc");
    EXPECT_EQ(bytes.substr(199997, 3), "xyz");
}

TEST(MappedFile, ResizeFailuresClose) {
    struct {
        char const* why;
        int mode;
        std::uint64_t new_size;
    } const cases[] = {
        {"4 GiB is refused", mapped_file::mode_write, four_gib},
        {"zero bytes cannot be mapped", mapped_file::mode_write, 0},
        {"read mode cannot grow the file", mapped_file::mode_read, 2000},
    };
    for (auto const& c : cases) {
        temp_folder temp;
        write_file(temp / "f", pattern_bytes(1000));
        {
            mapped_file mapped(temp / "f", c.mode);
            ASSERT_TRUE(mapped.is_open()) << c.why;
            EXPECT_FALSE(mapped.resize(c.new_size)) << c.why;
            expect_closed(mapped, c.why);
            EXPECT_FALSE(mapped.resize(100)) << c.why << ": a closed file stays closed";
        }
        EXPECT_EQ(file_size(temp / "f"), 1000u) << c.why;
    }
}

TEST(MappedFile, FlushAnswersWhetherItCouldWrite) {
    temp_folder temp;
    write_file(temp / "f", "abc");
    mapped_file reader(temp / "f", mapped_file::mode_read);
    EXPECT_TRUE(reader.flush()) << "nothing to write in read mode";
    reader.close();
    EXPECT_FALSE(reader.flush()) << "closed";

    mapped_file writer(temp / "g", mapped_file::mode_write, 10, true);
    EXPECT_TRUE(writer.flush()) << "no view yet: only the file";
}

TEST(MappedFile, FilesOfFourGibibytesAreRefusedNotTruncated) {
    temp_folder temp;
    write_file(temp / "big", "");
    std::filesystem::resize_file(std_path(temp / "big"), four_gib + 10);
    ASSERT_EQ(file_size(temp / "big"), four_gib + 10);
    for (int mode : {mapped_file::mode_read, mapped_file::mode_write}) {
        mapped_file mapped(temp / "big", mode);
        expect_closed(mapped, "the file's own size is 4 GiB and more");
    }
    EXPECT_EQ(file_size(temp / "big"), four_gib + 10);
}

} // namespace
