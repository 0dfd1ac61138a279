#include <gtest/gtest.h>

#include <string>

#include "lxsdk/filesystem/file_path.h"

using lxsdk::filesystem::file_path;

namespace {

TEST(FilePathPosix, BackslashIsPartOfAName) {
    file_path const path("C:\\a/b\\c");
    EXPECT_EQ(path.native(), "C:\\a/b\\c");
    EXPECT_EQ(path.file_name().to_string(), "b\\c");
    EXPECT_EQ(path.stem().to_string(), "C:\\a");
}

TEST(FilePathPosix, Append) {
    struct {
        char const* base;
        char const* other;
        char const* expected;
        char const* why;
    } const cases[] = {
        {"C:/a", "/x", "C:/a/x", "the other path's leading separator is dropped"},
        {"C:/a/", "x", "C:/a/x", "no second separator after a trailing one"},
        {"C:/a", "x", "C:/a/x", "one separator between"},
        {"", "x", "x", "nothing in front of an empty path"},
        {"", "/x", "x", "an empty path takes the other without its separator"},
        {"C:/a", "", "C:/a", "appending nothing adds no separator"},
        {"/", "x", "/x", "the root already ends with a separator"},
    };
    for (auto const& c : cases)
        EXPECT_EQ(file_path(c.base).append(file_path(c.other)).to_string(), c.expected) << c.why;
}

TEST(FilePathPosix, StemFileNameAndExtension) {
    struct {
        char const* path;
        char const* stem;
        char const* name;
        char const* name_without_extension;
        char const* extension;
    } const cases[] = {
        {"C:/a/b/", "C:/a", "b", "b", ""},
        {"C:/a", "C:", "a", "a", ""},
        {"name", "", "name", "name", ""},
        {"", "", "", "", ""},
        {"C:/a/b.tar.gz", "C:/a", "b.tar.gz", "b.tar", "gz"},
        {"C:/a.b/c", "C:/a.b", "c", "c", ""},
        {"C:/a/c.PNG", "C:/a", "c.PNG", "c", "PNG"},
        {"C:/a.b/", "C:", "a.b", "a", ""},
        {"/a", "", "a", "a", ""},
    };
    for (auto const& c : cases) {
        file_path const path(c.path);
        EXPECT_EQ(path.stem().to_string(), c.stem) << c.path;
        EXPECT_EQ(path.file_name().to_string(), c.name) << c.path;
        EXPECT_EQ(path.file_name(false).to_string(), c.name_without_extension) << c.path;
        EXPECT_EQ(path.extension(), c.extension) << c.path;
    }
}

TEST(FilePathPosix, AddExtensionAppendsADotAndTheText) {
    EXPECT_EQ(file_path("C:/a/b").add_extension("png").to_string(), "C:/a/b.png");
    EXPECT_EQ(file_path("C:/a/b.txt").add_extension("png").to_string(), "C:/a/b.txt.png");
}

} // namespace
