// The plug-in's drop-down as the headless drawer records it: fill and text in the scheme's
// colours at rest and under the pointer. Its arrow is a real bitmap, drawn in the Windows
// tests (headless bitmaps never load).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lxsdk/ui/event_manager.h"
#include "lxsdk/ui/window.h"
#include "plugin/controls/color_scheme.h"
#include "plugin/controls/effects_drop_down.h"
#include "tests/plugin/controls/headless/drawn_calls.h"

using lxsdk::ui::event_manager;
using lxsdk::ui::event_type;

namespace {

using calls = std::vector<std::string>;

struct marked_scheme : ColorScheme {
    marked_scheme() {
        button_back = {1, 0, 0, 1};
        button_back_hover = {0, 1, 0, 1};
        button_text = {0, 0, 1, 1};
        button_text_hover = {1, 1, 0, 1};
    }
};

// A box of 150 x 25: its arrow area is 30 wide, so the text gets 150 - 2 x 5 - 30.
TEST(EffectsDropDownDraw, ColoursFollowThePointerAndOnlyASelectionShowsText) {
    struct row {
        char const* why;
        bool with_items;
        bool hovered;
        calls expected;
    };
    row const rows[] = {
        {"at rest",
         true,
         false,
         {"rect 0 0 150 25 (1 0 0 1)", "text \"five\" 5 1 110 23 (0 0 1 1)"}},
        {"under the pointer",
         true,
         true,
         {"rect 0 0 150 25 (0 1 0 1)", "text \"five\" 5 1 110 23 (1 1 0 1)"}},
        {"nothing selected: no text", false, false, {"rect 0 0 150 25 (1 0 0 1)"}},
    };
    marked_scheme const scheme;
    for (row const& r : rows) {
        lxsdk::ui::window w;
        w.create("drop-down", {0, 0, 300, 100}, 0);
        EffectsDropDown box;
        box.create(w.get_root_widget(), {10, 10, 150, 25});
        box.set_color_scheme(scheme);
        int bound = 5;
        box.set_pointer(&bound);
        if (r.with_items) {
            box.add_item(0, "zero");
            box.add_item(5, "five");
        }
        if (r.hovered)
            event_manager::instance().fire_event(&box, event_type::mouse_enter, 0);

        EXPECT_EQ(drawn_calls(box), r.expected) << r.why;
    }
}

} // namespace
