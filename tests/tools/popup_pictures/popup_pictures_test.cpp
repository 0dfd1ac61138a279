// Runs the picture tool as the README tells and reads back what it wrote.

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

// Runs the tool once and compares the width and height in each PNG header with the table, so a
// layout change that alters a window's size has to be entered here as well.
TEST(PopupPictures, WritesEachPictureAtTheSizeOfItsWindow) {
    struct {
        char const* file;
        std::uint32_t width, height;
        // Shown when a size differs, to tell which parts add up to it. Results are 45 + 220 + 1 =
        // 266 high, where 220 is two headers of 20 and six rows of 30. At 1.5 pixels a unit the
        // 397 × 80 toolbar becomes 595.5 × 120, and the half pixel rounds up to 596.
        char const* reason;
    } const pictures[] = {
        {"popup_results_dark.png", 397, 266, "header 45 + two headers and six rows 220 + 1"},
        {"popup_results_light.png", 397, 266, "the same results"},
        {"popup_shortcuts_dark.png", 397, 80, "header and shortcut bar, no list"},
        {"popup_shortcuts_light.png", 397, 80, "header and shortcut bar, no list"},
        {"popup_no_layer_dark.png", 218, 68, "the small strip"},
        {"popup_no_layer_light.png", 218, 68, "the small strip"},
        {"popup_no_matches_dark.png", 397, 66, "header 45 + one header 20 + 1"},
        {"popup_no_matches_light.png", 397, 66, "header 45 + one header 20 + 1"},
        {"popup_toolbar_normal_144dpi.png", 596, 120,
         "header and shortcut bar at 1.5 pixels a unit"},
        {"popup_toolbar_hovered_144dpi.png", 596, 120,
         "header and shortcut bar at 1.5 pixels a unit"},
        {"popup_toolbar_pressed_144dpi.png", 596, 120,
         "header and shortcut bar at 1.5 pixels a unit"},
        {"message_popup.png", 320, 90, "the message popup's fixed size"},
        {"preferences_dark.png", 1000, 568, "the Preferences window's fixed size"},
        {"preferences_light.png", 1000, 568, "the same window"},
        {"preferences_dark_144dpi.png", 1500, 852, "the same window at 150 %"},
        {"preferences_alias_popup.png", 300, 75, "the alias popup's fixed size"},
        {"preferences_effect_picker.png", 300, 245, "search 55 + two headers and five rows 190"},
        {"gallery_dark.png", 960, 540, "the gallery's size at creation"},
        {"gallery_light.png", 960, 540, "the gallery's size at creation"},
        {"gallery_dark_144dpi.png", 1440, 810, "the gallery at 1.5 pixels a unit"},
    };
    temp_folder const out;
    auto const run = picture_tool::run(LX_POPUP_PICTURES, out.path().native());
    ASSERT_EQ(run.code, 0) << run.output;

    for (auto const& p : pictures) {
        std::string const png = read_file(out / p.file);
        // Stops at a short file, because substr(12, 4) and the two reads below need the first 24
        // bytes: signature, chunk length, chunk type, width and height.
        ASSERT_GE(png.size(), 24u) << p.file << " is missing or cut short";
        EXPECT_TRUE(picture_tool::says_written(run, "popup_pictures", out.path().native(), p.file))
            << "the output names every file written:\n"
            << run.output;
        EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n") << p.file;
        // The size can be read at fixed offsets because a PNG has to begin with this chunk; its
        // type stands after the 8-byte signature and the 4-byte length.
        EXPECT_EQ(png.substr(12, 4), "IHDR") << p.file;
        // PNG stores both numbers with the highest byte first, whatever the byte order of the
        // machine.
        EXPECT_EQ(picture_tool::big_endian(png, 16), p.width) << p.file << ": " << p.reason;
        EXPECT_EQ(picture_tool::big_endian(png, 20), p.height) << p.file << ": " << p.reason;
    }
    std::size_t written = 0;
    for ([[maybe_unused]] auto const& entry :
         std::filesystem::directory_iterator(out.path().native()))
        ++written;
    // Each name in the table was read above, so a higher count means a picture that the table
    // lacks or some other leftover.
    EXPECT_EQ(written, std::size(pictures)) << "nothing but the pictures lands in the folder";
}

} // namespace
