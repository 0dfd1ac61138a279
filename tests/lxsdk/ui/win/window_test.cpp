// Windows and input on real HWNDs: messages are sent as the system sends them, and the
// cursor and keys are set where the toolkit reads the system's state. Each test process has
// a desktop of its own (private_desktop_win.cpp), so focus and cursor are deterministic.

#include <windows.h>

#include <gtest/gtest.h>
#include <objbase.h>

#include <bit>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "lxsdk/base/com_apartment_win.h"
#include "lxsdk/ui/keyboard.h"
#include "lxsdk/ui/mouse.h"
#include "lxsdk/ui/native_window.h"
#include "lxsdk/ui/widgets/tooltip.h"
#include "lxsdk/ui/win/window_procedure.h"
#include "lxsdk/ui/window.h"
#include "tests/support/event_recorder.h"
#include "tests/support/scoped_hook.h"
#include "tests/support/win/held_keys.h"
#include "tests/support/win/pump_messages.h"

using lxsdk::math::_vec2;
using lxsdk::math::ivec4;
using lxsdk::ui::event_info;
using lxsdk::ui::event_manager;
using lxsdk::ui::event_type;
using lxsdk::ui::widget;
using lxsdk::ui::window;
namespace flags = lxsdk::ui::window_flags;
namespace keyboard = lxsdk::ui::keyboard;
namespace mouse = lxsdk::ui::mouse;

namespace {

// Subscribes a handler that needs no event details; the wrapping lambda drops the event_info. The
// handler is copied, but whatever it captures by reference must outlive the last event the target
// can send it.
void on(lxsdk::ui::event_object& target, event_type type, lxsdk::ui::event_object& owner,
        std::function<void()> handler) {
    event_manager::instance().add_event(&target, &owner, type,
                                        [handler](event_info const&) { handler(); });
}

HWND hwnd_of(window& w) {
    return static_cast<HWND>(w.native_window->hwnd);
}

// SendMessageW returns only after the window procedure has handled the message, so a test can
// check the effects on the next line. Posted messages, by contrast, need a pump or a modal loop.
LRESULT send(window& w, UINT message, WPARAM wparam = 0, LPARAM lparam = 0) {
    return SendMessageW(hwnd_of(w), message, wparam, lparam);
}

// A shown, active, frameless window at screen (50, 50), 300×200 units (the test prefix runs
// at 96 dpi, so units are pixels), with a button-sized widget and a recorder.
class ShownWindow : public ::testing::Test {
protected:
    static constexpr int left = 50;
    static constexpr int top = 50;

    // The popup style leaves no frame, so the client area starts at the window's own corner;
    // cursor_at depends on that. The final pump handles what showing and focusing have queued, so
    // that it does not arrive in the middle of a test.
    void SetUp() override {
        w.create("test", {left, top, 300, 200}, flags::popup);
        button.create(w.get_root_widget(), {10, 10, 50, 30});
        w.show(true);
        SetForegroundWindow(hwnd_of(w));
        SetFocus(hwnd_of(w));
        pump_messages();
    }

    void TearDown() override {
        // The capture is asked for without naming a window, so it is state shared between tests. A
        // test that ends early while holding it would otherwise pass it on to the next one.
        if (mouse::get_captured_widget())
            mouse::capture_lost();
    }

    // The cursor at a point of the client area; the moves the system sends for it are
    // handled before the test goes on.
    void cursor_at(int x, int y) {
        // Client coordinates become screen coordinates by plain addition: (20, 20) is set as (70,
        // 70).
        SetCursorPos(left + x, top + y);
        pump_messages();
    }

    // Forgets the hover state the real cursor left behind, as after the cursor left.
    void start_outside() {
        // The leave message resets the tracking, and take() throws away whatever has been recorded
        // up to here, so the next move counts as the first one after entering.
        send(w, WM_MOUSELEAVE);
        events.take();
    }

