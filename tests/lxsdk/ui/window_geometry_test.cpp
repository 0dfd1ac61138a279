#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "lxsdk/ui/native_window.h"
#include "lxsdk/ui/window_geometry.h"

using lxsdk::math::_vec2;
using lxsdk::math::ivec4;
using lxsdk::ui::hit_zone;
using lxsdk::ui::window_style;
namespace flags = lxsdk::ui::window_flags;

namespace {

TEST(WindowGeometry, StylesFromFlagsFollowTheFixedOrder) {
    struct row {
        std::uint16_t flags;
        window_style expected;
        char const* why;
    };
    window_style const framed{};
    window_style const bare{.popup = true, .caption = false, .system_menu = false};
    std::vector<row> const rows{
        {0, framed, "caption and system menu"},
        {66,
         {.popup = true, .caption = false, .system_menu = false, .topmost = true},
         "popup | topmost: the tooltip"},
        {7, bare, "borderless | popup | caption"},
        {71, bare, "borderless cancels topmost"},
        {111,
         {.popup = true, .caption = false, .system_menu = false, .resizable = true},
         "the gallery keeps resizable but loses its maximize box"},
        {flags::minimize_box | flags::maximize_box,
         {.minimize_box = true, .maximize_box = true},
         "both boxes"},
        {flags::caption | flags::minimize_box,
         {.popup = false, .caption = true, .system_menu = false},
         "caption alone drops the system menu and the boxes"},
        {flags::popup | flags::minimize_box,
         {.popup = true, .caption = false, .system_menu = false, .minimize_box = true},
         "a popup may keep a box"},
    };
    for (auto const& r : rows)
        EXPECT_EQ(lxsdk::ui::style_from_flags(r.flags), r.expected) << r.why;
}

TEST(WindowGeometry, HitTestTableOnA100By80WindowWithBorder8) {
    struct row {
        _vec2<int> p;
        hit_zone expected;
    };
    std::vector<row> const rows{
        {{0, 0}, hit_zone::top_left},     {{7, 7}, hit_zone::top_left},
        {{8, 7}, hit_zone::top},          {{93, 0}, hit_zone::top_right},
        {{92, 0}, hit_zone::top},         {{93, 73}, hit_zone::bottom_right},
        {{0, 73}, hit_zone::bottom_left}, {{0, 72}, hit_zone::left},
        {{93, 40}, hit_zone::right},      {{50, 73}, hit_zone::bottom},
        {{50, 40}, hit_zone::client},     {{8, 8}, hit_zone::client},
        {{92, 72}, hit_zone::client},
    };
    for (auto const& r : rows) {
        EXPECT_EQ(lxsdk::ui::hit_test(r.p, {100, 80}, 8), r.expected)
            << "at " << r.p.x << "," << r.p.y;
    }
}

TEST(WindowGeometry, MulDivRoundsToNearestLikeThePlatform) {
    EXPECT_EQ(lxsdk::ui::mul_div(100, 144, 96), 150);
    EXPECT_EQ(lxsdk::ui::mul_div(1, 144, 96), 2) << "1.5 rounds away from zero";
    EXPECT_EQ(lxsdk::ui::mul_div(-1, 144, 96), -2);
    EXPECT_EQ(lxsdk::ui::mul_div(5, 96, 144), 3) << "3.33";
    EXPECT_EQ(lxsdk::ui::mul_div(7, 1, 0), -1);
}

TEST(WindowGeometry, PaintAndInvalidationRectanglesGrowOutward) {
    _vec2<int> const dpi144{144, 144};
    // Pixels 1..4 at 144 dpi cover units 0.67..2.67: the whole of units 0..3.
    EXPECT_EQ(lxsdk::ui::pixels_to_units_outward({1, 1, 4, 4}, dpi144), (ivec4{0, 0, 3, 3}));
    EXPECT_EQ(lxsdk::ui::pixels_to_units_outward({-1, 3, 3, 6}, dpi144), (ivec4{-1, 2, 2, 4}));
    // Units 1..2 (one unit) at 144 dpi cover pixels 1.5..3: pixels 1..3.
    EXPECT_EQ(lxsdk::ui::units_to_pixels_outward({1, 1, 1, 1}, dpi144), (ivec4{1, 1, 3, 3}));
    EXPECT_EQ(lxsdk::ui::units_to_pixels_outward({10, 20, 30, 40}, {96, 96}),
              (ivec4{10, 20, 40, 60}));
}

TEST(WindowGeometry, CentringKeepsTheFrameInsideTheWorkArea) {
    // Area 0..1000, client 200: centred at 400.
    EXPECT_EQ(lxsdk::ui::center_on(0, 1000, 200, 210, 0, 1000), 400);
    // An owner near the right edge: the frame is pulled back inside.
    EXPECT_EQ(lxsdk::ui::center_on(900, 200, 100, 300, 0, 1000), 700);
    // Past the start of a work area that begins at 50: one past it.
    EXPECT_EQ(lxsdk::ui::center_on(-100, 100, 300, 300, 50, 1000), 51);
}

TEST(WindowGeometry, FittingClampsToTheMonitorsOwnEdges) {
    ivec4 const second_monitor{1920, 100, 3840, 1180}; // left, top, right, bottom
    struct row {
        _vec2<int> position;
        _vec2<int> expected;
        char const* why;
    };
    std::vector<row> const rows{
        {{2000, 200}, {2000, 200}, "inside stays"},
        {{3700, 200}, {3640, 200}, "past the right edge"},
        {{1800, 200}, {1920, 200}, "left of the monitor's own left edge, not 0"},
        {{2000, 50}, {2000, 100}, "above the monitor's own top edge"},
        {{2000, 1100}, {2000, 1080}, "past the bottom"},
    };
    for (auto const& r : rows) {
        EXPECT_EQ(lxsdk::ui::fit_on_monitor(r.position, {200, 100}, second_monitor), r.expected)
            << r.why;
    }
}

} // namespace
