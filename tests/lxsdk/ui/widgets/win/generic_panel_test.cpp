// The panel's painting in a real window, read back from an offscreen surface.

#include <gtest/gtest.h>

#include <string>

#include "lxsdk/ui/theme.h"
#include "lxsdk/ui/widgets/generic_panel.h"
#include "lxsdk/ui/window.h"
#include "tests/lxsdk/ui/widgets/win/paint_probe.h"

using lxsdk::math::vec4;
using lxsdk::ui::GenericPanel;
using lxsdk::ui::style_map;
using lxsdk::ui::theme;
using lxsdk::ui::window;

namespace {

// Puts the application's table back after a test replaced it.
class PanelPaint : public ::testing::Test {
protected:
    void SetUp() override { w.create("panel", {0, 0, 120, 80}, lxsdk::ui::window_flags::popup); }
    void TearDown() override { theme::plugin_map = saved; }

    // A copy taken when the fixture is constructed, before a test body can change the shared
    // table. It is both the starting point of each row and what `TearDown` puts back.
    style_map const saved = theme::plugin_map;
    window w;
};

std::string describe(offscreen_target::pixel p) {
    return "r" + std::to_string(p.r) + " g" + std::to_string(p.g) + " b" + std::to_string(p.b) +
           " a" + std::to_string(p.a);
}

TEST_F(PanelPaint, TheBackgroundComesFromTheFirstTableThatHasIt) {
    struct row {
        char const* why;
        bool application_entry;
        bool own_entry;
        int r, g, b;
    };
    // Each row adds one more source than the row before, so the colour names the table that won:
    // set_background, then the application's table, then the default.
    row const rows[] = {
        {"only the default table", false, false, 255, 0, 255},
        {"the application's table before the default", true, false, 0, 255, 0},
        {"set_background before both", true, true, 0, 0, 255},
    };
    for (row const& r : rows) {
        // The table is shared by all widgets, so an entry from the previous row has to go before
        // this row decides on its own.
        theme::plugin_map = saved;
        if (r.application_entry)
            theme::plugin_map["default_back_color"] = {{}, vec4{0, 1, 0, 1}};
        GenericPanel panel;
        if (r.own_entry)
            panel.set_background({0, 0, 1, 1});
        panel.create(w.get_root_widget(), {10, 10, 60, 40});

        painted_window const shot(w);
        EXPECT_TRUE(same_colour(shot.at(10, 10), r.r, r.g, r.b))
            << r.why << ": " << describe(shot.at(10, 10));
        // The panel covers x 10 to 69 and y 10 to 49. (69, 49) is its last pixel and (70, 50) the
        // first one diagonally outside.
        EXPECT_TRUE(same_colour(shot.at(69, 49), r.r, r.g, r.b)) << r.why << ": far corner";
        EXPECT_TRUE(dark(shot.at(70, 50))) << r.why << ": nothing outside";
    }
}

TEST_F(PanelPaint, ChildrenArePaintedOverThePanelInsideTheirOwnRectangles) {
    GenericPanel outer, inner;
    outer.set_background({1, 0, 0, 1});
    inner.set_background({0, 0, 1, 1});
    outer.create(w.get_root_widget(), {10, 10, 100, 60});
    // The child's rectangle is relative to `outer`, so on the window it starts at (30, 30) and
    // covers up to (59, 39). The samples sit just before and just after each of those corners.
    inner.create(outer, {20, 20, 30, 10});

    painted_window const shot(w);
    EXPECT_TRUE(same_colour(shot.at(29, 29), 255, 0, 0)) << describe(shot.at(29, 29));
    EXPECT_TRUE(same_colour(shot.at(30, 30), 0, 0, 255)) << describe(shot.at(30, 30));
    EXPECT_TRUE(same_colour(shot.at(59, 39), 0, 0, 255));
    EXPECT_TRUE(same_colour(shot.at(60, 40), 255, 0, 0)) << "the child ends at its rectangle";
}

} // namespace
