/*
 * Checks the file functions that behave alike on both systems: finding the running program,
 * removing, replacing, copying and creating files, and making folders. The tests look at the
 * returned result and also at what is on disk afterwards, since a failure must leave the right
 * things in place. Table cases get a fresh temporary folder, so what one case leaves behind cannot
 * affect the next.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "lxsdk/filesystem/files.h"
#include "tests/support/temp_folder.h"

using lxsdk::filesystem::file_path;
using namespace lxsdk::filesystem::testing;
namespace fs = lxsdk::filesystem;

namespace {

TEST(ProgramPath, IsTheRunningProgramsFile) {
    file_path const path = fs::get_program_path();
    ASSERT_FALSE(path.empty());
    // The 22 characters are the length of the expected name; comparing just the start leaves room
    // for an ending such as ".exe".
    EXPECT_EQ(path.file_name().to_string().substr(0, 22), "lxsdk_filesystem_tests");
    EXPECT_TRUE(is_regular_file(path));
}

TEST(RemoveFile, DeletesFilesOnly) {
    // The setup decides what stands at "x" before the call; the two flags are the expected result
    // and whether "x" is still there.
    struct {
        char const* why;
        std::function<void(temp_folder const&)> setup;
        bool removed;
        bool exists_after;
    } const cases[] = {
        {"an existing file", [](temp_folder const& t) { write_file(t / "x", "abc"); }, true, false},
        {"a missing file", [](temp_folder const&) {}, false, false},
        {"a folder stays",
         [](temp_folder const& t) { std::filesystem::create_directory(std_path(t / "x")); }, false,
         true},
    };
    for (auto const& c : cases) {
        temp_folder temp;
        c.setup(temp);
        EXPECT_EQ(fs::remove_file(temp / "x"), c.removed) << c.why;
        EXPECT_EQ(exists(temp / "x"), c.exists_after) << c.why;
    }
}

TEST(ReplaceFile, MovesTheSourceOverTheTarget) {
    struct {
        char const* why;
        bool target_exists;
    } const cases[] = {
        {"an existing target is replaced", true},
        {"a missing target is created", false},
    };
    for (auto const& c : cases) {
        temp_folder temp;
        write_file(temp / "new", "new bytes");
        // The old text is longer than the new, so a target that was overwritten without being cut
        // would show a leftover tail.
        if (c.target_exists)
            write_file(temp / "target", "old and longer bytes");
        EXPECT_TRUE(fs::replace_file(temp / "new", temp / "target")) << c.why;
        EXPECT_EQ(read_file(temp / "target"), "new bytes") << c.why;
        EXPECT_FALSE(exists(temp / "new")) << c.why;
    }
}

TEST(ReplaceFile, MissingSourceLeavesTheTargetAlone) {
    temp_folder temp;
    write_file(temp / "target", "old");
    EXPECT_FALSE(fs::replace_file(temp / "missing", temp / "target"));
    // The failure must come before the target is removed or emptied.
    EXPECT_EQ(read_file(temp / "target"), "old");
}

TEST(MakeDir, EndsWithAFolderOrFails) {
    // The flag serves twice, as the expected result and as whether a folder stands at the target
    // afterwards. A regular file at "f" therefore gives false both times, while a folder that was
    // already there counts as success.
    struct {
        char const* why;
        std::function<void(temp_folder const&)> setup;
        char const* target;
        bool made;
    } const cases[] = {
        {"missing parents are created from the top down",
         [](temp_folder const& t) { std::filesystem::create_directory(std_path(t / "x")); },
         "x/y/z", true},
        {"every level missing", [](temp_folder const&) {}, "a/b/c", true},
        {"an existing folder",
         [](temp_folder const& t) { std::filesystem::create_directory(std_path(t / "x")); }, "x",
         true},
        {"a trailing separator", [](temp_folder const&) {}, "a/b/", true},
        {"a regular file of that name", [](temp_folder const& t) { write_file(t / "f", "x"); }, "f",
         false},
        {"a path below a regular file", [](temp_folder const& t) { write_file(t / "f", "x"); },
         "f/sub/deeper", false},
    };
    for (auto const& c : cases) {
        temp_folder temp;
        c.setup(temp);
        EXPECT_EQ(make_dir(temp / c.target), c.made) << c.why;
        EXPECT_EQ(is_folder(temp / c.target), c.made) << c.why;
    }
    // Kept out of the table because the targets there are joined to the temporary folder and so
    // are not empty.
    EXPECT_FALSE(make_dir(file_path())) << "an empty path";
}

// Fills the text with a pattern that repeats after 251 bytes. As 251 is an odd prime, blocks of a
// power of two start at different points of the pattern: the byte at 65'536 is 25, not 0. A block
// that was repeated or put in the wrong place would therefore show up in the comparison.
std::string sample_bytes(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(i % 251);
    return bytes;
}

TEST(CopyFile, CopiesEveryByteAndReplacesALongerTarget) {
    temp_folder temp;
    // Larger than one copy buffer, with zeros and line ends that a text-mode copy would alter.
    std::string const bytes = sample_bytes(200'000) + "\r\n\n\r";
    write_file(temp / "from", bytes);
    // The target has 300'000 bytes against 200'004 in the source, so the copy has to cut it as
    // well as overwrite it.
    write_file(temp / "to", sample_bytes(300'000));
    EXPECT_TRUE(fs::copy_file(temp / "from", temp / "to"));
    EXPECT_EQ(read_file(temp / "to"), bytes);
    // The same copy again, this time to a name that does not exist yet.
    EXPECT_TRUE(fs::copy_file(temp / "from", temp / "new"));
    EXPECT_EQ(read_file(temp / "new"), bytes);
}

TEST(CopyFile, FailsWithoutLeavingAPartialTarget) {
    // The last flag is true just for the folder used as a target: it was there before the call, so
    // clearing up after the failure must not take it away.
    struct {
        char const* why;
        char const* from;
        char const* to;
        bool target_exists_after;
    } const cases[] = {
        {"missing source", "missing", "to", false},
        {"target in a missing folder", "file", "missing/to", false},
        {"source is a folder", "folder", "to", false},
        {"target is a folder", "file", "folder", true},
    };
    for (auto const& c : cases) {
        temp_folder temp;
        write_file(temp / "file", "abc");
        std::filesystem::create_directory(std_path(temp / "folder"));
        EXPECT_FALSE(fs::copy_file(temp / c.from, temp / c.to)) << c.why;
        EXPECT_EQ(exists(temp / c.to), c.target_exists_after) << c.why;
    }
}

// Opening the target for writing would empty the source before it was read, so this has to be
// refused before that happens.
TEST(CopyFile, OntoItselfFailsAndKeepsTheFile) {
    temp_folder temp;
    write_file(temp / "file", "abc");
    EXPECT_FALSE(fs::copy_file(temp / "file", temp / "file"));
    EXPECT_EQ(read_file(temp / "file"), "abc");
}

TEST(CreateFile, MakesOnlyANewFileAndNeverTouchesWhatIsThere) {
    // The three results keep a taken name apart from a real failure. A null text means that there
    // is no file to read afterwards, because the target is a folder or is missing.
    struct {
        char const* why;
        std::function<void(temp_folder const&)> setup;
        fs::new_file result;
        bool is_file_after;
        char const* text_after;
    } const cases[] = {
        {"a free name", [](temp_folder const&) {}, fs::new_file::created, true, "new bytes"},
        {"a file there stays as it was", [](temp_folder const& t) { write_file(t / "x", "old"); },
         fs::new_file::exists, true, "old"},
        {"a folder there stays",
         [](temp_folder const& t) { std::filesystem::create_directory(std_path(t / "x")); },
         fs::new_file::exists, false, nullptr},
        {"a missing folder fails", [](temp_folder const&) {}, fs::new_file::failed, false, nullptr},
    };
    for (auto const& c : cases) {
        temp_folder temp;
        c.setup(temp);
        // The failing case aims at a file inside the folder "missing", which no setup makes; the
        // others aim at "x" directly.
        file_path const target =
            c.result == fs::new_file::failed ? (temp / "missing").append("x") : temp / "x";
        // The length is passed separately, and 9 is the number of characters in "new bytes".
        EXPECT_EQ(fs::create_file(target, "new bytes", 9), c.result) << c.why;
        EXPECT_EQ(is_regular_file(target), c.is_file_after) << c.why;
        if (c.text_after) {
            EXPECT_EQ(read_file(target), c.text_after) << c.why;
        }
    }
}

// Temporary files stand beside the target. With two names held, these are target.png.partial and
// target.png.1.partial, and the write must still succeed under another name without touching them.
TEST(WriteThenReplace, TakesAFreeTemporaryAndLeavesOthersFilesAlone) {
    struct {
        char const* why;
        int temporaries_held;
    } const cases[] = {
        {"no temporary in the way", 0},
        {"a temporary's name held by another file", 1},
        {"two of them held", 2},
    };
    for (auto const& c : cases) {
        temp_folder temp;
        write_file(temp / "target.png", "old");
        std::vector<file_path> held;
        for (int i = 0; i < c.temporaries_held; ++i) {
            // The first name has no number; counting starts at 1 with the second.
            held.push_back(i == 0 ? temp / "target.png.partial"
                                  : temp / ("target.png." + std::to_string(i) + ".partial"));
            write_file(held.back(), "someone else's");
        }
        EXPECT_TRUE(fs::write_then_replace(temp / "target.png", "new bytes", 9)) << c.why;
        EXPECT_EQ(read_file(temp / "target.png"), "new bytes") << c.why;
        for (auto const& file : held)
            EXPECT_EQ(read_file(file), "someone else's") << c.why;
        // The iterator leaves out the dot entries, so what remains is the target and the held
        // files: 3 entries when two are held.
        std::size_t count = 0;
        for ([[maybe_unused]] auto const& entry :
             std::filesystem::directory_iterator(std_path(temp.path())))
            ++count;
        EXPECT_EQ(count, held.size() + 1) << c.why << ": no temporary left behind";
    }
}

} // namespace
