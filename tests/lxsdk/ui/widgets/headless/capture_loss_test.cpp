// Controls that drag hold the mouse capture from the press to the release. When the platform
// takes the capture away instead (another window captures, Alt+Tab in the middle of a drag),
// no release comes: the window tells the holder, and the drag must end there, or every later
// move over the control would go on dragging with no button down.

#include <gtest/gtest.h>

#include "lxsdk/ui/event_manager.h"
#include "lxsdk/ui/headless/input_stand_in.h"
#include "lxsdk/ui/mouse.h"
#include "lxsdk/ui/widgets/image_panel.h"
#include "lxsdk/ui/widgets/scroll_bar.h"
#include "lxsdk/ui/widgets/split_panel.h"
#include "lxsdk/ui/window.h"

using lxsdk::math::_vec2;
using lxsdk::ui::event_type;
using lxsdk::ui::ImagePanel;
using lxsdk::ui::scroll_type;
using lxsdk::ui::ScrollBar;
using lxsdk::ui::SplitPanel;
using lxsdk::ui::widget;
using lxsdk::ui::window;
namespace mouse = lxsdk::ui::mouse;
namespace stand_in = lxsdk::ui::stand_in;

namespace {

class CaptureLoss : public ::testing::Test {
protected:
    void SetUp() override {
        stand_in::reset_input();
        w.create("drag", {0, 0, 400, 400}, 0);
    }
    void TearDown() override {
        if (mouse::get_captured_widget())
            mouse::capture_lost();
        stand_in::reset_input();
    }

    void move_to(_vec2<int> p) {
        stand_in::set_cursor_position(p);
        w.process_event(event_type::mouse_move, 0);
    }

    // Presses at `from` and drags to `to`; the capture is then taken away, and the cursor
    // moves on to `after`, over the control, with the button still down as far as the
    // control could know.
    void drag_then_lose(widget const& holder, _vec2<int> from, _vec2<int> to, _vec2<int> after) {
        stand_in::set_cursor_position(from);
        w.process_event(event_type::mouse_down, 0);
        ASSERT_EQ(mouse::get_captured_widget(), &holder);
        move_to(to);
        w.process_event(event_type::capture_lost, 0);
        EXPECT_EQ(mouse::get_captured_widget(), nullptr);
        move_to(after);
    }

    window w;
};

TEST_F(CaptureLoss, EndsTheThumbDragOfAScrollBar) {
    // Content 700 longer than its viewport: the thumb is 16 long and travels 284.
    widget viewport, content;
    viewport.create(w.get_root_widget(), {0, 0, 200, 300});
    content.create(viewport, {0, 0, 200, 1000});
    ScrollBar bar(scroll_type::vertical, false);
    bar.create(w.get_root_widget(), {200, 0, 16, 300});
    bar.set_scroll_panel(&content);

    drag_then_lose(bar, {208, 5}, {208, 105}, {208, 200});
    EXPECT_FALSE(bar.dragging);
    EXPECT_EQ(content.rect.y, -240) << "where the drag left it";
}

TEST_F(CaptureLoss, EndsTheBarDragOfASplitPanel) {
    SplitPanel split;
    split.create(w.get_root_widget(), {0, 0, 400, 200});
    int const bar = split.split_rect.x;
    int const t = split.split_rect.w;

    drag_then_lose(split, {bar + 1, 100}, {bar + 51, 100}, {bar + 50 + t / 2, 100});
    EXPECT_FALSE(split.dragging);
    EXPECT_EQ(split.split_rect.x, bar + 50) << "where the drag left it";
}

TEST_F(CaptureLoss, EndsThePanOfAnImagePanel) {
    ImagePanel panel;
    panel.create(w.get_root_widget(), {0, 0, 300, 200});

    drag_then_lose(panel, {10, 10}, {30, 10}, {50, 10});
    EXPECT_FALSE(panel.dragging);
    EXPECT_EQ(panel.pan, (_vec2<int>{20, 0})) << "where the drag left it";
}

TEST_F(CaptureLoss, ReachesOnlyTheWindowOfTheHolder) {
    ImagePanel panel;
    panel.create(w.get_root_widget(), {0, 0, 300, 200});
    window other;
    other.create("other", {0, 0, 100, 100}, 0);
    stand_in::set_cursor_position({10, 10});
    w.process_event(event_type::mouse_down, 0);

    other.process_event(event_type::capture_lost, 0);
    EXPECT_EQ(mouse::get_captured_widget(), &panel);
    EXPECT_TRUE(panel.dragging);

    // A widget that takes the capture over tells the holder, whichever window it is in.
    mouse::capture_widget(other.get_root_widget());
    EXPECT_FALSE(panel.dragging);
    mouse::release_widget(other.get_root_widget());
}

TEST_F(CaptureLoss, ReachesAHolderThatWasDisabledInTheMeantime) {
    ImagePanel panel;
    panel.create(w.get_root_widget(), {0, 0, 300, 200});
    stand_in::set_cursor_position({10, 10});
    w.process_event(event_type::mouse_down, 0);
    panel.enable(false);
    w.process_event(event_type::capture_lost, 0);
    EXPECT_FALSE(panel.dragging);
}

} // namespace
