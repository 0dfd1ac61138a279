/*
 * Checks record_file against files assembled by hand, so the byte layout and the handling of
 * damaged input are fixed independently of the class. encode builds the expected bytes, while
 * write_all and read_all pass the same list of records through a writer and a reader. A writer
 * puts its records in a temporary beside the target and commit() moves it into place, which is why
 * several tests look at both paths. Tag 0 means the end of the file, so it cannot be a record's
 * own tag.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "lxsdk/utils/record_file.h"
#include "tests/support/temp_folder.h"

using lxsdk::filesystem::file_path;
using lxsdk::utils::record_file;
using namespace lxsdk::filesystem::testing;

namespace {

// The length is given explicitly because the text holds zero bytes: built from the pointer alone,
// the string would stop after LXCFH, at 5 of its 8 bytes.
std::string const header("LXCFH\0\0\x01", 8);

struct record {
    std::uint32_t tag;
    std::string bytes;
    friend bool operator==(record const&, record const&) = default;
};

// Copies the value in the machine's own byte order, so the expected files match only if
// record_file stores numbers the same way.
std::string u32(std::uint32_t value) {
    std::string bytes(4, '\0');
    std::memcpy(bytes.data(), &value, 4);
    return bytes;
}

// Records follow the header without padding or a closing mark: {7, "abc"} takes 4 + 4 + 3 = 11
// bytes.
std::string encode(std::vector<record> const& records) {
    std::string file = header;
    for (auto const& r : records)
        file += u32(r.tag) + u32(static_cast<std::uint32_t>(r.bytes.size())) + r.bytes;
    return file;
}

// Collects records until next() answers 0, which stands for a regular end, damage and a missing
// file alike. The length is passed to the string so that zero bytes inside a record survive.
std::vector<record> read_all(file_path const& path) {
    record_file file(path, record_file::mode_read);
    std::vector<record> records;
    while (std::uint32_t const tag = file.next())
        records.push_back(
            {tag, std::string(reinterpret_cast<char const*>(file.get_data()), file.get_length())});
    EXPECT_EQ(file.get_data(), nullptr);
    EXPECT_EQ(file.get_length(), 0u);
    return records;
}

bool write_all(file_path const& path, std::vector<record> const& records) {
    record_file file(path, record_file::mode_write);
    for (auto const& r : records)
        if (!file.write(r.tag, r.bytes.data(), static_cast<std::uint32_t>(r.bytes.size())))
            return false;
    return file.commit();
}

// The records of the settings file: colour, chord, capture folder, full resolution, time.
std::vector<record> const settings = {{1, std::string("\x01\0\0\0", 4)},
                                      {2, std::string("\x03\0\0\0", 4)},
                                      {3, std::string("C:\\x\0", 6)},
                                      {4, std::string("\x01", 1)},
                                      {5, std::string("\x10\x20\x30\x40\0\0\0\0", 8)}};

class RecordFile : public ::testing::Test {
protected:
    temp_folder folder;
    file_path const path = folder / "effects_settings";
    file_path const temporary = folder / "effects_settings.tmp";
};

TEST_F(RecordFile, WritesHeaderAndRecordsBackToBackAndReadsThemBack) {
    ASSERT_TRUE(write_all(path, settings));
    EXPECT_EQ(file_size(path), 71u); // 8 + 12 + 12 + 14 + 9 + 16
    EXPECT_EQ(read_file(path), encode(settings));
    EXPECT_EQ(read_all(path), settings);
    EXPECT_FALSE(exists(temporary));
}

// two is 8 + 11 + 12 = 31 bytes long, so cutting one byte leaves 3 of the 4 that the last record
// announces. In the case with length 0xFFFFFFFF the data starts at offset 16, and adding the two
// in 32 bits would wrap round to 15, which looks as if it lay inside the file.
TEST_F(RecordFile, ReadingStopsAtTheFirstBadOrMissingRecord) {
    std::string const two = encode({{7, "abc"}, {8, "defg"}});
    struct {
        char const* why;
        std::string bytes;
        std::vector<record> expected;
    } const cases[] = {
        {"header only", header, {}},
        {"last header byte 0x02", std::string("LXCFH\0\0\x02", 8) + two.substr(8), {}},
        {"shorter than a header", header.substr(0, 7), {}},
        {"empty file", "", {}},
        {"well-formed", two, {{7, "abc"}, {8, "defg"}}},
        {"last record one byte short", two.substr(0, two.size() - 1), {{7, "abc"}}},
        {"only part of the last tag and length", two.substr(0, 8 + 11 + 5), {{7, "abc"}}},
        {"length reaching past the end", header + u32(9) + u32(0xFFFFFFFF) + "xy", {}},
        {"tag 0 ends the file", encode({{7, "abc"}, {0, "zz"}, {8, "defg"}}), {{7, "abc"}}},
    };
    for (auto const& c : cases) {
        write_file(path, c.bytes);
        EXPECT_EQ(read_all(path), c.expected) << c.why;
    }
}

TEST_F(RecordFile, MissingFileYieldsNothing) {
    EXPECT_TRUE(read_all(path).empty());
}

// An empty record still has a non-null data pointer, which tells it from the end of the file,
// where get_data() is null.
TEST_F(RecordFile, ZeroLengthRecordPointsJustPastItsLength) {
    ASSERT_TRUE(write_all(path, {{1, ""}, {2, "x"}}));
    EXPECT_EQ(file_size(path), 8u + 8u + 9u);
    record_file file(path, record_file::mode_read);
    ASSERT_EQ(file.next(), 1u);
    EXPECT_EQ(file.get_length(), 0u);
    std::byte const* const empty = file.get_data();
    ASSERT_NE(empty, nullptr);
    ASSERT_EQ(file.next(), 2u);
    // The next record's data follows its own 8-byte tag and length.
    EXPECT_EQ(file.get_data(), empty + 8);
    EXPECT_EQ(file.next(), 0u);
}

// The file shrinks from 8 + 508 + 508 = 1024 bytes to 8 + 9 = 17, and comparing the whole content
// would show any leftover tail.
TEST_F(RecordFile, RewritingWithLessDataLeavesNoTrace) {
    ASSERT_TRUE(write_all(path, {{1, std::string(500, 'a')}, {2, std::string(500, 'b')}}));
    ASSERT_TRUE(write_all(path, {{2, "c"}}));
    EXPECT_EQ(read_file(path), encode({{2, "c"}}));
}

TEST_F(RecordFile, ReadAndWriteModesRefuseEachOthersOperations) {
    ASSERT_TRUE(write_all(path, settings));
    record_file reader(path, record_file::mode_read);
    EXPECT_FALSE(reader.write(6, "x", 1));
    EXPECT_FALSE(reader.commit());
    EXPECT_EQ(reader.next(), 1u);

    record_file writer(path, record_file::mode_write);
    EXPECT_TRUE(writer.write(1, "x", 1));
    EXPECT_EQ(writer.next(), 0u);
}

// The old content stays until every record is stored and commit() moves the new one in.
TEST_F(RecordFile, UncommittedWriterLeavesTheOldFileAndRemovesItsTemporary) {
    ASSERT_TRUE(write_all(path, settings));
    {
        record_file writer(path, record_file::mode_write);
        ASSERT_TRUE(writer.write(1, "abcd", 4));
        EXPECT_TRUE(exists(temporary));
        EXPECT_EQ(read_all(path), settings);
    }
    EXPECT_FALSE(exists(temporary));
    EXPECT_EQ(read_file(path), encode(settings));
}

TEST_F(RecordFile, FailedRecordFailsTheCommitAndKeepsTheOldFile) {
    struct {
        char const* why;
        std::uint32_t tag;
        void const* bytes;
        std::uint32_t length;
    } const cases[] = {
        {"tag 0 would read as the end", 0, "abcd", 4},
        {"no bytes for a length", 3, nullptr, 4},
    };
    for (auto const& c : cases) {
        ASSERT_TRUE(write_all(path, settings));
        record_file writer(path, record_file::mode_write);
        EXPECT_TRUE(writer.write(1, "abcd", 4)) << c.why;
        EXPECT_FALSE(writer.write(c.tag, c.bytes, c.length)) << c.why;
        // A later good record is still accepted, but it does not clear the earlier failure:
        // commit() refuses the whole file.
        EXPECT_TRUE(writer.write(2, "abcd", 4)) << c.why;
        EXPECT_FALSE(writer.commit()) << c.why;
        // The writer is still alive here, so commit() itself removed the temporary, not the
        // destructor.
        EXPECT_FALSE(exists(temporary)) << c.why;
        EXPECT_EQ(read_file(path), encode(settings)) << c.why;
    }
}

TEST_F(RecordFile, CommitReportsAFileThatCannotBeWrittenOrReplaced) {
    // No folder to create the file in.
    {
        // The constructor does not throw for the missing folder; the failure shows in the results
        // of write() and commit().
        record_file writer(folder / "missing/effects_settings", record_file::mode_write);
        EXPECT_FALSE(writer.write(1, "abcd", 4));
        EXPECT_FALSE(writer.commit());
    }
    // A folder stands where the file should go: the move cannot replace it.
    std::filesystem::create_directory(std_path(path));
    {
        record_file writer(path, record_file::mode_write);
        EXPECT_TRUE(writer.write(1, "abcd", 4));
        EXPECT_FALSE(writer.commit());
        // A failed commit ends the writer: it takes no more records.
        EXPECT_FALSE(writer.write(2, "abcd", 4));
    }
    EXPECT_TRUE(is_folder(path));
    EXPECT_FALSE(exists(temporary));
}

// An empty list is valid content, not a reason to keep the old file.
TEST_F(RecordFile, CommitWithoutRecordsLeavesAHeaderOnlyFile) {
    ASSERT_TRUE(write_all(path, settings));
    ASSERT_TRUE(write_all(path, {}));
    EXPECT_EQ(read_file(path), header);
    EXPECT_TRUE(read_all(path).empty());
}

} // namespace