    // Members are destroyed in reverse order: the recorder first, then the button, then the window
    // that holds the button's parent.
    window w;
    widget button;
    event_recorder events;
};

// At namespace scope the array behind this initializer list has static storage, so the list can be
// passed around by every test.
constexpr auto mouse_events = {event_type::mouse_up,           event_type::mouse_down,
                               event_type::mouse_double_click, event_type::mouse_wheel,
                               event_type::mouse_enter,        event_type::mouse_leave,
                               event_type::mouse_move};

TEST(NativeWindowWin, FlagsGiveTheDocumentedStyles) {
    struct row {
        std::uint16_t flags;
        DWORD style;
        bool topmost;
    };
    // Flags are written as numbers so that the table pins their values as well as their effect. 71
    // is 66 with the bits 1 and 4 added, and with these the window is expected not to be topmost
    // any more.
    std::vector<row> const rows{
        {0, WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN, false},
        {66, WS_POPUP | WS_CLIPCHILDREN, true},
        {7, WS_POPUP | WS_CLIPCHILDREN, false},
        {71, WS_POPUP | WS_CLIPCHILDREN, false},
        {111, WS_POPUP | WS_CLIPCHILDREN, false},
    };
    for (auto const& r : rows) {
        window w;
        w.create("styles", {10, 10, 100, 100}, r.flags);
        auto const style = static_cast<DWORD>(GetWindowLongPtrW(hwnd_of(w), GWL_STYLE));
        auto const extended = static_cast<DWORD>(GetWindowLongPtrW(hwnd_of(w), GWL_EXSTYLE));
        // Only these bits are compared, because the system adds others by itself, such as
        // WS_CLIPSIBLINGS on a top-level window.
        DWORD const checked =
            WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_CLIPCHILDREN;
        EXPECT_EQ(style & checked, r.style) << "flags " << r.flags;
        EXPECT_EQ((extended & WS_EX_TOPMOST) != 0, r.topmost) << "flags " << r.flags;
        EXPECT_EQ(w.native_window->resizable, r.flags == 111);
    }
}

// The rectangle given to create has two meanings: its position is that of the outer frame, its
// size that of the client area. A captioned window keeps the two apart, so get_rect must report
// more than 400×300 while get_client_rect reports exactly that size.
TEST(NativeWindowWin, RectanglesPlaceTheClientAreaAndReportTheOuterFrame) {
    window w;
    w.create("placement", {100, 100, 400, 300}, 0);
    RECT client{};
    GetClientRect(hwnd_of(w), &client);
    EXPECT_EQ(client.right, 400);
    EXPECT_EQ(client.bottom, 300);
    RECT outer{};
    GetWindowRect(hwnd_of(w), &outer);
    EXPECT_EQ(outer.left, 100) << "the position places the outer frame";
    ivec4 const reported = w.native_window->get_rect();
    EXPECT_EQ(reported,
              (ivec4{outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top}));
    ivec4 const client_rect = w.native_window->get_client_rect();
    // The client area's own (0, 0), mapped to the screen, lies inside the frame and so differs
    // from the position passed to create.
    POINT origin{0, 0};
    ClientToScreen(hwnd_of(w), &origin);
    EXPECT_EQ(client_rect, (ivec4{origin.x, origin.y, 400, 300}));
}

TEST(NativeWindowWin, AConstantAlphaMakesTheWindowLayeredAndKeepsItsPlace) {
    window w;
    w.create("alpha", {60, 70, 100, 100}, 71);
    ivec4 const before = w.native_window->get_rect();
    EXPECT_EQ(GetWindowLongPtrW(hwnd_of(w), GWL_EXSTYLE) & WS_EX_LAYERED, 0);
    // The second pass finds the window already layered, so it covers changing the opacity as well
    // as setting it for the first time.
    for (std::uint8_t const opacity : {std::uint8_t{200}, std::uint8_t{127}}) {
        w.native_window->set_alpha(opacity);
        EXPECT_NE(GetWindowLongPtrW(hwnd_of(w), GWL_EXSTYLE) & WS_EX_LAYERED, 0);
        BYTE alpha = 0;
        DWORD how = 0;
        // This call fails on a window whose layered attributes were never set, so the assertion
        // comes before the values are read.
        ASSERT_TRUE(GetLayeredWindowAttributes(hwnd_of(w), nullptr, &alpha, &how));
        EXPECT_EQ(alpha, opacity) << "the last value holds";
        EXPECT_EQ(how, static_cast<DWORD>(LWA_ALPHA));
        EXPECT_EQ(w.native_window->alpha, opacity);
    }
    EXPECT_EQ(w.native_window->get_rect(), before) << "the frame is unchanged";
}

// Follows one whole hover cycle: the first move only sets mouse_tracking, the second gives
// mouse_enter, the third mouse_move, and WM_MOUSELEAVE gives mouse_leave and clears the flag.
// Other tests send two moves in a row for this reason, to reach the hovered state.
TEST_F(ShownWindow, TheFirstMoveOnlyArmsTheLeaveNotification) {
    cursor_at(20, 20);
    start_outside();
    events.listen(button, "button", mouse_events);

    // The message carries the position (0, 0), which is outside the button. The button is still
    // found in the moves that follow, because the position is taken from the system's cursor at
    // (20, 20).
    send(w, WM_MOUSEMOVE);
    EXPECT_TRUE(events.take().empty()) << "first move after entering";
    EXPECT_TRUE(w.mouse_tracking);
    send(w, WM_MOUSEMOVE);
    EXPECT_EQ(events.take(), (event_recorder::log_type{entry("button", event_type::mouse_enter)}));
    send(w, WM_MOUSEMOVE);
    EXPECT_EQ(events.take(), (event_recorder::log_type{entry("button", event_type::mouse_move)}));

    send(w, WM_MOUSELEAVE);
    EXPECT_EQ(events.take(), (event_recorder::log_type{entry("button", event_type::mouse_leave)}));
    EXPECT_FALSE(w.mouse_tracking);
    send(w, WM_MOUSEMOVE);
    send(w, WM_MOUSEMOVE);
    EXPECT_EQ(events.take(), (event_recorder::log_type{entry("button", event_type::mouse_enter)}))
        << "coming back over the same widget enters it again";
}

TEST_F(ShownWindow, MovingBetweenWidgetsLeavesTheOldAndEntersTheNew) {
    widget other;
    other.create(w.get_root_widget(), {100, 10, 50, 30});
    cursor_at(20, 20);
    start_outside();
    // Two moves make the button the hovered widget before anyone listens, so its mouse_enter is
    // not part of the log checked below.
    send(w, WM_MOUSEMOVE);
    send(w, WM_MOUSEMOVE);
    events.listen(button, "button", mouse_events);
    events.listen(other, "other", mouse_events);

    // The cursor is set without pumping, so the message sent next is the first one to see the new
    // place. With cursor_at, the system's own move could be handled earlier and use up the change.
    SetCursorPos(left + 110, top + 20);
    send(w, WM_MOUSEMOVE);
    // One move is enough here, since tracking is already armed, and the old widget must hear of
    // the leave before the new one hears of the enter.
    EXPECT_EQ(events.take(), (event_recorder::log_type{entry("button", event_type::mouse_leave),
                                                       entry("other", event_type::mouse_enter)}));
    EXPECT_EQ(w.hovered, &other);

    other.enable(false);
    SetCursorPos(left + 115, top + 20);
    send(w, WM_MOUSEMOVE);
    EXPECT_TRUE(events.take().empty()) << "a disabled widget hears nothing";
    EXPECT_EQ(w.hovered, &other) << "but is still the hovered one";
}

TEST_F(ShownWindow, ButtonsGoToTheWidgetUnderTheCursorAndFocusIt) {
    widget panel, disabled;
    panel.create(w.get_root_widget(), {100, 100, 100, 80});
    // The child covers client x and y from 110 to 140, as its rectangle is relative to the panel
    // at (100, 100). The later point (115, 115) is therefore on the child and on the panel behind
    // it.
    disabled.create(panel, {10, 10, 30, 30});
    disabled.enable(false);
    events.listen(button, "button", mouse_events);
    events.listen(panel, "panel", mouse_events);
    cursor_at(20, 20);
    // Placing the cursor may itself have produced hover events; they are dropped so that the log
    // holds only the clicks.
    events.take();

    send(w, WM_RBUTTONDOWN);
    send(w, WM_RBUTTONUP);
    EXPECT_EQ(events.take(), (event_recorder::log_type{entry("button", event_type::mouse_down, 2),
                                                       entry("button", event_type::mouse_up, 2)}));
    EXPECT_EQ(w.focused, &button) << "a click focuses even a widget that is not focusable";

    cursor_at(115, 115);
    events.take();
    send(w, WM_LBUTTONDOWN);
    send(w, WM_LBUTTONUP);
    // The panel listens too, so an empty log means that the press does not fall through to the
    // parent, and the focus stays where the earlier click put it.
    EXPECT_TRUE(events.take().empty()) << "a disabled widget swallows the click";
    EXPECT_EQ(w.focused, &button);
}

TEST_F(ShownWindow, ADoubleClickIsASecondPressUnlessTheWidgetListensForIt) {
    cursor_at(20, 20);
    // With only mouse_down listened for, the double-click message must arrive as another press,
    // still carrying its button, here 1 for the middle one.
    events.listen(button, "button", {event_type::mouse_down});
    events.take();
    send(w, WM_MBUTTONDBLCLK);
    EXPECT_EQ(events.take(),
              (event_recorder::log_type{entry("button", event_type::mouse_down, 1)}));

    // The mouse_down listener is still attached, so the single expected entry also shows that no
    // press is delivered besides the double click.
    events.listen(button, "button", {event_type::mouse_double_click});
    send(w, WM_LBUTTONDBLCLK);
    EXPECT_EQ(events.take(),
              (event_recorder::log_type{entry("button", event_type::mouse_double_click, 0)}));
}

TEST_F(ShownWindow, EachButtonMessageNamesItsButton) {
    struct row {
        char const* button;
        UINT down, up, double_click;
        std::uint64_t value;
    };
    std::vector<row> const rows{
        {"left", WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, 0},
        {"middle", WM_MBUTTONDOWN, WM_MBUTTONUP, WM_MBUTTONDBLCLK, 1},
        {"right", WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK, 2},
    };
    cursor_at(20, 20);
    // Listening for mouse_double_click matters: without it the third message of each row would be
    // logged as a second mouse_down.
    events.listen(button, "button",
                  {event_type::mouse_down, event_type::mouse_up, event_type::mouse_double_click});
    events.take();
    for (auto const& r : rows) {
        for (UINT const message : {r.down, r.up, r.double_click})
            EXPECT_EQ(send(w, message), 0) << r.button;
        EXPECT_EQ(events.take(), (event_recorder::log_type{
                                     entry("button", event_type::mouse_down, r.value),
                                     entry("button", event_type::mouse_up, r.value),
                                     entry("button", event_type::mouse_double_click, r.value)}))
            << r.button;
    }
}

TEST_F(ShownWindow, TheWheelCarriesHalfTheDeltaAndClimbsToAListener) {
    widget panel, label;
    panel.create(w.get_root_widget(), {100, 100, 100, 80});
    label.create(panel, {10, 10, 30, 30});
    events.listen(w.get_root_widget(), "root", {event_type::mouse_wheel});
    double seen = 0;
    // The handler is added directly because on() would drop the event_info, whose value is needed
    // here. The wheel amount is a double whose bits travel in the integer value, so it has to be
    // read with a bit_cast and not by conversion.
    event_manager::instance().add_event(
        &panel, &events, event_type::mouse_wheel,
        [&](event_info const& info) { seen = std::bit_cast<double>(info.value); });
    // The point is on the label, which has no wheel listener. The event therefore climbs to the
    // panel and must end there, before the root.
    cursor_at(115, 115);

    // The delta is the signed high word of wparam, so -120 has to survive the trip through an
    // unsigned WORD: read back as signed and halved, it gives -60.
    send(w, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)));
    EXPECT_EQ(seen, -60.0);
    send(w, WM_MOUSEWHEEL, MAKEWPARAM(0, 240));
    EXPECT_EQ(seen, 120.0);
    EXPECT_TRUE(events.take().empty()) << "the first listener up the chain stops the climb";
}

