// The installer's button in a real window: the border follows the real cursor, the owner
// hears the release of any mouse button, and the looks are read back from an offscreen paint.

#include <gtest/gtest.h>

#include <cstdint>

#include "installer/installer_button.h"
#include "lxsdk/ui/event_manager.h"
#include "tests/lxsdk/ui/widgets/win/paint_probe.h"
#include "tests/support/win/shown_window.h"

using lxsdk::math::vec4;
using lxsdk::ui::event_type;

namespace {

// On a 0 to 255 scale 0.4 is 102 and the 0.6 of the hover border is 153, the values the painted
// pixels are compared with.
constexpr vec4 normal_border{0.4f, 0.4f, 0.4f, 1.0f};
constexpr vec4 hover_border{0.6f, 0.6f, 0.6f, 1.0f};

// An 85 x 30 button at (20, 20) on the root, whose releases the test listens to as the
// wizard does.
class InstallerButtonWin : public ShownWindow {
protected:
    void SetUp() override {
        ShownWindow::SetUp();
        // The button covers x from 20 to 105 and y from 20 to 50. So (60, 35) is over it, (60, 20)
        // is on its top border and (25, 25) is in its fill.
        button.create(w.get_root_widget(), {20, 20, 85, 30});
        button.set_text("Next >");
        events.listen(button, "button", {event_type::mouse_up});
    }

    InstallerButton button;
};

TEST_F(InstallerButtonWin, TheBorderLightensWhileTheCursorIsOver) {
    cursor_at(5, 5);
    EXPECT_EQ(button.border_color, normal_border);
    cursor_at(60, 35);
    EXPECT_EQ(button.border_color, hover_border) << "entered";
    EXPECT_TRUE(same_colour(painted_window(w).at(60, 20), 153, 153, 153)) << "drawn lighter";
    cursor_at(150, 100);
    EXPECT_EQ(button.border_color, normal_border) << "left";
    painted_window const rest(w);
    EXPECT_TRUE(same_colour(rest.at(60, 20), 102, 102, 102));
    EXPECT_TRUE(same_colour(rest.at(25, 25), 54, 54, 54)) << "the fill inside the border";
}

TEST_F(InstallerButtonWin, DisabledUnderTheCursorItPaintsDarkWithTheNormalBorder) {
    cursor_at(60, 35);
    ASSERT_EQ(button.border_color, hover_border);
    // The cursor stays where it is, so no leave event can bring the normal border back; disabling
    // alone has to.
    button.enable(false);
    painted_window const disabled(w);
    EXPECT_TRUE(same_colour(disabled.at(60, 20), 102, 102, 102)) << "the hover border is gone";
    EXPECT_TRUE(same_colour(disabled.at(25, 25), 40, 40, 40)) << "the darker fill";
    // Empties the log, so that what is taken next comes only from the press and release below.
    events.take();
    send(WM_LBUTTONDOWN);
    send(WM_LBUTTONUP);
    EXPECT_TRUE(events.take().empty()) << "a disabled button hears no release";
}

TEST_F(InstallerButtonWin, TheOwnerHearsTheReleaseOfEveryMouseButtonOverIt) {
    struct row {
        UINT down;
        UINT up;
        std::uint64_t value;
    };
    // The event's value tells the buttons apart: 0 for left, 1 for middle and 2 for right.
    row const rows[] = {
        {WM_LBUTTONDOWN, WM_LBUTTONUP, 0},
        {WM_MBUTTONDOWN, WM_MBUTTONUP, 1},
        {WM_RBUTTONDOWN, WM_RBUTTONUP, 2},
    };
    for (row const& r : rows) {
        cursor_at(60, 35);
        events.take();
        send(r.down);
        send(r.up);
        EXPECT_EQ(events.take(),
                  (event_recorder::log_type{entry("button", event_type::mouse_up, r.value)}))
            << r.value;
    }
    cursor_at(150, 100);
    send(WM_LBUTTONDOWN);
    send(WM_LBUTTONUP);
    EXPECT_TRUE(events.take().empty()) << "a release beside the button is not its own";
}

TEST_F(InstallerButtonWin, ANewCaptionRepaintsAtOnce) {
    pump();
    // With pending messages handled and the window marked as fully painted, any update area found
    // below comes from the new caption.
    ValidateRect(hwnd(), nullptr);
    button.set_text("Finish");
    RECT dirty{};
    ASSERT_TRUE(GetUpdateRect(hwnd(), &dirty, FALSE));
    // The area must cover the whole button, up to 20 + 85 = 105 and 20 + 30 = 50, but may be
    // larger.
    EXPECT_LE(dirty.left, 20);
    EXPECT_LE(dirty.top, 20);
    EXPECT_GE(dirty.right, 105);
    EXPECT_GE(dirty.bottom, 50);
}

} // namespace
