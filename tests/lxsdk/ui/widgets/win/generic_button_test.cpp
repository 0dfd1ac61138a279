// The button in a real window: clicks and keys arrive as messages, looks are read back from
// an offscreen paint.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "lxsdk/ui/widget.h"
#include "lxsdk/ui/widgets/generic_button.h"
#include "tests/lxsdk/ui/widgets/win/frame_strip.h"
#include "tests/lxsdk/ui/widgets/win/paint_probe.h"
#include "tests/support/win/shown_window.h"

using lxsdk::math::ivec4;
using lxsdk::math::vec4;
using lxsdk::ui::event_type;
using lxsdk::ui::focus_cause;
using lxsdk::ui::GenericButton;

namespace {

// A button of 80×30 at (10, 10) on the root, another widget to move the focus to, and a
// recorder of the button's actions.
class ButtonTest : public ShownWindow {
protected:
    // The base window has to exist first, since both widgets attach to its root. `other` spans x
    // 200 to 249 and y 10 to 39, clear of the button, so a point in one is never in the other.
    void SetUp() override {
        ShownWindow::SetUp();
        other.create(w.get_root_widget(), {200, 10, 50, 30});
    }

    // Assigning a new button destroys the one from the previous call, so a loop over rows starts
    // each row with fresh state and theme. The recorder has to listen again each time because the
    // new button is a different object.
    void make(bool toggle) {
        button = std::make_unique<GenericButton>(toggle);
        button->create(w.get_root_widget(), {10, 10, 80, 30});
        events.listen(*button, "button", {event_type::action});
    }