TEST_F(ShownWindow, ACapturedWidgetGetsMovesAndReleasesButNotPresses) {
    widget other;
    other.create(w.get_root_widget(), {100, 10, 50, 30});
    cursor_at(20, 20);
    start_outside();
    // The button must be hovered before it takes the capture, because the test later checks that
    // the hover has not moved away from it.
    send(w, WM_MOUSEMOVE);
    send(w, WM_MOUSEMOVE);
    events.listen(button, "button", mouse_events);
    events.listen(other, "other", mouse_events);

    mouse::capture_widget(button);
    EXPECT_EQ(GetCapture(), hwnd_of(w));
    // From here the cursor is over the other widget, so each logged entry shows who wins: the
    // captured widget for the move, the widget under the cursor for the press, and the captured
    // widget again for the release.
    SetCursorPos(left + 110, top + 20);
    send(w, WM_MOUSEMOVE);
    send(w, WM_LBUTTONDOWN);
    SetCursorPos(left + 400, top + 400); // outside the window
    send(w, WM_LBUTTONUP);
    EXPECT_EQ(events.take(), (event_recorder::log_type{entry("button", event_type::mouse_move),
                                                       entry("other", event_type::mouse_down),
                                                       entry("button", event_type::mouse_up)}));
    EXPECT_EQ(w.hovered, &button) << "the capture keeps the hover where it was";

    mouse::release_widget(button);
    EXPECT_EQ(mouse::get_captured_widget(), nullptr);
    // Giving up the toolkit's capture must give up the platform's as well, or the window would go
    // on receiving mouse input from elsewhere.
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ShownWindow, LosingThePlatformCaptureForgetsTheCapturedWidget) {
    mouse::capture_widget(button);
    window thief;
    thief.create("thief", {400, 400, 50, 50}, flags::popup);
    // Taking the capture makes the system send WM_CAPTURECHANGED to the window that loses it,
    // before SetCapture returns, so no pump is needed before the check.
    SetCapture(hwnd_of(thief));
    EXPECT_EQ(mouse::get_captured_widget(), nullptr);
    // Frees the capture held by the other window, so that the second half starts with nobody
    // holding it.
    ReleaseCapture();

    auto doomed = std::make_unique<widget>();
    doomed->create(w.get_root_widget(), {0, 0, 5, 5});
    mouse::capture_widget(*doomed);
    doomed.reset();
    EXPECT_EQ(mouse::get_captured_widget(), nullptr) << "a destroyed widget lets go";
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ShownWindow, ReleasingAWidgetThatDoesNotHoldTheCaptureIsCaught) {
    widget other;
    other.create(w.get_root_widget(), {0, 0, 5, 5});
    mouse::capture_widget(button);
#ifndef NDEBUG
    // Without NDEBUG the wrong release is expected to end the process, so it is run in a child
    // process. The capture in this process is unaffected and TearDown clears it. With NDEBUG the
    // same call must simply change nothing.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(mouse::release_widget(other),
                 "The widget to be released is different from the captured widget");
