// The message popup's picture as the headless drawer records it, and its buttons' text colour
// in each state.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "lxsdk/ui/event_manager.h"
#include "lxsdk/ui/window.h"
#include "plugin/controls/color_scheme.h"
#include "plugin/controls/effects_message_popup.h"
#include "plugin/controls/effects_message_popup_button.h"
#include "tests/plugin/controls/headless/drawn_calls.h"

using lxsdk::ui::event_manager;
using lxsdk::ui::event_type;
using lxsdk::ui::focus_cause;

namespace {

using calls = std::vector<std::string>;

// Five opaque colours, no two alike, so the colour at the end of a recorded line tells which
// member it was drawn with. The cyan of popup_button_hover is in no expected line: a button
// painted as hovered while at rest would fail the comparison.
struct marked_scheme : ColorScheme {
    marked_scheme() {
        popup_back = {1, 0, 0, 1};
        prefs_border = {0, 1, 0, 1};
        popup_text = {0, 0, 1, 1};
        button_text = {1, 1, 0, 1};
        popup_button_hover = {0, 1, 1, 1};
    }
};

// The popup has no owner and is not run; its root widget is painted directly, which records the
// two buttons as well because they are its children.
TEST(EffectsMessagePopupDraw, PaintsItsOwnCopyOfTheMessageAboveTwoButtons) {
    marked_scheme const scheme;
    // Long enough to live on the heap, and gone before the popup paints.
    EffectsMessagePopup popup(nullptr, {40, 30}, &scheme, "Question",
                              std::string("Delete the three selected captures for good?"));

    // The lines are in paint order, so the fill must come first or it would cover the rest. Each
    // button's lines are in its own units: both start at 0 0 and cannot tell where the buttons
    // sit, which is why their rects are compared separately.
    EXPECT_EQ(drawn_calls(popup.get_root_widget()),
              (calls{"rect 0 0 320 90 (1 0 0 1)", "border 0 0 320 90 (0 1 0 1)",
                     "text \"Delete the three selected captures for good?\" 20 10 280 30 (0 0 1 1)",
                     "rect 0 0 40 15 (1 0 0 1)", "text \"Yes\" 0 0 40 15 (1 1 0 1)",
                     "rect 0 0 40 15 (1 0 0 1)", "text \"No\" 0 0 40 15 (1 1 0 1)"}));
    // The pair is centred: 115 + 40 + a gap of 10 + 40 ends at 205, which leaves 115 of the 320 on
    // the right as well.
    EXPECT_EQ(popup.yes_button.rect, (lxsdk::math::ivec4{115, 50, 40, 15}));
    EXPECT_EQ(popup.no_button.rect, (lxsdk::math::ivec4{165, 50, 40, 15}));
    EXPECT_EQ(popup.get_root_widget().rect, (lxsdk::math::ivec4{0, 0, 320, 90}));
}

TEST(EffectsMessagePopupDraw, AnEmptyMessageDrawsNoText) {
    marked_scheme const scheme;
    EffectsMessagePopup popup(nullptr, {40, 30}, &scheme, "Question", "");
    calls const drawn = drawn_calls(popup.get_root_widget());
    // Stops the test here if too little was drawn, since the next check indexes the third line.
    ASSERT_GE(drawn.size(), 3u);
    EXPECT_EQ(drawn[2], "rect 0 0 40 15 (1 0 0 1)") << "the buttons follow the border";
}

// The scheme comes in as a pointer and can be null; the constructor itself has to refuse it,
// before anything is painted.
TEST(EffectsMessagePopupDraw, ASchemeIsRequired) {
    EXPECT_THROW(EffectsMessagePopup(nullptr, {0, 0}, nullptr, "Question", "Sure?"),
                 std::invalid_argument);
}

// Each later state wins: pressed over hovered, the keyboard focus over both.
TEST(EffectsMessagePopupButtonDraw, TheTextColourFollowsTheButtonsState) {
    enum class state { rest, hovered, pressed, focused, focused_and_pressed };
    struct row {
        state s;
        char const* expected;
    };
    row const rows[] = {
        {state::rest, "text \"Yes\" 0 0 40 15 (1 0 0 1)"},
        {state::hovered, "text \"Yes\" 0 0 40 15 (0 1 0 1)"},
        {state::pressed, "text \"Yes\" 0 0 40 15 (0 0 1 1)"},
        {state::focused, "text \"Yes\" 0 0 40 15 (1 1 0 1)"},
        {state::focused_and_pressed, "text \"Yes\" 0 0 40 15 (1 1 0 1)"},
    };
    for (row const& r : rows) {
        lxsdk::ui::window w;
        w.create("button", {0, 0, 100, 100}, 0);
        EffectsMessagePopupButton button;
        button.create(w.get_root_widget(), {10, 10, 40, 15});
        button.set_text("Yes");
        // The same black fill is expected in every state, so only the text colour differs between
        // the rows.
        button.theme.set_theme_style("button_color_normal", lxsdk::math::vec4{0, 0, 0, 1});
        button.theme.set_theme_style("button_font_color", lxsdk::math::vec4{1, 0, 0, 1});
        button.theme.set_theme_style("button_font_color_hover", lxsdk::math::vec4{0, 1, 0, 1});
        button.theme.set_theme_style("button_font_color_pressed", lxsdk::math::vec4{0, 0, 1, 1});
        button.theme.set_theme_style("button_font_color_focus", lxsdk::math::vec4{1, 1, 0, 1});
        if (r.s == state::focused || r.s == state::focused_and_pressed)
            w.set_focus(&button, focus_cause::program);
        // The pressed states get mouse_enter too, so pressed is tested on top of hovered. In the
        // last row focus, hover and press all hold, and the focus colour (1 1 0 1) must win.
        if (r.s != state::rest && r.s != state::focused)
            event_manager::instance().fire_event(&button, event_type::mouse_enter, 0);
        if (r.s == state::pressed || r.s == state::focused_and_pressed)
            event_manager::instance().fire_event(&button, event_type::mouse_down, 0);

        EXPECT_EQ(drawn_calls(button), (calls{"rect 0 0 40 15 (0 0 0 1)", r.expected}))
            << static_cast<int>(r.s);
    }
}

} // namespace
