/*
 * Checks that file_path on Windows holds backslashes whichever way the text was given, including
 * in a path that is appended.
 */
#include <gtest/gtest.h>

#include <string>

#include "lxsdk/filesystem/file_path.h"

using lxsdk::filesystem::file_path;

namespace {

TEST(FilePathWindows, ConstructionTurnsSlashesIntoBackslashes) {
    EXPECT_EQ(file_path("C:/a/b").native(), L"C:\\a\\b");
    // Wide text is converted too, and the trailing separator stays.
    EXPECT_EQ(file_path(L"C:/a\\b/").native(), L"C:\\a\\b\\");
    EXPECT_EQ(file_path("C:/a/b").to_string(), "C:\\a\\b");
}

// The cases of both systems are in file_path_test.cpp.
TEST(FilePathWindows, AnAppendedPathsSlashesWereFixedAlready) {
    EXPECT_EQ(file_path("C:\\a").append(file_path("x/y")).to_string(), "C:\\a\\x\\y");
}

} // namespace
