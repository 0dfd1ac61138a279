// The split panel's bar in a real window: hovering, dragging and painting, with the cursor set
// where the toolkit reads it and messages sent as the system sends them.

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "lxsdk/ui/drawer.h"
#include "lxsdk/ui/event_manager.h"
#include "lxsdk/ui/mouse.h"
#include "lxsdk/ui/native_window.h"
#include "lxsdk/ui/widgets/split_panel.h"
#include "lxsdk/ui/window.h"
#include "tests/support/win/offscreen_target.h"
#include "tests/support/win/pump_messages.h"
#include "tests/support/win/shown_window.h"

using lxsdk::math::ivec4;
using lxsdk::math::vec4;
using lxsdk::ui::event_info;
using lxsdk::ui::event_manager;
using lxsdk::ui::event_type;
using lxsdk::ui::SplitPanel;
using lxsdk::ui::window;
namespace flags = lxsdk::ui::window_flags;
namespace mouse = lxsdk::ui::mouse;

namespace {

// A shown popup window at screen (50, 50), 400×300 units (96 dpi in the test prefix), filled
// by a split panel with a 6-unit bar; the ratio of every value_changed is kept.
class SplitPanelWin : public ShownWindow {
protected:
    SplitPanelWin() : ShownWindow(400, 300) {}

    // The handler is added after s.create, so ratios holds just the changes announced from then
    // on. It reads s.ratio through a reference, which means the panel has to be alive whenever the
    // event fires.
    void create(SplitPanel& s, int orientation) {
        s.orientation = orientation;
        s.theme.set_theme_style("splitpanel_split_thickness", 6);
        s.create(w.get_root_widget(), {0, 0, 400, 300});
        event_manager::instance().add_event(
            &s, &w, event_type::value_changed,
            [this, &s](event_info const&) { ratios.push_back(s.ratio); });
    }

    // One entry per value_changed, oldest first, so back() is the ratio the last change left
    // behind.
    std::vector<float> ratios;
};

TEST_F(SplitPanelWin, HoveringTheBarShowsTheResizeCursorOfItsAxis) {
    struct row {
        int orientation;
        int bar_x, bar_y;
        LPCWSTR shape;
    };
    // An undragged bar sits in the middle: for orientation 1 it starts at (400 - 6) / 2 = 197 and
    // covers x 197 to 202, so x 200 is on it. For orientation 0 it starts at (300 - 6) / 2 = 147,
    // and y 150 is on it.
    for (row const r : {row{1, 200, 50, IDC_SIZEWE}, row{0, 50, 150, IDC_SIZENS}}) {
        SplitPanel s;
        create(s, r.orientation);
        cursor_at(r.bar_x, r.bar_y);
        EXPECT_TRUE(s.hovered) << "orientation " << r.orientation;
        EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, r.shape)) << "orientation " << r.orientation;
        cursor_at(20, 20); // over the first pane
        EXPECT_FALSE(s.hovered) << "orientation " << r.orientation;
        EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_ARROW));
    }
}

TEST_F(SplitPanelWin, DraggingTheBarStopsAtTheMinimumsAndTheRatioFollowsEveryStep) {
    SplitPanel s;
    s.min_first = 100;
    s.min_second = 50;
    create(s, 1);
    cursor_at(199, 150); // 2 into the bar at 197
    send(WM_LBUTTONDOWN);
    ASSERT_TRUE(s.dragging);
    EXPECT_EQ(mouse::get_captured_widget(), &s);
    // Drops anything recorded before the first move, so a ratio found in the loop comes from the
    // drag itself.
    ratios.clear();

    struct step {
        int cursor_x;
        int bar_x;
        char const* why;
    };
    // The press offset is 199 - 197 = 2, so the cursor at 150 puts the bar at 148. At 50 it would
    // be 48, which min_first raises to 100. At 390 it would be 388, but the second pane needs 50
    // units, so the bar stops at 400 - 6 - 50 = 344.
    for (step const st : {step{150, 148, "follows the cursor less the press offset"},
                          step{50, 100, "stops at min_first"},
                          step{390, 344, "stops where the second pane is min_second long"}}) {
        cursor_at(st.cursor_x, 150);
        EXPECT_EQ(s.split_rect.x, st.bar_x) << st.why;
        // The ratio belongs to the middle of the bar, half its thickness past its start: a bar at
        // 148 gives 151 / 400 = 0.3775.
        EXPECT_FLOAT_EQ(s.ratio, static_cast<float>(st.bar_x + 3) / 400) << st.why;
        // Has to stop the test when nothing was recorded, because back() on an empty vector is
        // undefined.
        ASSERT_FALSE(ratios.empty()) << st.why;
        EXPECT_FLOAT_EQ(ratios.back(), s.ratio) << st.why;
        EXPECT_EQ(s.first->rect.w, st.bar_x) << st.why;
        // The second pane takes what the first pane and the bar leave: for a bar at 148 it starts
        // at 154 and is 394 - 148 = 246 wide.
        EXPECT_EQ(s.second->rect, (ivec4{st.bar_x + 6, 0, 394 - st.bar_x, 300})) << st.why;
    }

    send(WM_LBUTTONUP);
    EXPECT_FALSE(s.dragging);
    // The toolkit's capture and the system's are separate states, so each is checked after the
    // release.
    EXPECT_EQ(mouse::get_captured_widget(), nullptr);
    EXPECT_EQ(GetCapture(), nullptr);
    cursor_at(200, 150);
    EXPECT_EQ(s.split_rect.x, 344) << "moves after the release drag nothing";
}

