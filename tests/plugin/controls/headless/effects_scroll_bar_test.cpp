// The plug-in's scroll bar as the headless drawer records it: the background, the thumb and
// its three grip lines, in the scheme's colours.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lxsdk/ui/widget.h"
#include "lxsdk/ui/window.h"
#include "plugin/controls/color_scheme.h"
#include "plugin/controls/effects_scroll_bar.h"
#include "tests/plugin/controls/headless/drawn_calls.h"

using lxsdk::math::ivec4;
using lxsdk::ui::scroll_type;

namespace {

using calls = std::vector<std::string>;

// Colours no scheme has, one per use, so the record tells which member drew what.
struct marked_scheme : ColorScheme {
    marked_scheme() {
        scroll_thumb = {1, 0, 0, 1};
        scroll_grip = {0, 1, 0, 1};
        list_body = {0, 0, 1, 1};
    }
};

// A viewport of 100 x 100 and content 151 long scrolled by 20: the thumb is 49 long (odd, so
// the middle is rounded down) and starts 20 into the bar.
TEST(EffectsScrollBarDraw, TheThumbCarriesThreeGripLinesAcrossItsMiddle) {
    struct row {
        char const* why;
        scroll_type type;
        ivec4 bar;
        ivec4 content;
        calls expected;
    };
    row const rows[] = {
        {"vertical: horizontal lines around y = 20 + 49 / 2",
         scroll_type::vertical,
         {100, 0, 12, 100},
         {0, 0, 100, 151},
         {"rect 0 0 12 100 (0 0 1 1)", "rect 0 20 12 49 (1 0 0 1)", "line 4 41 8 41 (0 1 0 1)",
          "line 4 44 8 44 (0 1 0 1)", "line 4 47 8 47 (0 1 0 1)"}},
        {"horizontal: vertical lines around x = 20 + 49 / 2",
         scroll_type::horizontal,
         {0, 100, 100, 12},
         {0, 0, 151, 100},
         {"rect 0 0 100 12 (0 0 1 1)", "rect 20 0 49 12 (1 0 0 1)", "line 41 4 41 8 (0 1 0 1)",
          "line 44 4 44 8 (0 1 0 1)", "line 47 4 47 8 (0 1 0 1)"}},
    };
    for (row const& r : rows) {
        lxsdk::ui::window w;
        w.create("bars", {0, 0, 200, 200}, 0);
        lxsdk::ui::widget viewport, content;
        viewport.create(w.get_root_widget(), {0, 0, 100, 100});
        content.create(viewport, r.content);
        EffectsScrollBar bar(r.type);
        bar.create(w.get_root_widget(), r.bar);
        bar.set_scroll_panel(&content);
        bar.set_value(20, true);
        bar.set_color_scheme(marked_scheme{});

        EXPECT_EQ(drawn_calls(bar), r.expected) << r.why;
    }
}

TEST(EffectsScrollBarDraw, WithoutASchemeThumbAndGripAreInvisible) {
    lxsdk::ui::window w;
    w.create("bars", {0, 0, 200, 200}, 0);
    EffectsScrollBar bar;
    bar.create(w.get_root_widget(), {0, 0, 12, 100});
    bar.set_background({0, 0, 1, 1});

    EXPECT_EQ(drawn_calls(bar), (calls{"rect 0 0 12 100 (0 0 1 1)", "rect 0 0 12 100 (0 0 0 0)",
                                       "line 4 47 8 47 (0 0 0 0)", "line 4 50 8 50 (0 0 0 0)",
                                       "line 4 53 8 53 (0 0 0 0)"}))
        << "no arrow buttons either: the track is the whole bar";
}

} // namespace