#else
    mouse::release_widget(other);
    EXPECT_EQ(mouse::get_captured_widget(), &button) << "only the holder releases";
    EXPECT_EQ(GetCapture(), hwnd_of(w));
#endif
}

// The default handling of WM_SETCURSOR puts the class's arrow back; while the toolkit
// tracks the pointer over the window, the cursor it chose must stay.
TEST_F(ShownWindow, TheCursorTheToolkitChoseStaysWhileItTracksThePointer) {
    HCURSOR const arrow = LoadCursorW(nullptr, IDC_ARROW);
    HCURSOR const beam = LoadCursorW(nullptr, IDC_IBEAM);
    struct row {
        bool tracking;
        HCURSOR after;
    };
    // The flag is set by hand, so no pointer movement is needed to reach either state, and the
    // beam is set anew for each row so that both start from the same cursor.
    for (row const r : {row{true, beam}, row{false, arrow}}) {
        w.mouse_tracking = r.tracking;
        SetCursor(beam);
        // The parameters have the form the system uses: the window under the cursor, then the
        // hit-test code in the low word and the triggering message in the high word.
        EXPECT_EQ(send(w, WM_SETCURSOR, reinterpret_cast<WPARAM>(hwnd_of(w)),
                       MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)),
                  0);
        EXPECT_EQ(GetCursor(), r.after) << "tracking " << r.tracking;
    }
}

// Each ancestor's offset is subtracted in turn. The child's origin is (5 + 10, 5 + 20) = (15, 25)
// in the client area, so the cursor at (40, 60) is at (25, 35) for the child. A null widget asks
// for plain screen coordinates.
TEST_F(ShownWindow, PositionsAreRelativeToTheWidgetThroughItsAncestors) {
    widget panel, child;
    panel.create(w.get_root_widget(), {5, 5, 100, 100});
    child.create(panel, {10, 20, 30, 30});
    SetCursorPos(left + 40, top + 60);
    EXPECT_EQ(mouse::get_position(&w.get_root_widget()), (_vec2<int>{40, 60}));
    EXPECT_EQ(mouse::get_position(&child), (_vec2<int>{25, 35}));
    EXPECT_EQ(mouse::get_position(nullptr), (_vec2<int>{left + 40, top + 60}));
    // Client position (-5, 0) minus the child's origin (15, 25) gives (-20, -25); the result is
    // not clamped to the widget.
    SetCursorPos(left - 5, top);
    EXPECT_EQ(mouse::get_position(&child), (_vec2<int>{-20, -25})) << "outside is negative";
}

TEST(CursorWin, TheSecondNorthWestCursorIsTheFirst) {
    mouse::set_cursor(lxsdk::ui::cursor::size_nwse);
    HCURSOR const first = GetCursor();
    // The arrow in between makes the last check meaningful: without it, a size_nwse_2 that set no
    // cursor at all would pass.
    mouse::set_cursor(lxsdk::ui::cursor::arrow);
    EXPECT_NE(GetCursor(), first);
    mouse::set_cursor(lxsdk::ui::cursor::size_nwse_2);
    EXPECT_EQ(GetCursor(), first);
}

// is_key_pressed remembers between calls what it last saw. It answers true on the first poll that
// finds the key down, and needs a poll that finds it up before it can answer true again.
// is_key_down has no such condition.
TEST(KeyboardWin, PressedReportsEachPressOnce) {
    hold(VK_SPACE, true);
    EXPECT_TRUE(keyboard::is_key_down(keyboard::key::space));
    EXPECT_TRUE(keyboard::is_key_pressed(keyboard::key::space));
    EXPECT_FALSE(keyboard::is_key_pressed(keyboard::key::space)) << "still held";
    // Released before the next press and polled while up; without that poll the second press would
    // look like the first one still being held.
    hold(VK_SPACE, false);
    EXPECT_FALSE(keyboard::is_key_pressed(keyboard::key::space)) << "the poll that sees it up";
    hold(VK_SPACE, true);
    EXPECT_TRUE(keyboard::is_key_pressed(keyboard::key::space));
    hold(VK_SPACE, false);
    EXPECT_FALSE(keyboard::is_key_pressed(static_cast<keyboard::key>(11)));
    EXPECT_FALSE(keyboard::is_key_down(static_cast<keyboard::key>(11)));
}

// On keyboard layouts with AltGr, Windows reports that key as left Ctrl together with right Alt.
// The general ctrl key must then read as up, or typing an AltGr character would trigger shortcuts,
// while left_ctrl still reports the physical state.
TEST(KeyboardWin, ControlWithRightAltIsNotAControlChord) {
    hold(VK_LCONTROL, true);
    EXPECT_TRUE(keyboard::is_key_down(keyboard::key::ctrl));
    hold(VK_RMENU, true);
    EXPECT_FALSE(keyboard::is_key_down(keyboard::key::ctrl));
    EXPECT_TRUE(keyboard::is_key_down(keyboard::key::left_ctrl));
    EXPECT_TRUE(keyboard::is_key_down(keyboard::key::alt));
    EXPECT_FALSE(keyboard::is_key_down(keyboard::key::left_alt));
    // The keys are let go one by one at the end, so that no held modifier leaks into a later test.
    hold(VK_RMENU, false);
    hold(VK_LCONTROL, false);
    EXPECT_FALSE(keyboard::is_key_down(keyboard::key::left_ctrl));
}

TEST_F(ShownWindow, ShiftTabWalksBackwards) {
    widget first, second;
    // Both widgets share one rectangle, so position cannot decide the walk and only the order of
    // creation is left. The fixture's button is not made focusable here and is passed over.
    for (widget* x : {&first, &second}) {
        x->focusable = true;
        x->create(w.get_root_widget(), {0, 100, 10, 10});
    }
    // The character message says nothing about Shift, so the direction has to come from the key
    // state at the moment the tab is handled. The second tab is sent with Shift up and walks
    // forwards.
    hold(VK_LSHIFT, true);
    send(w, WM_CHAR, '\t');
    hold(VK_LSHIFT, false);
    EXPECT_EQ(w.focused, &first) << "from the root, before the last focusable widget";
    send(w, WM_CHAR, '\t');
    EXPECT_EQ(w.focused, &second);
}