    lxsdk::ui::widget other;
    std::unique_ptr<GenericButton> button;
};

TEST_F(ButtonTest, ClicksAndEnterFireTheActionWithTheToggleState) {
    // The number of `values` is also the number of presses made; each value is what the action
    // carries if the button starts untoggled.
    struct row {
        char const* why;
        bool toggle;
        bool by_key;
        std::vector<std::uint64_t> values;
    };
    row const rows[] = {
        {"push button, clicked", false, false, {0, 0, 0}},
        {"push button, Enter", false, true, {0, 0, 0}},
        {"toggle button, clicked", true, false, {1, 0, 1}},
        {"toggle button, Enter", true, true, {1, 0, 1}},
    };
    for (row const& r : rows) {
        make(r.toggle);
        // This first click only gives the button the focus, which the Enter rows need for their
        // key messages. Its own action is thrown away with `take()`, so the log compared below
        // holds just the presses of the loop.
        cursor_at(20, 20);
        send(WM_LBUTTONDOWN);
        send(WM_LBUTTONUP);
        events.take();
        ASSERT_TRUE(button->has_focus()) << r.why << ": a click focuses the button";
        // Read before the loop, because each further press of a toggle button flips `state` again.
        bool const first_state = button->state;
        for (std::size_t i = 0; i < r.values.size(); ++i) {
            if (r.by_key)
                send(WM_KEYDOWN, VK_RETURN);
            else
                click_at(20, 20);
        }
        // A toggle row lists 1, 0, 1. When the focusing click has left `state` true, the next
        // press turns it off, so the expected values become 0, 1, 0. Push buttons keep 0, 0, 0.
        event_recorder::log_type expected;
        // The focusing click already flipped a toggle button once.
        for (std::uint64_t v : r.values)
            expected.push_back(
                entry("button", event_type::action, r.toggle && first_state ? 1 - v : v));
        // The whole log is compared, so a missing, doubled or reordered action fails as well as a
        // wrong value.
        EXPECT_EQ(events.take(), expected) << r.why;
        EXPECT_FALSE(button->pressed) << r.why;
    }
}

// Any mouse button sets `pressed`, but the action belongs to the left release and to Enter. The
// test follows one right press and one middle press to the two events that cancel them.
TEST_F(ButtonTest, OtherKeysAndButtonsFireNothingAndARightPressStaysUntilLeaveOrFocusChange) {
    make(false);
    cursor_at(20, 20);
    send(WM_KEYDOWN, VK_SPACE);
    send(WM_RBUTTONDOWN);
    send(WM_RBUTTONUP);
    EXPECT_TRUE(events.take().empty());
    EXPECT_TRUE(button->pressed) << "only the left release clears the press";
    EXPECT_TRUE(button->hovered);

    // The point (150, 100) is outside the button, which ends at x 90 and y 40, and outside `other`
    // too, so only the leaving is tested.
    cursor_at(150, 100);
    EXPECT_FALSE(button->pressed) << "leaving cancels the press";
    EXPECT_FALSE(button->hovered);

    cursor_at(20, 20);
    // The cursor stays on the button from here on, so the focus change is the one thing that can
    // clear this press.
    send(WM_MBUTTONDOWN);
    EXPECT_TRUE(button->pressed);
    w.set_focus(&other, focus_cause::program);
    EXPECT_FALSE(button->pressed) << "a focus change cancels the press";
    EXPECT_TRUE(events.take().empty());
}

// The press at (210, 20) lands on `other` and the release at (20, 20) on the button. The button
// acts on the release alone and does not ask where the press began; the value is 0 because a push
// button has no toggle state.
TEST_F(ButtonTest, AReleaseFromAPressElsewhereStillFiresTheAction) {
    make(false);
    cursor_at(210, 20);
    send(WM_LBUTTONDOWN);
    cursor_at(20, 20);
    send(WM_LBUTTONUP);
    EXPECT_EQ(events.take(), (event_recorder::log_type{entry("button", event_type::action, 0)}));
}

// Background colours and image frames of each state, painted. The strip is four 10-unit
// bands, red, green, blue and white, cut into as many frames as the theme says.
TEST_F(ButtonTest, TheLookFollowsTheState) {
    // The strip is 10×40. As four frames each band is a frame; as two, frame 0 is red over green
    // and frame 1 blue over white; as one, all four bands show. The colour at the top of the drawn
    // part therefore tells which frame was picked.
    std::vector<std::uint8_t> const png =
        frame_strip(10, 10, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF});
    // The four flags are written into the button as they stand; `background` and `image` are the
    // colours expected at the two sampled points.
    struct row {
        char const* why;
        std::uint32_t frames;
        bool hovered, state, disabled, pressed;
        std::uint32_t background, image;
    };
    // These match the theme colours set in the loop, where each channel is the same byte divided
    // by 255.
    constexpr std::uint32_t normal = 0x101010, hover = 0x202020, toggled = 0x303030;
    // With four frames the order is normal, hovered, disabled, pressed, and pressed wins over
    // disabled. The background follows its own order, in which toggled wins over hovered and
    // neither disabled nor pressed has a colour.
    row const rows[] = {
        {"normal", 4, false, false, false, false, normal, 0xFF0000},
        {"hovered", 4, true, false, false, false, hover, 0x00FF00},
        {"toggled over hovered", 4, true, true, false, false, toggled, 0x00FF00},
        {"disabled", 4, false, false, true, false, normal, 0x0000FF},
        {"disabled and pressed", 4, false, false, true, true, normal, 0xFFFFFF},
        {"one frame never switches", 1, true, true, true, true, toggled, 0xFF0000},
        {"two frames: hover switches", 2, true, false, true, true, hover, 0x0000FF},
        {"two frames: disabled alone does not", 2, false, false, true, true, normal, 0xFF0000},
    };
    for (row const& r : rows) {
        make(false);
        button->theme.set_theme_style("button_color_normal",
                                      vec4{0x10 / 255.f, 0x10 / 255.f, 0x10 / 255.f, 1});
        button->theme.set_theme_style("button_color_hover",
                                      vec4{0x20 / 255.f, 0x20 / 255.f, 0x20 / 255.f, 1});
        button->theme.set_theme_style("button_color_toggle",
                                      vec4{0x30 / 255.f, 0x30 / 255.f, 0x30 / 255.f, 1});
        button->theme.set_theme_style("button_back_image", stream_of(png, r.frames));
        // The fields are set directly, without messages, so combinations that are awkward to reach
        // by mouse can be painted. `enable` comes last and must leave `pressed` alone: the row
        // that is disabled and pressed expects the fourth frame.
        button->hovered = r.hovered;
        button->state = r.state;
        button->pressed = r.pressed;
        button->enable(!r.disabled);
        // Painting also loads and places the image, so `image_rect` is read only after this line.
        painted_window const shot(w);
        // Two units inside the button's corner, well left of the image, which starts at x 45 on
        // the root.
        EXPECT_EQ(rgb_at(shot, 12, 12), r.background) << r.why;
        // The frame height is the strip's 40 rows divided by the frame count: 10, 20 or 40.
        int const frame_h = 40 / static_cast<int>(r.frames);
        // The frame is centred: (80 - 10) / 2 = 35 across. A single frame of 40 is taller than the
        // button, so y is (30 - 40) / 2 = -5 and its first 5 rows are clipped. The sample below
        // then falls on row 12 of the root, which is row 7 of the strip and still in the red band.
        EXPECT_EQ(button->image_rect, (ivec4{35, (30 - frame_h) / 2, 10, frame_h})) << r.why;
        // The top of the frame, or of what the button's clip leaves of it.
        EXPECT_EQ(rgb_at(shot, 50, 10 + std::max(button->image_rect.y, 0) + 2), r.image) << r.why;
    }
}

