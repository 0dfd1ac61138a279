// The scroll bar in a real window, driven by the real cursor and mouse messages.

#include <gtest/gtest.h>

#include <memory>

#include "lxsdk/ui/mouse.h"
#include "lxsdk/ui/widgets/scroll_bar.h"
#include "tests/lxsdk/ui/widgets/win/paint_probe.h"
#include "tests/support/win/shown_window.h"

using lxsdk::math::vec4;
using lxsdk::ui::scroll_type;
using lxsdk::ui::ScrollBar;
using lxsdk::ui::widget;
namespace mouse = lxsdk::ui::mouse;

namespace {

// A viewport of 200×200 holding content 260 long, and a vertical bar of 20×200 with arrow
// buttons at x 250: the track runs from 20 to 180, the thumb is 100 long, and one unit of
// thumb travel scrolls the content by one unit, up to 60.
class ScrollBarWin : public ShownWindow {
protected:
    static constexpr int bar_x = 260; // the middle of the bar, in window units

    void SetUp() override {
        ShownWindow::SetUp();
        viewport.create(w.get_root_widget(), {0, 0, 200, 200});
        content.create(viewport, {0, 0, 200, 260});
        bar = std::make_unique<ScrollBar>(scroll_type::vertical, true);
        bar->create(w.get_root_widget(), {250, 0, 20, 200});
        bar->set_scroll_panel(&content);
    }

    void move_to(int x, int y) {
        SetCursorPos(left + x, top + y);
        send(WM_MOUSEMOVE);
    }

    widget viewport, content;
    std::unique_ptr<ScrollBar> bar;
};

TEST_F(ScrollBarWin, DraggingTheThumbScrollsInWholeStepsUntilTheRelease) {
    ASSERT_EQ(bar->bar_rect, (lxsdk::math::ivec4{0, 20, 20, 100}));
    cursor_at(bar_x, 30);
    send(WM_LBUTTONDOWN);
    EXPECT_TRUE(bar->dragging);
    EXPECT_EQ(mouse::get_captured_widget(), bar.get());
    EXPECT_EQ(GetCapture(), hwnd());

    move_to(bar_x, 67);
    EXPECT_EQ(content.rect.y, -30) << "37 units of travel snap to 30";
    move_to(bar_x + 100, 300);
    EXPECT_EQ(content.rect.y, -60) << "past the window: the capture still routes, clamped";
    move_to(bar_x, 41);
    EXPECT_EQ(content.rect.y, -10);

    SetCursorPos(left + 500, top + 400);
    send(WM_LBUTTONUP);
    EXPECT_FALSE(bar->dragging);
    EXPECT_EQ(mouse::get_captured_widget(), nullptr);
    EXPECT_EQ(GetCapture(), nullptr);
    move_to(bar_x, 100);
    EXPECT_EQ(content.rect.y, -10) << "moves after the release do not drag";
}

TEST_F(ScrollBarWin, ArrowsStepByTenAndTrackPressesJumpPastTheThumb) {
    struct row {
        char const* why;
        int y;
        int content_y;
    };
    row const rows[] = {
        {"the second arrow moves the content towards its end", 190, -10},
        {"and again", 195, -20},
        {"the first arrow moves it back", 5, -10},
        {"a press after the thumb (30 to 130)", 160, -60},
        {"a press before the thumb (80 to 180)", 50, -50},
        {"a press on the thumb without a move", 100, -50},
        {"the first arrow's far edge still counts", 20, -40},
    };
    for (row const& r : rows) {
        click_at(bar_x, r.y);
        EXPECT_EQ(content.rect.y, r.content_y) << r.why;
        EXPECT_FALSE(bar->dragging) << r.why;
    }

    cursor_at(bar_x, 190);
    send(WM_LBUTTONDOWN);
    EXPECT_EQ(content.rect.y, -40) << "an arrow acts on the release, not the press";
    send(WM_RBUTTONUP);
    EXPECT_EQ(content.rect.y, -40) << "only the left button";
}

TEST_F(ScrollBarWin, TheWheelScrollsOverTheBarAndOverTheContent) {
    cursor_at(bar_x, 150);
    send(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-40)));
    EXPECT_EQ(content.rect.y, -20);
    send(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-240)));
    EXPECT_EQ(content.rect.y, -60) << "clamped at the end";
    cursor_at(100, 100);
    send(WM_MOUSEWHEEL, MAKEWPARAM(0, 30));
    EXPECT_EQ(content.rect.y, -45);
}

