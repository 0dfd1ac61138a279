// Runs the wizard's picture tool as the README tells and reads back what it wrote.

#include <windows.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <string>

#include "tests/support/temp_folder.h"
#include "tests/support/win/picture_tool.h"

using lxsdk::filesystem::testing::read_file;
using lxsdk::filesystem::testing::temp_folder;

namespace {

// One run of the tool is read back in three ways: each picture by its header, the folder by its
// number of entries, and the registry by a key that must no longer open. The first check stops the
// test if the tool fails, as the later ones would then read nothing.
TEST(InstallerPictures, WritesEveryPageAndOutcomeAndLeavesNoHostsBehind) {
    struct {
        char const* file;
        // A width of 0 marks a picture without a fixed size: its signature is still checked, but
        // its dimensions are skipped.
        std::uint32_t width, height;
    } const pictures[] = {
        {"installer_welcome.png", 500, 360},   {"installer_versions.png", 500, 360},
        {"installer_summary.png", 500, 360},   {"installer_progress.png", 500, 360},
        {"installer_success.png", 500, 360},   {"installer_failure.png", 500, 360},
        {"installer_failure_popup.png", 0, 0}, // sized to its text
    };
    temp_folder const out;
    auto const run = picture_tool::run(LX_INSTALLER_PICTURES, out.path().native());
    ASSERT_EQ(run.code, 0) << run.output;

    for (auto const& p : pictures) {
        std::string const png = read_file(out / p.file);
        // The first 24 bytes of a PNG are 8 of signature, 4 of chunk length, 4 of chunk type, then
        // width and height at 4 each, so the reads at offsets 16 and 20 below stay inside the
        // string.
        ASSERT_GE(png.size(), 24u) << p.file << " is missing or cut short";
        EXPECT_TRUE(
            picture_tool::says_written(run, "installer_pictures", out.path().native(), p.file))
            << "the output names every file written:\n"
            << run.output;
        EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n") << p.file;
        if (p.width == 0)
            continue;
        EXPECT_EQ(picture_tool::big_endian(png, 16), p.width) << p.file;
        EXPECT_EQ(picture_tool::big_endian(png, 20), p.height) << p.file;
    }
    std::size_t written = 0;
    for ([[maybe_unused]] auto const& entry :
         std::filesystem::directory_iterator(out.path().native()))
        ++written;
    // The loop above has already found each listed name, so an equal count leaves no room for a
    // stray file.
    EXPECT_EQ(written, std::size(pictures)) << "nothing but the pictures lands in the folder";

    HKEY key = nullptr;
    EXPECT_NE(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Adobe", 0, KEY_READ, &key),
              ERROR_SUCCESS)
        << "the hosts it registered are gone";
    if (key)
        RegCloseKey(key);
}

} // namespace