// A strip of several pixels to the unit, as the popup's toolbar has, painted at the
// resolutions users run: each state's frame fills the image's place to its last row, with
// nothing of the next frame under it. The frame is 10 units square at (35, 10) in the button,
// the button at (10, 10) on the root.
TEST_F(ButtonTest, EachFrameOfAHighResolutionStripFillsItsPlaceAtEveryResolution) {
    // `scale` is the number of strip pixels to one unit, independent of `dpi`, which sets the
    // device pixels to one unit.
    struct row {
        char const* why;
        int dpi;
        float scale;
        bool hovered, disabled, pressed;
        std::uint32_t image;
    };
    row const rows[] = {
        {"96 dpi, four pixels to the unit, normal", 96, 4.0f, false, false, false, 0xFF0000},
        {"144 dpi, four pixels to the unit, normal", 144, 4.0f, false, false, false, 0xFF0000},
        {"144 dpi, four pixels to the unit, hovered", 144, 4.0f, true, false, false, 0x00FF00},
        {"144 dpi, four pixels to the unit, disabled", 144, 4.0f, false, true, false, 0x0000FF},
        {"144 dpi, four pixels to the unit, pressed", 144, 4.0f, true, false, true, 0xFFFF00},
        {"144 dpi, one pixel to the unit, normal", 144, 1.0f, false, false, false, 0xFF0000},
        {"144 dpi, one pixel to the unit, pressed", 144, 1.0f, true, false, true, 0xFFFF00},
        {"192 dpi, two pixels to the unit, hovered", 192, 2.0f, true, false, false, 0x00FF00},
    };
    for (row const& r : rows) {
        // A scale of 4 gives frames of 40×40 pixels, which still measure 10×10 units once the
        // stream carries the scale.
        int const side = static_cast<int>(10 * r.scale);
        std::vector<std::uint8_t> const png =
            frame_strip(side, side, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00});
        make(false);
        button->theme.set_theme_style("button_back_image",
                                      lxsdk::ui::image_stream{png.data(), png.size(), 4, r.scale});
        button->hovered = r.hovered;
        button->pressed = r.pressed;
        button->enable(!r.disabled);
        painted_window const shot(w, r.dpi);
        // The rectangle is in units, so it is the same at each resolution. The samples below are
        // computed from it by hand, hence the ASSERT.
        ASSERT_EQ(button->image_rect, (ivec4{35, 10, 10, 10})) << r.why;
        // Device pixels of the frame's first and last rows and columns, a pixel inside its
        // edges, where smoothing cannot reach from outside.
        auto const device = [&](int units) { return units * r.dpi / 96; };
        // At 144 dpi the frame's top, 20 units down, is device row 30 and its end, 30 units down,
        // is row 45. One row inside each edge gives 31 and 43. The same sum across gives columns
        // 68 and 80.
        int const first = device(10 + 10) + 1;
        int const last = device(10 + 10 + 10) - 2;
        int const left_x = device(10 + 35) + 1;
        int const right_x = device(10 + 35 + 10) - 2;
        // The last row matters most: a source rectangle that is slightly too tall would show the
        // next frame's colour there, and a target that is too short would show the background.
        for (int y : {first, (first + last) / 2, last})
            for (int x : {left_x, right_x})
                EXPECT_EQ(rgb_at(shot, x, y), r.image)
                    << r.why << ": at device pixel (" << x << ", " << y << ")";
    }
}