TEST_F(ShownWindow, PlatformFocusReachesTheFocusedWidgetAndTheWindow) {
    events.listen(button, "button", {event_type::focus_in, event_type::focus_out});
    events.listen(w, "window", {event_type::focus_in, event_type::focus_out});
    w.set_focus(&button, lxsdk::ui::focus_cause::program);
    // Setting the focus from the program may send a focus_in of its own; it is dropped so that
    // only the platform's messages are logged.
    events.take();
    send(w, WM_KILLFOCUS);
    send(w, WM_SETFOCUS);
    // In both directions the focused widget hears first and the window after it.
    EXPECT_EQ(events.take(), (event_recorder::log_type{entry("button", event_type::focus_out),
                                                       entry("window", event_type::focus_out),
                                                       entry("button", event_type::focus_in),
                                                       entry("window", event_type::focus_in)}));
}

TEST_F(ShownWindow, TimersTickThroughTheMessageQueueAndDieWithTheirWidget) {
    int ticks = 0;
    on(button, event_type::timer, events, [&] { ++ticks; });
    // The same timer id is added twice on purpose: the second call must replace the first or be
    // ignored, never start a second timer. The last argument, true, makes the timer fire once.
    button.add_timer(5, 10, true);
    button.add_timer(5, 10, true);
    // Waits for the first tick for up to 100 rounds of 5 ms, as a loaded machine may deliver it
    // late. The longer sleep afterwards leaves time for a wrongly repeated or doubled 10 ms timer
    // to show itself.
    for (int i = 0; i < 100 && ticks == 0; ++i) {
        Sleep(5);
        pump_messages();
    }
    Sleep(50);
    pump_messages();
    EXPECT_EQ(ticks, 1) << "one timer, once";
    EXPECT_TRUE(w.native_window->timers.empty());

    auto doomed = std::make_unique<widget>();
    doomed->create(w.get_root_widget(), {0, 0, 1, 1});
    doomed->add_timer(1, 10, false);
    // The counter holds the platform id of the timer added last, and is read while that timer
    // still runs. KillTimer returns zero for an id that no longer exists, which is how its removal
    // can be seen.
    std::uint32_t const id = w.native_window->timer_counter;
    doomed.reset();
    EXPECT_FALSE(KillTimer(hwnd_of(w), id)) << "the platform timer is already gone";
}

TEST_F(ShownWindow, PaintingWalksTheTreeInsideTheUpdateRectangle) {
    widget other;
    other.create(w.get_root_widget(), {200, 100, 50, 50});
    // Creating the widget may have left areas to repaint; painting them now keeps them out of the
    // log.
    pump_messages();
    events.listen(button, "button", {event_type::draw});
    events.listen(other, "other", {event_type::draw});

    // This part lies wholly inside the other widget, which covers (200, 100) to (250, 150), and
    // well away from the button, so only one of the two may draw.
    RECT const part{205, 105, 210, 110};
    InvalidateRect(hwnd_of(w), &part, FALSE);
    // UpdateWindow delivers WM_PAINT straight to the window procedure, without waiting for the
    // queue to run empty.
    UpdateWindow(hwnd_of(w));
    EXPECT_EQ(events.take(), (event_recorder::log_type{entry("other", event_type::draw)}));
    EXPECT_FALSE(GetUpdateRect(hwnd_of(w), nullptr, FALSE)) << "validated";
}

TEST_F(ShownWindow, AMoveRepaintsTheOldRectangleAndTheNewOne) {
    pump_messages();
    // Empties the update region, so that whatever is in it later comes from the move alone.
    // Nothing is pumped after set_rect, since a paint would empty the region again before it is
    // read.
    ValidateRect(hwnd_of(w), nullptr);
    button.set_rect({200, 150, 50, 30});

    // GetUpdateRgn fills a region that already exists, so an empty one is made first, and the test
    // has to delete it.
    HRGN const region = CreateRectRgn(0, 0, 0, 0);
    GetUpdateRgn(hwnd_of(w), region, FALSE);
    EXPECT_TRUE(PtInRegion(region, 15, 15)) << "where it was";
    EXPECT_TRUE(PtInRegion(region, 205, 155)) << "where it is";
    // This point is outside both rectangles but inside the box around the two, so the region must
    // be made of two separate parts and not of one large rectangle.
    EXPECT_FALSE(PtInRegion(region, 150, 100)) << "nothing else";
    DeleteObject(region);
}

TEST_F(ShownWindow, ClosingANonModalWindowHidesItThroughTheWindow) {
    events.listen(w, "window", {event_type::hide});
    // The result 1 marks the message as handled by the window; the default handling would destroy
    // it.
    EXPECT_EQ(send(w, WM_CLOSE), 1);
    EXPECT_FALSE(IsWindowVisible(hwnd_of(w)));
    EXPECT_FALSE(w.native_window->is_shown());
    EXPECT_EQ(events.take(), (event_recorder::log_type{entry("window", event_type::hide)}));
    w.show(true);
    EXPECT_TRUE(IsWindowVisible(hwnd_of(w))) << "closing never destroys";
}

// A modal dialog owned by the shown window.
class ModalWindow : public ShownWindow {
protected:
    void SetUp() override {
        // The base comes first, as the dialog needs its owner to exist already.
        ShownWindow::SetUp();
        dialog.create(w, "dialog", {100, 100, 120, 80}, flags::popup);
    }

    // Being a member of the derived fixture, the dialog is destroyed before the window that owns
    // it.
    window dialog;
};