TEST_F(ScrollBarWin, ABarDestroyedWhileDraggingLetsGoOfTheMouse) {
    cursor_at(bar_x, 30);
    send(WM_LBUTTONDOWN);
    ASSERT_EQ(mouse::get_captured_widget(), bar.get());
    bar.reset();
    EXPECT_EQ(mouse::get_captured_widget(), nullptr);
    EXPECT_EQ(GetCapture(), nullptr);
    move_to(bar_x, 80);
    send(WM_LBUTTONUP);
    EXPECT_EQ(content.rect.y, 0) << "the content no longer follows the cursor";
}

TEST_F(ScrollBarWin, ACaptureTakenAwayEndsTheDragAtOnce) {
    lxsdk::ui::window thief;
    thief.create("thief", {500, 500, 50, 50}, lxsdk::ui::window_flags::popup);
    struct row {
        char const* why;
        HWND taker;
    };
    row const rows[] = {
        {"another window captures", static_cast<HWND>(thief.native_window->hwnd)},
        {"the capture is cancelled, as Alt+Tab does", nullptr},
    };
    for (row const& r : rows) {
        bar->set_value(0, true);
        cursor_at(bar_x, 30);
        send(WM_LBUTTONDOWN);
        ASSERT_EQ(GetCapture(), hwnd()) << r.why;
        if (r.taker)
            SetCapture(r.taker);
        else
            ReleaseCapture();
        EXPECT_FALSE(bar->dragging) << r.why;
        EXPECT_EQ(mouse::get_captured_widget(), nullptr) << r.why;
        ReleaseCapture();
        cursor_at(bar_x, 80);
        EXPECT_EQ(content.rect.y, 0) << r.why << ": moves over the bar drag nothing";
    }
}

TEST_F(ScrollBarWin, PaintsBackgroundThumbButtonsAndArrows) {
    bar->theme.set_theme_style("scroll_back_color", vec4{1, 0, 0, 1});
    bar->theme.set_theme_style("scroll_bar_back_color", vec4{0, 1, 0, 1});
    bar->theme.set_theme_style("scroll_button_back_color", vec4{0, 0, 1, 1});
    painted_window const shot(w);
    EXPECT_TRUE(same_colour(shot.at(260, 150), 255, 0, 0)) << "track beyond the thumb";
    EXPECT_TRUE(same_colour(shot.at(252, 40), 0, 255, 0)) << "thumb";
    EXPECT_TRUE(same_colour(shot.at(252, 15), 0, 0, 255)) << "first button";
    EXPECT_TRUE(same_colour(shot.at(252, 185), 0, 0, 255)) << "second button";
    // Each arrow is half the 8×8 diamond, centred in its button: the up arrow's base is its
    // widest row, its top corner is empty.
    EXPECT_TRUE(same_colour(shot.at(259, 11), 0xDE, 0xDE, 0xDE)) << "up arrow's base";
    EXPECT_TRUE(same_colour(shot.at(256, 8), 0, 0, 255)) << "beside the up arrow's tip";
    EXPECT_TRUE(same_colour(shot.at(259, 188), 0xDE, 0xDE, 0xDE)) << "down arrow's base";
    EXPECT_TRUE(same_colour(shot.at(256, 191), 0, 0, 255)) << "beside the down arrow's tip";
}

} // namespace
