// The plug-in's drop-down in a real window, painted offscreen: where its arrow bitmap lands and
// how big it counts, and that without a selection only the arrow shows.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "lxsdk/math/vec2.h"
#include "plugin/controls/color_scheme.h"
#include "plugin/controls/effects_drop_down.h"
#include "tests/lxsdk/ui/widgets/win/frame_strip.h"
#include "tests/lxsdk/ui/widgets/win/paint_probe.h"
#include "tests/support/win/shown_window.h"

using lxsdk::math::_vec2;

namespace {

constexpr std::uint32_t back = 0x206020;
constexpr std::uint32_t arrow = 0xFF0000;

// A box of 150 x 25 at (20, 20): its arrow area is 30 wide, from x 140 of the box.
class EffectsDropDownWin : public ShownWindow {
protected:
    void SetUp() override {
        ShownWindow::SetUp();
        box.create(w.get_root_widget(), {20, 20, 150, 25});
        box.set_pointer(&bound);
    }

    // A scheme whose arrow is one red block of `pixels` at `scale` pixels per unit.
    void arrow_of(_vec2<int> pixels, float scale) {
        std::vector<std::uint8_t> const png = frame_strip(pixels.x, pixels.y, {arrow});
        ASSERT_TRUE(scheme.dropdown_arrow.load_image(png.data(), png.size(), scale));
        scheme.button_back = colour_of(back);
        box.set_color_scheme(scheme);
    }

    ColorScheme scheme;
    EffectsDropDown box;
    int bound = 0;
};

TEST_F(EffectsDropDownWin, TheArrowIsSizedByItsScaleAndCentredInTheArrowArea) {
    struct row {
        char const* why;
        _vec2<int> pixels;
        float scale;
        _vec2<int> size;
        _vec2<int> at; // in the box
    };
    row const rows[] = {
        {"the scheme's 10 x 5 at scale 1", {10, 5}, 1.0f, {10, 5}, {130, 10}},
        {"twice the pixels at scale 2 is the same arrow", {20, 10}, 2.0f, {10, 5}, {130, 10}},
        {"odd sizes: centring rounds down", {14, 6}, 2.0f, {7, 3}, {131, 11}},
        {"units are truncated", {10, 5}, 4.0f, {2, 1}, {134, 12}},
    };
    for (row const& r : rows) {
        arrow_of(r.pixels, r.scale);
        EXPECT_EQ(box.arrow_size, r.size) << r.why;

        painted_window const shot(w);
        int const x = 20 + r.at.x;
        int const y = 20 + r.at.y;
        int const right = x + r.size.x - 1;
        int const bottom = y + r.size.y - 1;
        EXPECT_EQ(rgb_at(shot, x, y), arrow) << r.why << ": top-left corner";
        EXPECT_EQ(rgb_at(shot, right, bottom), arrow) << r.why << ": bottom-right corner";
        EXPECT_EQ(rgb_at(shot, x - 1, y), back) << r.why << ": left of it";
        EXPECT_EQ(rgb_at(shot, right + 1, bottom), back) << r.why << ": right of it";
        EXPECT_EQ(rgb_at(shot, x, y - 1), back) << r.why << ": above it";
        EXPECT_EQ(rgb_at(shot, right, bottom + 1), back) << r.why << ": below it";
    }
}

TEST_F(EffectsDropDownWin, AnUnloadedArrowIsNeitherSizedNorDrawn) {
    scheme.button_back = colour_of(back);
    box.set_color_scheme(scheme);
    EXPECT_EQ(box.arrow_size, (_vec2<int>{0, 0}));
    painted_window const shot(w);
    EXPECT_EQ(brightest_in(shot, {20 + 120, 20, 30, 25}), 0x60) << "only the fill";
}

// The dark scheme as shipped: light text and arrow on a dark box.
TEST_F(EffectsDropDownWin, WithoutASelectionOnlyTheArrowShows) {
    ColorScheme dark;
    dark.fill(0);
    box.set_color_scheme(dark);
    lxsdk::math::ivec4 const text_area{20 + 5, 20 + 1, 110, 23};
    lxsdk::math::ivec4 const arrow_area{20 + 120, 20, 30, 25};
    int const fill = painted_window(w).at(20, 20).r;

    painted_window const empty(w);
    EXPECT_EQ(brightest_in(empty, text_area), fill) << "no text";
    EXPECT_GT(brightest_in(empty, arrow_area), fill + 60) << "the arrow";

    box.add_item(3, "Large");
    painted_window const chosen(w);
    EXPECT_GT(brightest_in(chosen, text_area), fill + 60) << "the selected item's text";
}

} // namespace
