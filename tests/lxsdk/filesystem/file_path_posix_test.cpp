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

// What only a system with one separator does; the cases of both systems are in
// file_path_test.cpp.
TEST(FilePathPosix, TheRootAndARootedName) {
    EXPECT_EQ(file_path("/").append(file_path("x")).to_string(), "/x")
        << "the root already ends with a separator";
    EXPECT_EQ(file_path("/a").stem().to_string(), "");
    EXPECT_EQ(file_path("/a").file_name().to_string(), "a");
}

} // namespace
