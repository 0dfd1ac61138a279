// What the installer's button paints in each state, as the headless drawer records it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "installer/installer_button.h"
#include "lxsdk/ui/event_manager.h"
#include "lxsdk/ui/window.h"
#include "tests/support/headless/recorded_paint.h"

using lxsdk::math::ivec4;
using lxsdk::math::vec4;
using lxsdk::ui::drawn_operation;
using lxsdk::ui::event_manager;
using lxsdk::ui::event_type;

namespace {

constexpr vec4 normal_border{0.4f, 0.4f, 0.4f, 1.0f};
constexpr vec4 hover_border{0.6f, 0.6f, 0.6f, 1.0f};
constexpr vec4 usable_fill{0.212f, 0.212f, 0.212f, 1.0f};
constexpr vec4 disabled_fill{0.157f, 0.157f, 0.157f, 1.0f};
constexpr vec4 usable_text{0.831f, 0.831f, 0.831f, 1.0f};
constexpr vec4 disabled_text{0.831f, 0.831f, 0.831f, 0.5f};

// An 85 x 30 button inside a panel, as the wizard's bar holds them.
class InstallerButtonDraw : public ::testing::Test {
protected:
    // Parents are created before their children. The button sits at 200, 10 in the bar, yet the
    // tests expect its rectangles at 0, 0: the recorded coordinates are the button's own.
    InstallerButtonDraw() {
        w.create("wizard", {0, 0, 500, 360}, 0);
        bar.create(w.get_root_widget(), {0, 310, 500, 50});
        button.create(bar, {200, 10, 85, 30});
    }

    std::vector<drawn_operation> painted() { return recorded_paint(button); }

    // Goes straight to the button, so no cursor position has to lie over it.
    void fire(event_type type) { event_manager::instance().fire_event(&button, type, 0); }

    // Members are destroyed in reverse order: the button first, then the bar, then the window, so
    // no parent goes before its child.
    lxsdk::ui::window w;
    lxsdk::ui::widget bar;
    InstallerButton button;
};

TEST_F(InstallerButtonDraw, FillBorderAndCaptionFollowTheState) {
    enum class state { rest, hovered, left_again, disabled, disabled_while_hovered, bar_disabled };
    struct row {
        char const* why;
        state given;
        vec4 fill;
        vec4 border;
        vec4 text;
    };
    row const rows[] = {
        {"at rest", state::rest, usable_fill, normal_border, usable_text},
        {"under the mouse: a lighter border", state::hovered, usable_fill, hover_border,
         usable_text},
        {"the mouse gone again", state::left_again, usable_fill, normal_border, usable_text},
        {"disabled", state::disabled, disabled_fill, normal_border, disabled_text},
        {"disabled under the mouse: the hover border goes", state::disabled_while_hovered,
         disabled_fill, normal_border, disabled_text},
        {"inside a disabled bar", state::bar_disabled, disabled_fill, normal_border, disabled_text},
    };
    for (row const& r : rows) {
        // One button serves all rows, so each starts by undoing the last. The hovered row, for
        // example, ends without a mouse_leave, and its lighter border must not count for the next
        // row.
        button.border_color = normal_border;
        button.enable(true);
        bar.enable(true);
        button.set_text("Next >");
        switch (r.given) {
        case state::rest:
            break;
        case state::hovered:
            fire(event_type::mouse_enter);
            break;
        case state::left_again:
            fire(event_type::mouse_enter);
            fire(event_type::mouse_leave);
            break;
        case state::disabled:
            button.enable(false);
            break;
        // The order matters: the mouse is already over the button when it is disabled, and no
        // mouse_leave follows, so the normal border has to come back without one.
        case state::disabled_while_hovered:
            fire(event_type::mouse_enter);
            button.enable(false);
            break;
        case state::bar_disabled:
            // The button's own enable(true) from the start of the row stands; the disabled look
            // has to come from its parent.
            bar.enable(false);
            break;
        }

        std::vector<drawn_operation> const drawn = painted();
        // The indexing below needs this size. A failure ends the whole test, so later rows do not
        // run, and the message names the row.
        ASSERT_EQ(drawn.size(), 3u) << r.why;
        EXPECT_EQ(drawn[0].what, drawn_operation::kind::rect) << r.why;
        EXPECT_EQ(drawn[0].rect, (ivec4{0, 0, 85, 30})) << r.why;
        EXPECT_EQ(drawn[0].color, r.fill) << r.why;
        EXPECT_EQ(drawn[1].what, drawn_operation::kind::rect_border) << r.why;
        EXPECT_EQ(drawn[1].rect, (ivec4{0, 0, 85, 30})) << r.why;
        EXPECT_EQ(drawn[1].color, r.border) << r.why;
        drawn_operation const& caption = drawn[2];
        EXPECT_EQ(caption.text, "Next >") << r.why;
        // The caption gets the full button rectangle; its place in the middle comes from the two
        // center alignments checked below.
        EXPECT_EQ(caption.rect, (ivec4{0, 0, 85, 30})) << r.why;
        EXPECT_EQ(caption.color, r.text) << r.why;
        EXPECT_EQ(caption.font_family, "Tahoma") << r.why;
        EXPECT_EQ(caption.font_size, 11.0f) << r.why;
        EXPECT_EQ(caption.weight, lxsdk::ui::font_weight::normal) << r.why;
        EXPECT_EQ(caption.style, lxsdk::ui::font_style::normal) << r.why;
        EXPECT_EQ(caption.align, lxsdk::ui::text_align::center) << r.why;
        EXPECT_EQ(caption.valign, lxsdk::ui::text_valign::center) << r.why;
    }
}

TEST_F(InstallerButtonDraw, EnabledAgainAfterADisabledPaintShowsTheNormalBorder) {
    fire(event_type::mouse_enter);
    button.enable(false);
    // The result is dropped on purpose: what matters is that a paint happens while the button is
    // disabled, before it is enabled again.
    painted();
    button.enable(true);
    std::vector<drawn_operation> const drawn = painted();
    // No caption is set here, so two operations are enough: the fill at 0 and the border at 1.
    ASSERT_GE(drawn.size(), 2u);
    // This test never assigns border_color, so the normal border must come from the button itself,
    // though no mouse_leave was fired.
    EXPECT_EQ(drawn[1].color, normal_border);
}

TEST_F(InstallerButtonDraw, AnEmptyCaptionPaintsOnlyTheFillAndTheBorder) {
    // Each test gets a new fixture and this one sets no text, so the caption is still the one the
    // button was created with.
    std::vector<drawn_operation> const drawn = painted();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].what, drawn_operation::kind::rect);
    EXPECT_EQ(drawn[1].what, drawn_operation::kind::rect_border);
}

} // namespace
