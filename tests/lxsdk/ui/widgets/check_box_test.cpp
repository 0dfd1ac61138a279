// The check box's layout and frame arithmetic, and its behaviour in a window that is never
// shown: keys reach it through the window's routing, mouse releases are fired on it directly
// (where the cursor is depends on the platform).

#include <gtest/gtest.h>

#include <cstdint>

#include "lxsdk/ui/event_manager.h"
#include "lxsdk/ui/widgets/check_box.h"
#include "lxsdk/ui/window.h"
#include "tests/support/event_recorder.h"

using lxsdk::math::ivec4;
using lxsdk::ui::check_box_frame;
using lxsdk::ui::check_box_type;
using lxsdk::ui::CheckBox;
using lxsdk::ui::event_manager;
using lxsdk::ui::event_type;
using lxsdk::ui::focus_cause;
using lxsdk::ui::layout_check_box;

namespace {

// Key codes are Windows virtual-key numbers, VK_SPACE here and VK_RETURN below.
constexpr std::uint64_t space = 32;
constexpr std::uint64_t enter = 13;

// Box, gap and caption are placed as one block of 13 + 5 + 50 = 68. Centred in 200 it starts at
// (200 - 68) / 2 = 66, and the caption follows at 66 + 13 + 5 = 84. In a width of 51 the start is
// -17 / 2, which integer division makes -8; a right shift would give -9. Each part is centred
// vertically by itself: (30 - 13) / 2 and (30 - 14) / 2 are both 8.
TEST(CheckBoxLayout, EachTypePlacesBoxAndCaption) {
    // A 200×30 widget, a 13×13 box, a 50×14 caption and a gap of 5 unless a row says otherwise.
    struct row {
        char const* why;
        check_box_type type;
        int width, height;
        int text_w, spacing;
        int box_x, box_y, text_x, text_y;
    };
    row const rows[] = {
        {"box, then caption, from the left", check_box_type::box_text_left, 200, 30, 50, 5, 0, 8,
         18, 8},
        {"box, then caption, at the right", check_box_type::box_text_right, 200, 30, 50, 5, 132, 8,
         150, 8},
        {"the pair centred", check_box_type::box_text_center, 200, 30, 50, 5, 66, 8, 84, 8},
        {"box left, caption right", check_box_type::box_left_text_right, 200, 30, 50, 5, 0, 8, 150,
         8},
        {"caption, then box, from the left", check_box_type::text_box_left, 200, 30, 50, 5, 55, 8,
         0, 8},
        {"caption, then box, at the right", check_box_type::text_box_right, 200, 30, 50, 5, 187, 8,
         132, 8},
        {"caption and box centred", check_box_type::text_box_center, 200, 30, 50, 5, 121, 8, 66, 8},
        {"caption left, box right", check_box_type::text_left_box_right, 200, 30, 50, 5, 187, 8, 0,
         8},
        {"an empty caption leaves no gap", check_box_type::text_box_left, 200, 30, 0, 0, 0, 8, 0,
         15},
        {"centring a pair wider than the widget halves towards zero",
         check_box_type::box_text_center, 51, 30, 50, 5, -8, 8, 10, 8},
        {"the same for caption first", check_box_type::text_box_center, 51, 30, 50, 5, 47, 8, -8,
         8},
        {"odd heights truncate, a short widget towards zero", check_box_type::box_text_left, 200,
         10, 50, 5, 0, -1, 18, -2},
        {"a value outside the list lays out as the first", static_cast<check_box_type>(9), 200, 30,
         50, 5, 0, 8, 18, 8},
    };
    for (row const& r : rows) {
        // An empty caption has no height either, so its row expects y at 30 / 2 = 15. That row
        // also passes a gap of 0; how the widget comes to drop its gap is tested further down.
        int const text_h = r.text_w == 0 ? 0 : 14;
        auto const placed =
            layout_check_box(r.type, {r.width, r.height}, {13, 13}, {r.text_w, text_h}, r.spacing);
        EXPECT_EQ(placed.box, (ivec4{r.box_x, r.box_y, 13, 13})) << r.why;
        EXPECT_EQ(placed.text, (ivec4{r.text_x, r.text_y, r.text_w, text_h})) << r.why;
    }
}

// The tick adds 1, but only in a usable box, and hover adds 2, but only in a strip of at least
// four frames. Hovered and ticked is thus frame 3 of four, yet frame 1 of three. With one frame or
// none the answer is 0, which keeps the index inside the strip.
TEST(CheckBoxFrame, TheFrameFollowsHoverAndUsableStateAsFarAsTheStripHasFrames) {
    struct row {
        char const* why;
        bool hovered, state, usable;
        std::uint32_t frames;
        std::uint32_t expected;
    };
    row const rows[] = {
        {"two frames: empty", false, false, true, 2, 0},
        {"two frames: ticked", false, true, true, 2, 1},
        {"two frames: hover has no frame of its own", true, true, true, 2, 1},
        {"a disabled ticked box shows the empty frame", false, true, false, 2, 0},
        {"four frames: hovered empty", true, false, true, 4, 2},
        {"four frames: hovered ticked", true, true, true, 4, 3},
        {"four frames: disabled and hovered", true, true, false, 4, 2},
        {"three frames: no hover frames", true, true, true, 3, 1},
        {"one frame is drawn whatever the state", true, true, true, 1, 0},
        {"one frame, empty", false, false, false, 1, 0},
        {"no frames counts as one", true, true, true, 0, 0},
    };
    for (row const& r : rows)
        EXPECT_EQ(check_box_frame(r.hovered, r.state, r.usable, r.frames), r.expected) << r.why;
}

// A window that is created but never shown, with a recorder of the box's value changes.
class CheckBoxTest : public ::testing::Test {
protected:
    void SetUp() override { w.create("check box", {0, 0, 300, 200}, 0); }