TEST_F(SplitPanelWin, OtherButtonsDoNotDrag) {
    SplitPanel s;
    create(s, 1);
    // The same point that starts a drag in the other tests, so the button is the one difference.
    cursor_at(199, 150);
    send(WM_RBUTTONDOWN);
    EXPECT_FALSE(s.dragging);
    EXPECT_EQ(mouse::get_captured_widget(), nullptr);
}

TEST_F(SplitPanelWin, ACaptureTakenAwayEndsTheDragAtOnce) {
    SplitPanel s;
    create(s, 1);
    cursor_at(199, 150);
    send(WM_LBUTTONDOWN);
    ASSERT_EQ(GetCapture(), hwnd());
    window thief;
    thief.create("thief", {500, 500, 50, 50}, flags::popup);
    // The system tells the old holder synchronously that it lost the capture, and no button
    // release follows. The drag therefore has to be over when SetCapture returns, without pumping
    // messages.
    SetCapture(static_cast<HWND>(thief.native_window->hwnd));
    EXPECT_FALSE(s.dragging);
    EXPECT_EQ(mouse::get_captured_widget(), nullptr);
    // Frees the mouse from the second window, so that the move below can reach the panel's window
    // again.
    ReleaseCapture();
    cursor_at(201, 150);
    EXPECT_EQ(s.split_rect.x, 197) << "moves over the bar drag nothing";
}

TEST_F(SplitPanelWin, ADestroyedPanelLetsGoOfTheMouse) {
    // Held by pointer so that the panel can be destroyed in the middle of a drag, with the window
    // still there.
    auto s = std::make_unique<SplitPanel>();
    create(*s, 1);
    cursor_at(199, 150);
    send(WM_LBUTTONDOWN);
    ASSERT_EQ(mouse::get_captured_widget(), s.get());
    ASSERT_EQ(GetCapture(), hwnd());
    s.reset();
    EXPECT_EQ(mouse::get_captured_widget(), nullptr);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(SplitPanelWin, PaintsTheBarBetweenPanesInTheirBackground) {
    SplitPanel s;
    // Three pure colours, one for each part, let a single pixel tell which part was painted there.
    s.theme.set_theme_style("default_back_color", vec4{0, 1, 0, 1});
    s.theme.set_theme_style("splitpanel_back_color", vec4{1, 0, 0, 1});
    s.theme.set_theme_style("splitpanel_border_color", vec4{0, 0, 1, 1});
    create(s, 1);
    offscreen_target target(400, 300);
    std::unique_ptr<lxsdk::ui::drawer> painter =
        std::make_unique<lxsdk::ui::drawer>(std::move(target.drawer));
    // Painting goes to the offscreen target only between the two swaps; the second gives the
    // window its own drawer back before the test ends.
    std::swap(w.drawer, painter);
    w.process_draw(&w.get_root_widget(), {0, 0, 400, 300});
    std::swap(w.drawer, painter);

    // Allows up to 59 of difference per channel for blending. The colours compared differ by 255
    // in two channels, so one cannot pass for another.
    auto const is = [](offscreen_target::pixel p, int r, int g, int b) {
        return std::abs(p.r - r) < 60 && std::abs(p.g - g) < 60 && std::abs(p.b - b) < 60;
    };
    EXPECT_TRUE(is(target.at(100, 20), 0, 255, 0)) << "the first pane in the panel's colour";
    EXPECT_TRUE(is(target.at(300, 20), 0, 255, 0)) << "and the second";
    EXPECT_TRUE(is(target.at(199, 20), 255, 0, 0)) << "the bar";
    // The borders are the bar's outermost columns: 197, where it starts, and 197 + 6 - 1 = 202.
    EXPECT_TRUE(is(target.at(197, 20), 0, 0, 255)) << "its leading edge";
    EXPECT_TRUE(is(target.at(202, 20), 0, 0, 255)) << "its trailing edge";
}

} // namespace
