/*
 * Reads and replaces a text file in a temporary folder and checks both the reported outcome and
 * what is left on disk. Reading tells a missing file from an unreadable one and ends the text at
 * the first zero byte. Replacing goes through a second file beside the target, named with ".tmp"
 * added, so the tests plant obstacles under that name and check that the target holds either the
 * whole new text or the old one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "plugin/data/text_file.h"
#include "tests/support/temp_folder.h"

using lxsdk::filesystem::file_path;
using namespace lxsdk::filesystem::testing;

namespace {

class TextFileTest : public ::testing::Test {
protected:
    // Declared before the two paths, which are built from it: members are initialised in the order
    // of their declaration.
    temp_folder folder;
    file_path const path = folder / "effects_search.txt";
    file_path const temporary = folder / "effects_search.txt.tmp";
};

TEST_F(TextFileTest, ReadsTheBytesUpToTheFirstZero) {
    struct {
        char const* why;
        // The rows with a zero byte pass an explicit length, 6 + 1 + 6 = 13 for the first, because
        // a string built from the bare literal would already end at the zero.
        std::string bytes;
        std::string text;
    } const cases[] = {
        {"a whole file", "Curves\r\nLevels", "Curves\r\nLevels"},
        {"an empty file", "", ""},
        {"a zero byte ends the text", std::string("Curves\0Levels", 13), "Curves"},
        {"a zero first byte", std::string("\0abc", 4), ""},
    };
    for (auto const& c : cases) {
        write_file(path, c.bytes);
        TextFile const file = TextFile::read(path);
        EXPECT_EQ(file.status, TextFile::Status::read) << c.why;
        EXPECT_EQ(file.text, c.text) << c.why;
    }
}

TEST_F(TextFileTest, TellsAMissingFileFromOneThatCannotBeRead) {
    EXPECT_EQ(TextFile::read(path).status, TextFile::Status::missing);
    // A folder in the file's place exists but has no bytes to read, which gives the unreadable
    // case without relying on permissions.
    std::filesystem::create_directory(std_path(path));
    EXPECT_EQ(TextFile::read(path).status, TextFile::Status::unreadable);
}

TEST_F(TextFileTest, ReplacesTheWholeFileThroughATemporaryOne) {
    struct {
        char const* why;
        std::string before;
        std::string text;
    } const cases[] = {
        {"a longer text", "old", "Curves\nLevels\n"},
        {"a shorter text leaves no old bytes", "a long old content\n", "x\n"},
        {"an empty text leaves an empty file", "old content\n", ""},
    };
    for (auto const& c : cases) {
        write_file(path, c.before);
        // A leftover temporary must neither block the replacement nor mix its bytes into the new
        // text, and it must be gone afterwards.
        write_file(temporary, "left over by a crash");
        EXPECT_TRUE(TextFile::replace(path, c.text)) << c.why;
        EXPECT_EQ(read_file(path), c.text) << c.why;
        EXPECT_TRUE(is_regular_file(path)) << c.why;
        EXPECT_FALSE(exists(temporary)) << c.why;
    }
    std::filesystem::remove(std_path(path));
    EXPECT_TRUE(TextFile::replace(path, "new\n")) << "a missing file is created";
    EXPECT_EQ(read_file(path), "new\n");
}

TEST_F(TextFileTest, AFailedReplaceLeavesTheFileAsItWas) {
    write_file(path, "Curves\n");
    // The temporary file cannot be made where a folder of its name stands.
    std::filesystem::create_directory(std_path(temporary));
    EXPECT_FALSE(TextFile::replace(path, "Levels\n"));
    // An empty text has no bytes to write, so the failure has to be noticed when the temporary
    // file is made.
    EXPECT_FALSE(TextFile::replace(path, ""));
    EXPECT_EQ(read_file(path), "Curves\n");

    // The parent folder does not exist, and replace must fail rather than create it.
    file_path const nowhere = folder / "missing/effects_search.txt";
    EXPECT_FALSE(TextFile::replace(nowhere, "Levels\n"));
    EXPECT_FALSE(TextFile::replace(nowhere, ""));
    EXPECT_FALSE(exists(nowhere));
}

} // namespace
