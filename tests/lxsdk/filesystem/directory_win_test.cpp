/*
 * Checks that a recursive listing on Windows names certain folders without going into them: those
 * with the system attribute and those that are reparse points. The first test makes its own
 * folders, while the second relies on a link that a Wine prefix already holds. Both skip when the
 * surroundings cannot provide the condition they need.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "lxsdk/filesystem/directory.h"
#include "tests/support/temp_folder.h"

using lxsdk::filesystem::directory;
using lxsdk::filesystem::file_path;
using namespace lxsdk::filesystem::testing;

namespace {

std::set<std::string> listed_paths(file_path const& folder) {
    std::set<std::string> paths;
    for (auto const& entry : directory(folder, true))
        paths.insert(entry.path.to_string());
    return paths;
}

TEST(DirectoryWindows, SystemFoldersAreListedButNotEntered) {
    temp_folder temp;
    std::filesystem::create_directory(std_path(temp / "system"));
    std::filesystem::create_directory(std_path(temp / "plain"));
    write_file(temp / "system/inside", "x");
    write_file(temp / "plain/inside", "x");
    ASSERT_TRUE(SetFileAttributesW((temp / "system").native().c_str(), FILE_ATTRIBUTE_SYSTEM));
    // The call above can succeed on a file system that drops the attribute, so it is read back
    // before anything is concluded from it.
    if (!(GetFileAttributesW((temp / "system").native().c_str()) & FILE_ATTRIBUTE_SYSTEM))
        GTEST_SKIP() << "this file system does not keep the system attribute";

    // The folder "system" is listed but its dot entries and "inside" are not; "plain" shows that
    // an ordinary folder is still entered.
    std::set<std::string> const expected = {
        ".", "..", "plain", "system", "plain\\.", "plain\\..", "plain\\inside",
    };
    EXPECT_EQ(listed_paths(temp.path()), expected);
}

TEST(DirectoryWindows, ReparsePointsAreListedButNotEntered) {
    // Junctions cannot be made under Wine, but Wine shows a Unix link to a folder as one,
    // and the prefix's dosdevices folder holds "z:", a link to the Unix root and so to
    // itself: a loop.
    wchar_t prefix[MAX_PATH] = {};
    // Returns 0 for an unset variable and the size needed when the buffer is too small, so both
    // ends of the range are ruled out.
    DWORD const length = GetEnvironmentVariableW(L"WINEPREFIX", prefix, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        GTEST_SKIP() << "not under Wine";
    // A prefix of "/p" becomes "Z:\p\dosdevices", because file_path turns the slashes round.
    file_path const devices =
        file_path(L"Z:" + std::wstring(prefix, length)).append(file_path("dosdevices"));
    DWORD const attributes = GetFileAttributesW(devices.append(file_path("z:")).native().c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        GTEST_SKIP() << "no linked drive folder here";

    bool saw_link = false;
    int count = 0;
    for (auto const& entry : directory(devices, true)) {
        ASSERT_LT(++count, 100) << "the listing went through a link";
        // Paths are relative to the listed folder, so a backslash would mean an entry from inside
        // a subfolder.
        EXPECT_EQ(entry.path.native().find(L'\\'), std::wstring::npos) << entry.path.to_string();
        // The dot entries are folders too and would satisfy the check without a link having been
        // listed.
        saw_link = saw_link || (entry.is_directory && entry.path.native() != L"." &&
                                entry.path.native() != L"..");
    }
    EXPECT_TRUE(saw_link);
}

} // namespace