TEST_F(ModalWindow, TheCloseBoxEndsTheLoopAndTheOwnerComesBack) {
    bool owner_disabled_during = false;
    bool closed_once = false;
    on(dialog, event_type::show, events, [&] {
        // Only the first run closes itself. The second run below sends show again and must stay
        // open until its timer fires.
        if (!std::exchange(closed_once, true))
            PostMessageW(hwnd_of(dialog), WM_CLOSE, 0, 0);
    });
    // The owner's state is sampled at the moment of hiding, since after show_modal has returned it
    // is enabled again and nothing could be seen.
    on(dialog, event_type::hide, events,
       [&] { owner_disabled_during = !IsWindowEnabled(hwnd_of(w)); });
    events.listen(dialog, "dialog", {event_type::show, event_type::hide});

    EXPECT_EQ(dialog.show_modal(), 0);

    EXPECT_EQ(events.take(), (event_recorder::log_type{entry("dialog", event_type::show),
                                                       entry("dialog", event_type::hide)}));
    EXPECT_TRUE(owner_disabled_during);
    EXPECT_TRUE(IsWindowEnabled(hwnd_of(w)));
    EXPECT_FALSE(IsWindowVisible(hwnd_of(dialog)));
    EXPECT_FALSE(dialog.native_window->modal);

    // The window stays usable: a second run with a result.
    events.take();
    // The result passed to end_modal from inside a handler becomes the return value of show_modal,
    // whereas the close box gives 0.
    on(dialog.get_root_widget(), event_type::timer, events, [&] { dialog.end_modal(3); });
    dialog.get_root_widget().add_timer(1, 10, true);
    EXPECT_EQ(dialog.show_modal(), 3);
}

TEST_F(ModalWindow, TheMessageAfterTheEndStaysForTheOuterLoop) {
    on(dialog, event_type::key_down, events, [&] { dialog.end_modal(1); });
    // Both messages are queued before the loop reads any. The key ends the loop, so the loop has
    // to notice the end before it fetches the next message, or it would swallow the one meant for
    // the owner.
    on(dialog, event_type::show, events, [&] {
        PostMessageW(hwnd_of(dialog), WM_KEYDOWN, 'A', 0);
        PostMessageW(hwnd_of(w), WM_APP, 7, 0);
    });

    EXPECT_EQ(dialog.show_modal(), 1);

    MSG waiting{};
    // The 7 identifies the message as the one posted above, still waiting in the queue.
    EXPECT_TRUE(PeekMessageW(&waiting, hwnd_of(w), WM_APP, WM_APP, PM_REMOVE));
    EXPECT_EQ(waiting.wParam, 7u);
}

TEST_F(ModalWindow, AQuitEndsTheLoopAndIsPassedOn) {
    // The quit request reaches the modal loop, which can use it only to stop itself. It has to be
    // posted again with its exit code, or the application's outer loop would never learn of it.
    on(dialog, event_type::show, events, [] { PostQuitMessage(5); });
    EXPECT_EQ(dialog.show_modal(), 0);
    EXPECT_TRUE(IsWindowEnabled(hwnd_of(w)));
    MSG quit{};
    // Removing the quit message also keeps it from ending a loop in a later test.
    ASSERT_TRUE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(quit.wParam, 5u);
}

TEST_F(ModalWindow, ExceptionsFromHandlersGoToTheSinkAndTheLoopGoesOn) {
    std::vector<std::string> caught;
    installed_hook<lxsdk::ui::error_sink> const sink(lxsdk::ui::native_window::set_error_sink,
                                                     [&](std::exception_ptr error) {
                                                         // An exception_ptr can be examined only by
                                                         // rethrowing it. The second catch is needed because
                                                         // the test also throws an int, which is no
                                                         // std::exception.
                                                         try {
                                                             std::rethrow_exception(error);
                                                         } catch (std::exception const& e) {
                                                             caught.push_back(e.what());
                                                         } catch (...) {
                                                             caught.push_back("other");
                                                         }
                                                     });
    int keys = 0;
    // The three keys posted below take three paths: the first throws a runtime_error, the second
    // an int, and the third ends the loop. The loop must survive both throws, since nothing before
    // the third key would end it.
    on(dialog, event_type::key_down, events, [&] {
        if (++keys == 1)
            throw std::runtime_error("handler failed");
        if (keys == 2)
            throw 42;
        dialog.end_modal(2);
    });
    on(dialog, event_type::show, events, [&] {
        for (int i = 0; i < 3; ++i)
            PostMessageW(hwnd_of(dialog), WM_KEYDOWN, 'A', 0);
    });

    EXPECT_EQ(dialog.show_modal(), 2);
    EXPECT_EQ(caught, (std::vector<std::string>{"handler failed", "other"}));
    EXPECT_TRUE(IsWindowEnabled(hwnd_of(w)));

    // Outside a loop too: a sent message does not carry the exception back.
    caught.clear();
    on(button, event_type::key_up, events, [] { throw std::runtime_error("sent"); });
    // Key messages go to the focused widget, so the button needs the focus for its handler to run.
    w.set_focus(&button, lxsdk::ui::focus_cause::program);
    EXPECT_NO_THROW(send(w, WM_KEYUP, 'B'));
    EXPECT_EQ(caught, (std::vector<std::string>{"sent"}));
}

// DestroyWindow sends focus loss and deactivation to a window whose parts are going away;
// they must find nothing to route to.
TEST(WindowWin, DestroyingAFocusedWindowIsSafe) {
    // Declared outside the block, so that it outlives the window and can be read after the window
    // is gone.
    event_recorder events;
    {
        window w;
        w.create("doomed", {50, 50, 100, 100}, flags::popup);
        w.show(true);
        SetForegroundWindow(hwnd_of(w));
        SetFocus(hwnd_of(w));
        pump_messages();
        events.listen(w, "window", {event_type::focus_out, event_type::hide});
        events.listen(w.get_root_widget(), "root", {event_type::focus_out});
        // Without the focus, destroying the window would send no focus loss, and the empty log at
        // the end would prove nothing.
        ASSERT_EQ(GetFocus(), hwnd_of(w));
    }
    pump_messages();
    EXPECT_TRUE(events.take().empty());
}

// The work runs on a thread of its own because a COM apartment belongs to a thread. OLE needs a
// single-threaded apartment, so it cannot start here, and native_window must then not undo an
// initialisation it never made. If it did, the count would drop to zero and the probe would get
// S_OK instead of S_FALSE.
TEST(NativeWindowWin, OleIsLeftAloneOnAThreadInAnotherApartment) {
    // Starts as a failure code, so the test cannot pass if the worker never reaches the probe.
    HRESULT again = E_FAIL;
    std::thread worker([&] {
        using lxsdk::utils::com_apartment;
        com_apartment const multithreaded(com_apartment::model::multithreaded);
        { lxsdk::ui::native_window native; } // OleInitialize fails here
        // Still initialised once, so this call only counts up.
        com_apartment const probe(com_apartment::model::multithreaded);
        again = probe.result();
    });
    // The join makes it valid to read the result without further synchronisation.
    worker.join();
    EXPECT_EQ(again, S_FALSE);
}

