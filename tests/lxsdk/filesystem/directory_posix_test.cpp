/*
 * Builds small trees in a temporary folder, lists them through the directory range and compares
 * the paths and folder flags with a fixed map. The first test covers symbolic links in a recursive
 * listing, the second a file name that is not valid UTF-8. The results go into a map, so the order
 * of the entries plays no part.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "lxsdk/filesystem/directory.h"
#include "tests/support/temp_folder.h"

using lxsdk::filesystem::directory;
using namespace lxsdk::filesystem::testing;

namespace {

TEST(DirectoryPosix, LinksAreListedButNeverEntered) {
    temp_folder temp;
    std::filesystem::create_directory(std_path(temp / "s"));
    write_file(temp / "s/file", "x");
    // s/loop leads back to the listed folder: entering it would never end.
    std::filesystem::create_directory_symlink("..", std_path(temp / "s/loop"));
    std::filesystem::create_directory_symlink("s", std_path(temp / "folder_link"));
    std::filesystem::create_symlink("s/file", std_path(temp / "file_link"));
    std::filesystem::create_symlink("missing", std_path(temp / "dangling"));

    std::map<std::string, bool> listed;
    for (auto const& entry : directory(temp.path(), true)) {
        // A listing that went through s/loop would give a longer path on each round, so the map
        // would keep growing and this bound would stop it.
        ASSERT_LT(listed.size(), 100u) << "the listing does not end";
        listed[entry.path.to_string()] = entry.is_directory;
    }
    // Links to folders count as folders although nothing below them is listed, and a link without
    // a target counts as no folder.
    std::map<std::string, bool> const expected = {
        {".", true},          {"..", true},        {"s", true},   {"folder_link", true},
        {"file_link", false}, {"dangling", false}, {"s/.", true}, {"s/..", true},
        {"s/file", false},    {"s/loop", true},
    };
    EXPECT_EQ(listed, expected);
}

TEST(DirectoryPosix, NamesThatAreNotUtf8AreLeftOut) {
    temp_folder temp;
    write_file(temp / "good", "x");
    // The byte FF never occurs in UTF-8, so this name is built from the native string instead of
    // going through file_path text.
    std::ofstream(temp.path().native() + "/bad\xFF") << "x";
    std::map<std::string, bool> listed;
    for (auto const& entry : directory(temp.path(), false))
        listed[entry.path.to_string()] = entry.is_directory;
    std::map<std::string, bool> const expected = {{".", true}, {"..", true}, {"good", false}};
    EXPECT_EQ(listed, expected);
}

} // namespace