TEST_F(ButtonTest, AnImageWithoutFramesIsDrawnWholeAsOneFrame) {
    std::vector<std::uint8_t> const png = frame_strip(10, 10, {0xFF0000, 0x00FF00});
    make(false);
    // A height of 40 leaves room for the whole 20-row strip, placed at y (40 - 20) / 2 = 10.
    button->set_rect({10, 10, 80, 40});
    button->theme.set_theme_style("button_back_image", stream_of(png, 0));
    // Hovering would select the second frame if the strip were cut, so it shows that a count of 0
    // turns frame switching off.
    button->hovered = true;
    painted_window const shot(w);
    EXPECT_EQ(button->image_rect, (ivec4{35, 10, 10, 20}));
    // The image starts at row 20 of the root, so rows 22 and 38 are rows 2 and 18 of the strip,
    // one in each band.
    EXPECT_EQ(rgb_at(shot, 50, 22), 0xFF0000u);
    EXPECT_EQ(rgb_at(shot, 50, 38), 0x00FF00u) << "both halves of the strip are drawn";
}

// The theme change drops the image at once, and the next paint loads and places it again. Resizing
// or changing another key does neither.
TEST_F(ButtonTest, OnlyAChangedImageKeyReloadsAndReplacesTheImage) {
    // Both PNGs live for the whole test, as the streams are built from pointers into these
    // vectors.
    std::vector<std::uint8_t> const small = frame_strip(10, 10, {0xFF0000});
    std::vector<std::uint8_t> const tall = frame_strip(10, 10, {0x00FF00, 0x0000FF});
    make(false);
    button->theme.set_theme_style("button_back_image", stream_of(small, 1));
    { painted_window const first(w); }
    EXPECT_EQ(button->image_rect, (ivec4{35, 10, 10, 10}));

    // In a width of 120 a newly placed image would sit at (120 - 10) / 2 = 55, so a rectangle
    // still at 35 shows that nothing was recomputed.
    button->set_rect({10, 10, 120, 30});
    button->theme.set_theme_style("button_color_normal", vec4{0, 0, 0, 1});
    painted_window const resized(w);
    EXPECT_TRUE(button->image.is_loaded()) << "another key leaves the image loaded";
    EXPECT_EQ(button->image_rect, (ivec4{35, 10, 10, 10})) << "a resize does not move the image";
    EXPECT_EQ(rgb_at(resized, 50, 25), 0xFF0000u);

    button->theme.set_theme_style("button_back_image", stream_of(tall, 2));
    EXPECT_FALSE(button->image.is_loaded());
    // Two frames of 10 rows each come out of the 20-row strip, and the normal state shows the
    // first, green. The sample at x 70 is the middle of the image: 10 + 55 + 5.
    painted_window const reloaded(w);
    EXPECT_EQ(button->image_rect, (ivec4{55, 10, 10, 10})) << "placed again in the new size";
    EXPECT_EQ(rgb_at(reloaded, 70, 25), 0x00FF00u);
}

} // namespace
