// The check box in a real window: clicks arrive as messages, looks are read back from an
// offscreen paint.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "lxsdk/ui/widgets/check_box.h"
#include "tests/lxsdk/ui/widgets/border_states.h"
#include "tests/lxsdk/ui/widgets/win/frame_strip.h"
#include "tests/lxsdk/ui/widgets/win/paint_probe.h"
#include "tests/support/win/shown_window.h"

using lxsdk::math::ivec4;
using lxsdk::ui::check_box_type;
using lxsdk::ui::CheckBox;
using lxsdk::ui::event_type;
using lxsdk::ui::focus_cause;
using lxsdk::ui::image_stream;

namespace {

constexpr std::uint32_t red = 0xFF0000, green = 0x00FF00, blue = 0x0000FF, white = 0xFFFFFF;
constexpr std::uint32_t ground = 0x101010;

// A box of 200×30 at (10, 10) on the root, with no caption unless a test gives one, and a
// recorder of its value changes.
class CheckBoxWin : public ShownWindow {
protected:
    void SetUp() override {
        ShownWindow::SetUp();
        box.create(w.get_root_widget(), {10, 10, 200, 30});
        box.theme.set_theme_style("checkbox_back_color", colour_of(ground));
        events.listen(box, "box", {event_type::value_changed});
    }

    // The box's top-left corner in the window.
    int box_x() const { return 10 + box.box_rect.x; }
    int box_y() const { return 10 + box.box_rect.y; }

    CheckBox box;
    bool flag = false;
};

TEST_F(CheckBoxWin, AnUnboundBoxIgnoresClicksAndABoundOneTogglesOnEachRelease) {
    click_at(110, 25);
    EXPECT_FALSE(box.state);
    EXPECT_FALSE(box.has_focus()) << "a disabled box is not focused by a click";
    EXPECT_TRUE(events.take().empty());

    box.set_pointer(&flag);
    struct row {
        char const* why;
        UINT down, up;
    };
    row const rows[] = {
        {"left", WM_LBUTTONDOWN, WM_LBUTTONUP},
        {"right", WM_RBUTTONDOWN, WM_RBUTTONUP},
        {"middle", WM_MBUTTONDOWN, WM_MBUTTONUP},
    };
    bool expected = false;
    cursor_at(110, 25);
    for (row const& r : rows) {
        send(r.down);
        EXPECT_EQ(box.state, expected) << r.why << ": a press alone does nothing";
        send(r.up);
        expected = !expected;
        EXPECT_EQ(box.state, expected) << r.why;
        EXPECT_EQ(flag, expected) << r.why;
        EXPECT_EQ(events.take(),
                  (event_recorder::log_type{entry("box", event_type::value_changed, 0)}))
            << r.why;
    }
    EXPECT_TRUE(box.has_focus());
}

// The strip is four 10×10 bands, red, green, blue and white, cut into as many frames as the
// theme says; the probe reads the top of the drawn frame, or of what the widget's clip leaves.
TEST_F(CheckBoxWin, TheFrameFollowsTheStateAsFarAsTheStripHasFrames) {
    std::vector<std::uint8_t> const png = frame_strip(10, 10, {red, green, blue, white});
    struct row {
        char const* why;
        std::uint32_t frames;
        bool hovered, state, disabled;
        std::uint32_t expected;
    };
    row const rows[] = {
        {"two frames: empty", 2, false, false, false, red},
        {"two frames: ticked", 2, false, true, false, blue},
        {"two frames: a disabled ticked box looks empty", 2, false, true, true, red},
        {"two frames: hover has no frame", 2, true, true, false, blue},
        {"four frames: ticked", 4, false, true, false, green},
        {"four frames: hovered", 4, true, false, false, blue},
        {"four frames: hovered and ticked", 4, true, true, false, white},
        {"four frames: hovered, ticked, disabled", 4, true, true, true, blue},
        {"one frame: drawn when ticked", 1, true, true, false, red},
        {"no frames: one frame", 0, true, true, false, red},
    };
    box.set_pointer(&flag);
    for (row const& r : rows) {
        box.theme.set_theme_style("checkbox_image", stream_of(png, r.frames));
        int const frame_h = 40 / static_cast<int>(std::max(r.frames, 1u));
        ASSERT_EQ(box.frame_size, (lxsdk::math::_vec2<int>{10, frame_h})) << r.why;
        EXPECT_EQ(box.box_rect, (ivec4{95, (30 - frame_h) / 2, 10, frame_h})) << r.why;
        box.set_selected(r.state);
        box.hovered = r.hovered;
        box.enable(!r.disabled);
        painted_window const shot(w);
        EXPECT_EQ(rgb_at(shot, box_x() + 5, std::max(box_y(), 10) + 3), r.expected) << r.why;
    }
}

TEST_F(CheckBoxWin, OnlyAChangedImageKeyReplacesTheImage) {
    std::vector<std::uint8_t> const small = frame_strip(10, 10, {red, green});
    std::vector<std::uint8_t> const large = frame_strip(16, 16, {blue, white});
    box.theme.set_theme_style("checkbox_image", stream_of(small, 2));
    EXPECT_EQ(box.box_rect, (ivec4{95, 10, 10, 10}));

    box.theme.set_theme_style("checkbox_border_width", 2.0f);
    EXPECT_TRUE(box.image.is_loaded()) << "another key keeps the image";
    box.theme.set_theme_style("checkbox_image", stream_of(large, 2));
    EXPECT_EQ(box.frame_size, (lxsdk::math::_vec2<int>{16, 16}));
    EXPECT_EQ(box.box_rect, (ivec4{92, 7, 16, 16})) << "placed again for the new size";
    painted_window const shot(w);
    EXPECT_EQ(rgb_at(shot, box_x() + 8, box_y() + 8), blue);
}

TEST_F(CheckBoxWin, TheBorderShowsHoverOverFocus) {
    box.theme.set_theme_style("checkbox_border_color_normal", colour_of(border_colours.normal));
    box.theme.set_theme_style("checkbox_border_color_hover", colour_of(border_colours.hover));
    box.theme.set_theme_style("checkbox_border_color_focus", colour_of(border_colours.focus));
    lxsdk::ui::widget other;
    other.create(w.get_root_widget(), {250, 10, 20, 20});
    box.set_pointer(&flag);
    for (border_state const& r : border_states) {
        box.hovered = r.hovered;
        w.set_focus(r.focused ? static_cast<lxsdk::ui::widget*>(&box) : &other,
                    focus_cause::program);
        painted_window const shot(w);
        EXPECT_EQ(rgb_at(shot, box_x(), box_y() + box.box_rect.h / 2), r.expected) << r.why;
    }
}

TEST_F(CheckBoxWin, TheCaptionIsDimmedWhileTheBoxIsDisabled) {
    box.theme.set_theme_style("checkbox_back_color", colour_of(0));
    box.theme.set_theme_style("checkbox_font_color", lxsdk::math::vec4{1, 1, 1, 0.2f});
    box.set_text("Caption");
    box.set_type(check_box_type::box_text_left, 5);
    ivec4 const text{10 + box.text_rect.x, 10 + box.text_rect.y, box.text_rect.w, box.text_rect.h};
    ASSERT_GT(text.w, 20) << "the test font is missing";

    int const disabled = brightest_in(painted_window(w), text);
    box.set_pointer(&flag);
    int const usable = brightest_in(painted_window(w), text);
    EXPECT_GT(usable, 220) << "enabled text is opaque, whatever the theme's alpha";
    EXPECT_GT(disabled, 60);
    EXPECT_LT(disabled, 170) << "disabled text is half transparent";
}

} // namespace
