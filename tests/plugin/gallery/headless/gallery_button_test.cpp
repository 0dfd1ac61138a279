// The gallery button's picture as the headless drawer records it: the caption and the badge
// centred as one group, coloured by the button's state. Headless text advances half the font
// size per character and measures one unit more, so at size 10 "Delete" is 31 wide and "(5)"
// 16; headless bitmaps never load, so no icon takes part here (see the Windows test).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lxsdk/ui/event_manager.h"
#include "lxsdk/ui/window.h"
#include "plugin/gallery/gallery_button.h"
#include "tests/plugin/controls/headless/drawn_calls.h"

using lxsdk::math::vec4;
using lxsdk::ui::event_manager;
using lxsdk::ui::event_type;
using lxsdk::ui::focus_cause;

namespace {

using calls = std::vector<std::string>;

// The group is the caption, the badge if there is one, and 9 units; half of what remains is its
// left edge, and the caption starts 5 further in. For "(99+)", which is 5 * 5 + 1 = 26 wide, that
// is (90 - 31 - 26 - 9) / 2 = 12, so the caption is at 17 and the badge at 12 + 31 + 9 = 52. The
// text rectangles are moved but keep the full 90 x 18, and positions are relative to the button,
// which itself stands at 10, 10.
TEST(GalleryButtonDraw, CaptionAndBadgeAreCentredAsOneGroupInTheStatesColours) {
    enum class state { rest, hovered, pressed, toggled, focused };
    struct row {
        char const* why;
        std::string badge;
        state s;
        calls expected;
    };
    row const rows[] = {
        {"(90 - 31 - 16 - 9) / 2 = 17: caption at 22, badge at 17 + 31 + 9",
         "(5)",
         state::rest,
         {"rect 0 0 90 18 (0 0 0 1)", "text \"Delete\" 22 0 90 18 (1 0 0 1)",
          "text \"(5)\" 57 0 90 18 (1 0 0 0.5)"}},
        {"no badge: (90 - 31 - 9) / 2 = 25",
         "",
         state::rest,
         {"rect 0 0 90 18 (0 0 0 1)", "text \"Delete\" 30 0 90 18 (1 0 0 1)"}},
        {"hovered: its face, a border, its caption colour; the badge (26 wide) keeps the plain "
         "colour",
         "(99+)",
         state::hovered,
         {"rect 0 0 90 18 (0 0.5 0 1)", "border 0 0 90 18 (1 1 1 1)",
          "text \"Delete\" 17 0 90 18 (0 1 0 1)", "text \"(99+)\" 52 0 90 18 (1 0 0 0.5)"}},
        {"pressed over hovered: the pressed caption colour",
         "(2)",
         state::pressed,
         {"rect 0 0 90 18 (0 0.5 0 1)", "border 0 0 90 18 (1 1 1 1)",
          "text \"Delete\" 22 0 90 18 (0 0 1 1)", "text \"(2)\" 57 0 90 18 (1 0 0 0.5)"}},
        {"toggled on: the toggle face",
         "",
         state::toggled,
         {"rect 0 0 90 18 (0.5 0 0 1)", "text \"Delete\" 30 0 90 18 (1 0 0 1)"}},
        {"the keyboard focus: a border in the focus colour",
         "",
         state::focused,
         {"rect 0 0 90 18 (0 0 0 1)", "border 0 0 90 18 (1 1 0 1)",
          "text \"Delete\" 30 0 90 18 (1 0 0 1)"}},
    };
    // Every row builds its own window and button, so no hover, press or toggle carries over from
    // the row before.
    for (row const& r : rows) {
        lxsdk::ui::window w;
        w.create("buttons", {0, 0, 200, 100}, 0);
        // Only the toggled row passes true here; the mouse_up sent further down then switches it
        // on.
        GalleryButton button(r.s == state::toggled);
        button.create(w.get_root_widget(), {10, 10, 90, 18});
        button.set_text("Delete");
        button.badge = r.badge;
        // The styles go into this button's own theme. Each state has a colour of its own, so
        // picking the wrong one shows in the recorded calls. The badge takes button_font_color at
        // half its alpha, 0.5 instead of 1, in every state shown.
        lxsdk::ui::theme& look = button.theme;
        look.set_theme_style("button_font_size", 10.0f);
        look.set_theme_style("button_color_normal", vec4{0, 0, 0, 1});
        look.set_theme_style("button_color_hover", vec4{0, 0.5f, 0, 1});
        look.set_theme_style("button_color_toggle", vec4{0.5f, 0, 0, 1});
        look.set_theme_style("button_border_color_hover", vec4{1, 1, 1, 1});
        look.set_theme_style("button_border_color_focus", vec4{1, 1, 0, 1});
        look.set_theme_style("button_font_color", vec4{1, 0, 0, 1});
        look.set_theme_style("button_font_color_hover", vec4{0, 1, 0, 1});
        look.set_theme_style("button_font_color_pressed", vec4{0, 0, 1, 1});
        if (r.s == state::toggled)
            event_manager::instance().fire_event(&button, event_type::mouse_up, 0);
        // A pressed button is hovered first, as with a real pointer. Its row therefore expects the
        // hover face and border, with only the caption colour changed by the press.
        if (r.s == state::hovered || r.s == state::pressed)
            event_manager::instance().fire_event(&button, event_type::mouse_enter, 0);
        // No mouse_up follows, so the button is still held down when it is drawn.
        if (r.s == state::pressed)
            event_manager::instance().fire_event(&button, event_type::mouse_down, 0);
        if (r.s == state::focused)
            w.set_focus(&button, focus_cause::program);

        // Drawn only after all events of the row, and compared as a whole list: an extra call or
        // another order fails as well.
        EXPECT_EQ(drawn_calls(button), r.expected) << r.why;
    }
}

} // namespace