TEST(NativeWindowWin, AForeignWindowIsWrappedAndLeftAlone) {
    window owner_window;
    owner_window.create("host", {10, 10, 100, 100}, 0);
    HWND const host = hwnd_of(owner_window);
    {
        lxsdk::ui::native_window wrapper;
        wrapper.wrap(host);
        EXPECT_EQ(wrapper.hwnd, host);
        EXPECT_EQ(wrapper.owner, nullptr);
    }
    EXPECT_TRUE(IsWindow(host)) << "the wrapper does not destroy what it wraps";
}

// Windows destroys owned windows with their owner; the owned one's native side must then
// neither use the handle nor destroy it again.
TEST(NativeWindowWin, AWindowItMadeIsDestroyedWithItOrWithItsOwner) {
    HWND made = nullptr;
    {
        lxsdk::ui::native_window native;
        native.create(nullptr, nullptr, {10, 10, 100, 100}, 0);
        made = static_cast<HWND>(native.hwnd);
        ASSERT_TRUE(IsWindow(made));
    }
    EXPECT_FALSE(IsWindow(made));

    // Held by pointer so that the owner can be destroyed first, although it is declared before the
    // window it owns.
    auto owner = std::make_unique<lxsdk::ui::native_window>();
    owner->create(nullptr, nullptr, {10, 10, 100, 100}, 0);
    lxsdk::ui::native_window owned;
    owned.create(owner.get(), nullptr, {20, 20, 50, 50}, flags::popup);
    // The handle is copied now, because owned.hwnd is expected to be null once the owner has gone.
    HWND const owned_handle = static_cast<HWND>(owned.hwnd);
    owner.reset();
    EXPECT_FALSE(IsWindow(owned_handle));
    EXPECT_EQ(owned.hwnd, nullptr);
    EXPECT_FALSE(owned.parts->window) << "a handle that is gone is no longer owned";
}

TEST_F(ShownWindow, TooltipsShowAfterARestAndHideAfterSixSecondsWithoutTakingFocus) {
    // The area is relative to the button at (10, 10), so it covers 10 to 30 in client coordinates.
    // (15, 15) is inside it, while (40, 15), used at the end, is on the button but outside the
    // area.
    w.set_tooltip(&button, {0, 0, 20, 20}, "Title", "Some text");
    // The test counts the ticks itself; a platform tick let through by a pump of a late,
    // loaded process would be one more.
    KillTimer(hwnd_of(w), lxsdk::ui::native_window::tooltip_timer_id);
    cursor_at(15, 15);
    send(w, WM_MOUSEMOVE);
    send(w, WM_MOUSEMOVE);
    ASSERT_EQ(w.hovered, &button);
    auto const tip_shown = [&] { return IsWindowVisible(hwnd_of(*w.tooltip)) != FALSE; };

    int ticks_to_show = 0;
    // Calling the timer routine directly counts ticks instead of waiting for real time. The limit
    // of 20 turns a tip that never shows into a failed check instead of an endless loop.
    while (!tip_shown() && ticks_to_show < 20) {
        w.process_tooltip_timer();
        ++ticks_to_show;
    }
    EXPECT_EQ(ticks_to_show, 10) << "shown a little under a second after the rest began";
    EXPECT_EQ(GetFocus(), hwnd_of(w)) << "the tip never takes the focus";
    RECT tip{};
    GetWindowRect(hwnd_of(*w.tooltip), &tip);
    // The tip opens 5 to the right of the cursor and 20 below it.
    EXPECT_EQ(tip.left, left + 15 + 5);
    EXPECT_EQ(tip.top, top + 15 + 20);

    int ticks_to_hide = 0;
    while (tip_shown() && ticks_to_hide < 100) {
        w.process_tooltip_timer();
        ++ticks_to_hide;
    }
    // Two ticks pass before the rest starts counting, and the time adds up in float steps of
    // 0.1, which stay a little under 6.0 after sixty of them.
    EXPECT_NEAR(ticks_to_show + ticks_to_hide, 62, 1) << "about six seconds";

    SetCursorPos(left + 40, top + 15); // still on the button, outside the area
    w.process_tooltip_timer();
    // An exact comparison is sound here: a count restarted from zero holds just one step, with no
    // rounding added up.
    EXPECT_EQ(w.tooltip_time, 0.1f) << "leaving the area restarts the count";
}

} // namespace

namespace {

TEST_F(ShownWindow, ATipIsSizedToItsTextsWithAGapOnlyBetweenTwo) {
    w.set_tooltip(&button, {0, 0, 20, 20}, "Title", "");
    lxsdk::ui::Tooltip& tip = *w.tooltip;
    auto const outer = [&] {
        RECT r{};
        GetWindowRect(hwnd_of(tip), &r);
        return _vec2<int>{r.right - r.left, r.bottom - r.top};
    };

    tip.show({0, 0}, "Title", "");
    EXPECT_EQ(tip.gap, 0);
    // With no height measured, the size checks would still add up, so an unusable font has to stop
    // the test here.
    ASSERT_GT(tip.title_size.y, 0) << "the tooltip fonts are missing";
    // The margins add 16 to the width and 8 to the height. A title of 30×12 gives a tip of 46×20.
    EXPECT_EQ(outer(), (_vec2<int>{tip.title_size.x + 16, tip.title_size.y + 8}));

    tip.show({0, 0}, "Title", "A longer line of text");
    EXPECT_EQ(tip.gap, 2);
    // The text has to be the wider one, as the expected width below is taken from it. With a 30×12
    // title and a 100×12 text, the tip is 116 wide and 12 + 2 + 12 + 8 = 34 high.
    EXPECT_GT(tip.text_size.x, tip.title_size.x);
    EXPECT_EQ(outer(),
              (_vec2<int>{tip.text_size.x + 16, tip.title_size.y + 2 + tip.text_size.y + 8}));
}

} // namespace