    // Kept out of SetUp so that a test can configure or bind the box before create(). The recorder
    // joins afterwards, so nothing fired during create() is logged.
    void make() {
        box.create(w.get_root_widget(), {10, 10, 200, 30});
        events.listen(box, "box", {event_type::value_changed});
    }

    // The window hands keys to the widget that has the focus, so a test must call set_focus before
    // using this.
    void key(event_type type, std::uint64_t code) { w.process_event(type, code); }

    // Declared before the box, so the box is destroyed while its window still exists.
    lxsdk::ui::window w;
    CheckBox box;
    event_recorder events;
    event_recorder::log_type const one_change{entry("box", event_type::value_changed, 0)};
};

TEST_F(CheckBoxTest, SettingUpBeforeCreateWaitsForTheWindowToMeasure) {
    EXPECT_EQ(box.name, "CheckBox");
    EXPECT_TRUE(box.focusable);
    box.set_text("Caption");
    // create() will replace this type but keep the gap of 9, which is why a later check finds the
    // 9 in a centred layout.
    box.set_type(check_box_type::text_box_left, 9);
    EXPECT_EQ(box.text_rect, ivec4{}) << "nothing to measure with before create";
    EXPECT_EQ(box.type, check_box_type::text_box_left);

    make();
    EXPECT_EQ(box.type, check_box_type::box_text_center) << "create centres the pair";
    // Only a lower bound, since the exact width depends on the font.
    EXPECT_GT(box.text_rect.w, 1) << "create measured the caption";
    EXPECT_EQ(box.text_rect.x, box.box_rect.x + box.frame_size.x + 9)
        << "with the gap chosen before create";
    EXPECT_FALSE(box.enabled) << "unbound, the box starts disabled";
}

TEST_F(CheckBoxTest, SpaceTogglesOnReleaseOnlyOnceBoundAndHeldSpaceTogglesOnce) {
    make();
    w.set_focus(&box, focus_cause::program);
    key(event_type::key_up, space);
    EXPECT_FALSE(box.state) << "a disabled box ignores Space";
    EXPECT_TRUE(events.take().empty());

    // Starts as true while the box is unticked, so the state check below can only pass if binding
    // copies the flag into the box.
    bool flag = true;
    box.set_pointer(&flag);
    EXPECT_TRUE(box.enabled);
    EXPECT_TRUE(box.state) << "binding shows the bound flag";
    EXPECT_TRUE(events.take().empty()) << "binding is not a change";

    // Stands for the repeated key_down events of a held key, which end in a single key_up.
    // Toggling on the press would flip the box with each repeat.
    for (int repeat = 0; repeat < 3; ++repeat)
        key(event_type::key_down, space);
    EXPECT_TRUE(box.state) << "presses, repeated or not, do nothing";
    key(event_type::key_up, space);
    EXPECT_FALSE(box.state);
    EXPECT_FALSE(flag) << "the toggle writes the bound flag";
    EXPECT_EQ(events.take(), one_change);

    key(event_type::key_up, enter);
    EXPECT_FALSE(box.state) << "only Space toggles";
    EXPECT_TRUE(events.take().empty());
}

TEST_F(CheckBoxTest, EveryMouseButtonTogglesOnReleaseAndAPressAloneDoesNothing) {
    make();
    bool flag = false;
    box.set_pointer(&flag);
    struct row {
        char const* why;
        std::uint64_t button;
    };
    row const rows[] = {{"left", 0}, {"middle", 1}, {"right", 2}};
    // Carried from row to row, so the three buttons tick, untick and tick again, and both
    // directions are covered.
    bool expected = false;
    for (row const& r : rows) {
        event_manager::instance().fire_event(&box, event_type::mouse_down, r.button);
        EXPECT_EQ(box.state, expected) << r.why << ": the press";
        event_manager::instance().fire_event(&box, event_type::mouse_up, r.button);
        expected = !expected;
        EXPECT_EQ(box.state, expected) << r.why;
        EXPECT_EQ(flag, expected) << r.why;
        EXPECT_EQ(events.take(), one_change) << r.why;
    }
}

TEST_F(CheckBoxTest, ABoxBoundBeforeCreateStaysEnabled) {
    bool flag = true;
    // Binding enables the box, and create() disables only a box without a pointer. Were it to
    // disable this one too, the Space below would do nothing.
    box.set_pointer(&flag);
    make();
    EXPECT_TRUE(box.enabled);
    EXPECT_TRUE(box.state);
    w.set_focus(&box, focus_cause::program);
    key(event_type::key_up, space);
    EXPECT_FALSE(flag);
    EXPECT_EQ(events.take(), one_change);
}

TEST_F(CheckBoxTest, SetSelectedWritesTheBoundFlagWithoutAnEvent) {
    make();
    box.set_selected(true);
    EXPECT_TRUE(box.state) << "unbound, only the state changes";
    bool flag = false;
    // The flag differs from the state just set, which shows that binding takes the flag's value
    // and does not write the box's state into it.
    box.set_pointer(&flag);
    EXPECT_FALSE(box.state);
    box.set_selected(true);
    EXPECT_TRUE(flag);
    // Passing null does not unbind the box: the old pointer stays in use, so the flag must remain
    // alive as long as the box can write to it.
    box.set_pointer(nullptr);
    EXPECT_EQ(box.pointer, &flag) << "a null pointer changes nothing";
    EXPECT_TRUE(events.take().empty());
}

TEST_F(CheckBoxTest, AFontChangeOnTheBoxMeasuresAgainInTheCurrentType) {
    make();
    box.set_text("Caption");
    box.set_type(check_box_type::box_text_right, 5);
    ivec4 const before = box.text_rect;
    EXPECT_EQ(before.x, box.rect.w - before.w);

    // Changing the style is enough, with no call to set_text or set_type: the box measures again
    // by itself. The caption is aligned right, so as it grows its left edge and the box must both
    // move left.
    box.theme.set_theme_style("checkbox_font_size", 22.0f);
    EXPECT_EQ(box.type, check_box_type::box_text_right);
    EXPECT_GT(box.text_rect.w, before.w);
    EXPECT_GT(box.text_rect.h, before.h);
    EXPECT_EQ(box.text_rect.x, box.rect.w - box.text_rect.w);
    EXPECT_EQ(box.box_rect.x, box.text_rect.x - 5 - box.frame_size.x);
    // The vertical place has to be computed again as well, since the larger font also changes the
    // caption's height.
    EXPECT_EQ(box.text_rect.y, (box.rect.h - box.text_rect.h) / 2);
}

TEST_F(CheckBoxTest, AnEmptyCaptionLeavesNoGapAndSetTextKeepsTheType) {
    make();
    // With no caption the box stands at 0 and not at 5, but the gap is remembered: once set_text
    // supplies a caption, the box moves to the caption's width plus 5.
    box.set_type(check_box_type::text_box_left, 5);
    EXPECT_EQ(box.box_rect.x, 0);
    EXPECT_EQ(box.text_rect.w, 0);
    box.set_text("x");
    EXPECT_EQ(box.type, check_box_type::text_box_left);
    EXPECT_EQ(box.box_rect.x, box.text_rect.w + 5);
}

} // namespace