namespace {

TEST_F(ModalWindow, ADialogIsCentredOnItsOwner) {
    dialog.center_window();
    RECT r{};
    GetWindowRect(hwnd_of(dialog), &r);
    // The free space is halved on each side: 50 + 90 = 140 from the left and 50 + 60 = 110 from
    // the top. The dialog was created at (100, 100), so it really has to move.
    EXPECT_EQ(r.left, left + (300 - 120) / 2);
    EXPECT_EQ(r.top, top + (200 - 80) / 2);
}

// The limits are client sizes; the system tracks the outer frame.
TEST(NativeWindowWin, TheTrackingLimitsAreTheSizeLimitsWithTheFrame) {
    struct row {
        char const* why;
        std::uint16_t flags;
    };
    for (row const r : {row{"captioned", 0}, row{"frameless", flags::popup}}) {
        window w;
        w.create("limits", {100, 100, 200, 100}, r.flags);
        lxsdk::ui::native_window& native = *w.native_window;
        native.min_size = {120, 60};
        native.max_size = {640, 480};
        // Adjusting an empty rectangle leaves just the frame, so its width and height are what the
        // frame adds to any client size.
        RECT frame{0, 0, 0, 0};
        AdjustWindowRectEx(&frame, native.style, FALSE, native.extended_style);
        int const fw = frame.right - frame.left;
        int const fh = frame.bottom - frame.top;
        // Makes sure the two rows differ: a frame of zero width would hide a limit that forgot to
        // add it.
        EXPECT_EQ(fw == 0, r.flags == flags::popup) << r.why;
        MINMAXINFO info{};
        EXPECT_EQ(send(w, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info)), 0) << r.why;
        // With a frame of 16×39, for example, the smallest client size of 120×60 becomes a
        // tracking size of 136×99.
        EXPECT_EQ(info.ptMinTrackSize.x, 120 + fw) << r.why;
        EXPECT_EQ(info.ptMinTrackSize.y, 60 + fh) << r.why;
        EXPECT_EQ(info.ptMaxTrackSize.x, 640 + fw) << r.why;
        EXPECT_EQ(info.ptMaxTrackSize.y, 480 + fh) << r.why;
    }
}

// The flag stands for the application's own maximizing; once the system has zoomed the
// window, it no longer holds.
TEST(NativeWindowWin, AZoomedWindowIsNoLongerMaximizedByTheApplication) {
    window w;
    w.create("zoom", {100, 100, 200, 100}, flags::maximize_box);
    HWND const hwnd = hwnd_of(w);
    MINMAXINFO info{};
    w.native_window->maximized = true;
    send(w, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_TRUE(w.native_window->maximized) << "a window the system has not zoomed keeps it";

    ShowWindow(hwnd, SW_MAXIMIZE);
    ASSERT_TRUE(IsZoomed(hwnd));
    // Set again, because maximizing makes the system send messages of its own, which may already
    // have cleared the flag.
    w.native_window->maximized = true;
    send(w, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_FALSE(w.native_window->maximized);
    ShowWindow(hwnd, SW_HIDE);
}

TEST(NativeWindowWin, OnlyAResizableWindowAnswersWithResizeZones) {
    window resizable, fixed;
    resizable.create("resizable", {100, 100, 200, 100}, flags::popup | flags::resizable);
    fixed.create("fixed", {100, 100, 200, 100}, flags::popup);
    auto const hit = [](window& w, int x, int y) {
        // Hit-test positions are screen coordinates, and both windows stand at (100, 100), so the
        // offset turns points within the window into what the message expects.
        return SendMessageW(hwnd_of(w), WM_NCHITTEST, 0, MAKELPARAM(100 + x, 100 + y));
    };
    // (2, 2) is near two edges at once and must give the corner rather than either side. The next
    // two points are 2 from the right edge and 3 from the bottom one, and the last is in the
    // middle, outside every resize zone.
    EXPECT_EQ(hit(resizable, 2, 2), HTTOPLEFT);
    EXPECT_EQ(hit(resizable, 198, 50), HTRIGHT);
    EXPECT_EQ(hit(resizable, 100, 97), HTBOTTOM);
    EXPECT_EQ(hit(resizable, 100, 50), HTCLIENT);
    EXPECT_EQ(hit(fixed, 2, 2), HTCLIENT) << "the system's answer for a frameless window";
}

} // namespace

namespace {

TEST_F(ShownWindow, AFailingPaintIsReportedOnceAndLaterPaintsWork) {
    int failures = 0;
    installed_hook<lxsdk::ui::error_sink> const sink(lxsdk::ui::native_window::set_error_sink,
                                                     [&](std::exception_ptr) { ++failures; });
    widget broken;
    broken.create(w.get_root_widget(), {100, 100, 20, 20});
    bool fail = true;
    on(broken, event_type::draw, events, [&] {
        if (fail)
            throw std::runtime_error("draw failed");
    });
    // The new widget's first paint may already fail, so it is done with and the count set back
    // before the failure under test.
    pump_messages();
    failures = 0;

    broken.update();
    pump_messages();
    EXPECT_EQ(failures, 1) << "the region was validated, so the paint does not come back";
    // The exception cuts the walk through the tree short, yet the offset must be back at zero, or
    // later drawing would start from the wrong place.
    EXPECT_EQ(w.draw_offset, (_vec2<int>{0, 0}));

    fail = false;
    events.listen(button, "button", {event_type::draw});
    button.update();
    pump_messages();
    EXPECT_EQ(events.take(), (event_recorder::log_type{entry("button", event_type::draw)}))
        << "the drawer was closed after the failure";
}

} // namespace

namespace {

TEST_F(ShownWindow, AHandlerMayDestroyTheModalWindowFromInsideItsLoop) {
    // Held by pointer so that the key handler can destroy the window while its show_modal call is
    // still running. After the handler returns, the loop must end without touching the window
    // again, and still return 0 and release the owner.
    auto dialog = std::make_unique<window>();
    dialog->create(w, "dialog", {100, 100, 120, 80}, flags::popup);
    on(*dialog, event_type::key_down, events, [&] { dialog.reset(); });
    on(*dialog, event_type::show, events,
       [&] { PostMessageW(hwnd_of(*dialog), WM_KEYDOWN, 'A', 0); });

    EXPECT_EQ(dialog->show_modal(), 0);

    EXPECT_EQ(dialog, nullptr);
    EXPECT_TRUE(IsWindowEnabled(hwnd_of(w))) << "the owner is enabled again";
}

} // namespace
