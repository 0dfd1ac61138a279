// The input box in a real window: characters and keys arrive as the system sends them, with
// Shift and Control held in the system's key state; the mouse is the real cursor; the context
// menu is the real modal menu, driven from a timer inside its loop; looks are read back from an
// offscreen paint.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lxsdk/ui/widgets/input_box.h"
#include "lxsdk/ui/win/native_popup_menu.h"
#include "tests/lxsdk/ui/widgets/win/paint_probe.h"
#include "tests/support/win/held_keys.h"
#include "tests/support/win/shown_window.h"

using lxsdk::ui::event_manager;
using lxsdk::ui::event_type;
using lxsdk::ui::focus_cause;
using lxsdk::ui::InputBox;
using lxsdk::ui::InputInsidePanel;
namespace mouse = lxsdk::ui::mouse;

namespace {

using log_type = event_recorder::log_type;

// The UTF-8 bytes of the character that the tests type as the two UTF-16 units D83D and DE00.
std::string const grinning = "\xF0\x9F\x98\x80";

// The box at (10, 10), 200 × 20: its editor starts at (13, 13) of the client area.
class InputBoxWin : public ShownWindow {
protected:
    // The box's corner at 10 plus 3 units to the editor, the same in both directions.
    static constexpr int editor_x = 13, editor_y = 13;

    void SetUp() override {
        ShownWindow::SetUp();
        // The recorder starts listening after the box is created, so nothing from its creation is
        // in the log.
        box.create(w.get_root_widget(), {10, 10, 200, 20});
        events.listen(box, "box",
                      {event_type::value_changed, event_type::action, event_type::key_char,
                       event_type::focus_in, event_type::focus_out});
    }

    // `held` is empty after a normal run. If an ASSERT left a test early, its modifiers would
    // still be down in the system's key state and would affect later tests, so they are released
    // here while the window can still take the messages.
    void TearDown() override {
        for (WORD k : held)
            hold(k, false);
        pump();
        ShownWindow::TearDown();
    }

    // The editor inside the box. Caret, selection, masking and the context menu live here; the
    // events are recorded on the box around it.
    InputInsidePanel& p() { return box.inside; }

    // Each modifier goes into `held` as it goes down, so `TearDown` can release it if the test
    // stops halfway. The modifiers stay down for both the press and the release of the main key.
    void press(std::vector<WORD> modifiers, WPARAM virtual_key) {
        for (WORD k : modifiers) {
            hold(k, true);
            held.push_back(k);
        }
        pump(); // the modifiers' own key messages, which the editor ignores
        send(WM_KEYDOWN, virtual_key);
        send(WM_KEYUP, virtual_key);
        for (WORD k : modifiers)
            hold(k, false);
        held.clear();
        pump();
    }

    // One message for each UTF-16 unit, so a character outside the basic plane arrives in two
    // halves that the editor has to join.
    void chars(std::u16string const& units) {
        for (char16_t u : units)
            send(WM_CHAR, u);
    }

    // x units into the editor's text, wherever the editor has scrolled to.
    void cursor_over_text(int x) { cursor_at(editor_x + p().rect.x + x, editor_y + 7); }

    std::vector<WORD> held;
    InputBox box;
};

TEST_F(InputBoxWin, CharactersFromTheWindowProcedureReachTheText) {
    w.set_focus(&box, focus_cause::program);
    // Drops the focus events, which would otherwise come first in the log.
    events.take();
    chars(u"hi\xD83D\xDE00");
    EXPECT_EQ(box.get_text(), "hi" + grinning);
    chars(u"\b");
    EXPECT_EQ(box.get_text(), "hi") << "Backspace takes the whole pair";
    chars(u"\xDE00");
    EXPECT_EQ(box.get_text(), "hi") << "a lone second half is dropped";
    // The typing above has filled the log with its own events. After this only Enter is left,
    // which reports an action and neither a key_char nor a value_changed.
    events.take();
    chars(u"\r");
    EXPECT_EQ(events.take(), (log_type{entry("box", event_type::action)}));
}

TEST_F(InputBoxWin, TabIntoTheBoxHandsTheFocusToTheEditor) {
    events.take();
    send(WM_CHAR, '\t');
    // The focus ends on the inner editor, while the box reports the change as its own events, in
    // the order listed.
    EXPECT_EQ(w.focused, &p());
    EXPECT_EQ(events.take(), (log_type{entry("box", event_type::focus_out, 2),
                                       entry("box", event_type::focus_in, 0),
                                       entry("box", event_type::focus_in, 1)}));
    send(WM_KILLFOCUS);
    EXPECT_EQ(events.take(), (log_type{entry("box", event_type::focus_out, 0)}))
        << "the window losing the focus";
    send(WM_SETFOCUS);
    EXPECT_EQ(events.take(), (log_type{entry("box", event_type::focus_in, 0)}));
}

TEST_F(InputBoxWin, ShiftAndControlHeldInTheSystemsKeyState) {
    w.set_focus(&box, focus_cause::program);
    chars(u"abcdefg");
    // The caret is at 7 after typing; two steps left put it at 5, where the selection will start.
    send(WM_KEYDOWN, VK_LEFT);
    send(WM_KEYDOWN, VK_LEFT);
    for (int i = 0; i < 3; ++i)
        press({VK_SHIFT}, VK_LEFT);
    EXPECT_EQ(p().caret, 2);
    // `selection` is the signed distance from the caret to the other end: caret 2 with selection 3
    // covers 2 up to 5. A negative value reaches to the left.
    EXPECT_EQ(p().selection, 3) << "Shift+Left three times from 5 selects [2, 5)";
    // Right without Shift moves the caret one step and drops the selection, so the typing that
    // follows inserts at 3 and replaces nothing.
    send(WM_KEYDOWN, VK_RIGHT);
    EXPECT_EQ(p().caret, 3);
    EXPECT_EQ(p().selection, 0);

    hold(VK_LCONTROL, true);
    held.push_back(VK_LCONTROL);
    pump();
    chars(u"x");
    EXPECT_EQ(box.get_text(), "abcdefg") << "nothing is typed with Control held";
    // Windows reports AltGr as left Control together with right Alt. Control is still held from
    // above, so adding right Alt is what lets the character through.
    hold(VK_RMENU, true);
    held.push_back(VK_RMENU);
    pump();
    chars(u"@");
    EXPECT_EQ(box.get_text(), "abc@defg") << "AltGr is not Control";
    hold(VK_RMENU, false);
    hold(VK_LCONTROL, false);
    held.clear();
    pump();

    press({VK_CONTROL}, 'A');
    EXPECT_EQ(p().get_selected_text(), "abc@defg");
    // Undo takes back the typed character, and adding Shift redoes it. Selecting everything in
    // between is not an undo step of its own.
    press({VK_CONTROL}, 'Z');
    EXPECT_EQ(box.get_text(), "abcdefg");
    press({VK_CONTROL, VK_SHIFT}, 'Z');
    EXPECT_EQ(box.get_text(), "abc@defg");
}

TEST_F(InputBoxWin, DraggingWithTheMouseSelects) {
    w.set_focus(&box, focus_cause::program);
    p().set_text("abcd");
    // Four characters give five positions, the start of the text and the end of each character, so
    // `positions[1]` is the width of the first.
    std::vector<float> const positions = p().calc_positions("abcd");
    ASSERT_EQ(positions.size(), 5u);
    float const first = positions[1];
    ASSERT_GT(first, 4.0f) << "the test font is there";

    // One unit in is in the left half of the first character, which puts the caret before it.
    cursor_over_text(1);
    // Posted and not sent, so the message passes through the queue and is handled by `pump`.
    PostMessageW(hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, 0);
    pump();
    EXPECT_EQ(p().caret, 0);
    EXPECT_EQ(mouse::get_captured_widget(), &p());
    EXPECT_EQ(GetCapture(), hwnd());

    // The right half of the second character.
    cursor_over_text(static_cast<int>(first + positions[2] * 0.75f));
    PostMessageW(hwnd(), WM_MOUSEMOVE, MK_LBUTTON, 0);
    pump();
    EXPECT_EQ(p().get_selected_text(), "ab");

    SetCursorPos(left + 280, top + 150); // far outside the box: the capture keeps the drag
    PostMessageW(hwnd(), WM_MOUSEMOVE, MK_LBUTTON, 0);
    pump();
    EXPECT_EQ(p().get_selected_text(), "abcd");
    PostMessageW(hwnd(), WM_LBUTTONUP, 0, 0);
    pump();
    EXPECT_EQ(mouse::get_captured_widget(), nullptr);
    EXPECT_EQ(GetCapture(), nullptr);

    cursor_over_text(1);
    send(WM_LBUTTONDOWN);
    send(WM_LBUTTONUP);
    EXPECT_EQ(p().selection, 0);
    // Windows delivers the second press of a double click as this message in place of a
    // WM_LBUTTONDOWN, so it is sent directly after a complete click.
    send(WM_LBUTTONDBLCLK);
    send(WM_LBUTTONUP);
    EXPECT_EQ(p().get_selected_text(), "abcd") << "a double click selects everything";
}

TEST_F(InputBoxWin, TheCaretBlinksEveryHalfSecondWhileFocused) {
    std::vector<bool> phases;
    event_manager::instance().add_event(
        &p(), &events, event_type::timer,
        [&](lxsdk::ui::event_info const&) { phases.push_back(p().caret_on); });
    w.set_focus(&box, focus_cause::program);
    // Timer messages arrive only while the queue is pumped, so the wait keeps pumping and sleeps
    // briefly in between. The unsigned subtraction stays right even if the tick count wraps.
    auto const run_for = [](DWORD ms) {
        DWORD const start = GetTickCount();
        while (GetTickCount() - start < ms) {
            pump();
            Sleep(10);
        }
    };
    // In 1300 ms a half-second timer ticks at about 500 and 1000. The upper bound of three allows
    // for loose timing.
    run_for(1300);
    ASSERT_GE(phases.size(), 2u);
    EXPECT_LE(phases.size(), 3u);
    EXPECT_NE(phases[0], phases[1]) << "each tick turns the caret over";
    w.set_focus(&w.get_root_widget(), focus_cause::program);
    phases.clear();
    // Longer than one period, so a timer that was still running would show up.
    run_for(700);
    EXPECT_TRUE(phases.empty()) << "the timer stops with the focus";
}

// The menu's own window while it runs, and what the test does once it is up.
std::vector<UINT> script;
std::vector<UINT> item_states; // Cut, Copy, Paste, Delete, Select All as the menu showed them
// Points at the menu inside the test's editor and owns nothing; `choose` sets it before the timer
// starts.
lxsdk::ui::native_popup_menu const* shown_menu = nullptr;

// Runs inside the menu's own message loop, while `choose` is still waiting in its right press.
// Until the menu is visible it returns and leaves the timer running for another try.
void CALLBACK drive_menu(HWND, UINT, UINT_PTR timer, DWORD) {
    // #32768 is the window class that Windows uses for menus.
    HWND const menu = FindWindowW(L"#32768", nullptr);
    if (!menu || !IsWindowVisible(menu))
        return;
    // Stopped before anything is posted, so the script is played once.
    KillTimer(nullptr, timer);
    item_states.clear();
    for (std::uint32_t id : {1u, 2u, 3u, 4u, 5u}) {
        // The items are keyed one above the id, so id 1 is found under 2. `at` throws if an entry
        // is missing instead of adding an empty one.
        auto const& item = shown_menu->items.at(id + 1);
        item_states.push_back(GetMenuState(item.container, item.command, MF_BYCOMMAND) &
                              (MF_DISABLED | MF_GRAYED));
    }
    // Posted, because the menu's loop can take the keys only after this callback has returned.
    for (UINT k : script)
        PostMessageW(menu, WM_KEYDOWN, k, 0);
}

class InputBoxMenuWin : public InputBoxWin {
protected:
    // Right-clicks the text and plays `keys` in the menu.
    void choose(std::vector<UINT> keys) {
        script = std::move(keys);
        shown_menu = &p().menu.get_native();
        item_states.clear();
        cursor_over_text(2);
        // With no window, SetTimer ignores the id passed in and returns a new one, which is why
        // the result is kept for KillTimer.
        UINT_PTR const timer = SetTimer(nullptr, 0, 20, drive_menu);
        ASSERT_NE(timer, 0u);
        // Does not return until the menu is closed, so the states and the effect of the choice are
        // ready when `choose` ends.
        send(WM_RBUTTONDOWN);
        // Covers the case where no menu ever appeared and the callback did not stop the timer
        // itself.
        KillTimer(nullptr, timer);
        send(WM_RBUTTONUP);
    }

    static constexpr UINT off = MF_DISABLED | MF_GRAYED;
};

TEST_F(InputBoxMenuWin, TheMenuOffersWhatTheSelectionAllows) {
    w.set_focus(&box, focus_cause::program);
    chars(u"abc");
    choose({VK_ESCAPE});
    // The states follow the menu's order. Cut, Copy and Delete need a selection; Paste and Select
    // All do not.
    EXPECT_EQ(item_states, (std::vector<UINT>{off, off, 0, off, 0})) << "nothing selected";
    EXPECT_EQ(box.get_text(), "abc");

    // The caret is at 3 after typing, so -3 selects back to the start, the whole text.
    p().selection = -3;
    choose({VK_ESCAPE});
    EXPECT_EQ(item_states, (std::vector<UINT>{0, 0, 0, 0, 0}));

    p().masked = true;
    choose({VK_ESCAPE});
    EXPECT_EQ(item_states, (std::vector<UINT>{off, off, 0, 0, 0}))
        << "a password is neither cut nor copied";
    EXPECT_EQ(p().selection, -3) << "a dismissed menu changes nothing";
}

TEST_F(InputBoxMenuWin, ChoosingAnItemActsOnTheText) {
    w.set_focus(&box, focus_cause::program);
    chars(u"abc");
    // With nothing highlighted yet, Up wraps round to the last item.
    choose({VK_UP, VK_RETURN}); // the last item: Select All
    EXPECT_EQ(p().get_selected_text(), "abc");
    events.take();
    // Four steps down reach the fourth item, and the selection made above is what it deletes. One
    // value_changed is expected for the whole text, not one for each character.
    choose({VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}); // Delete
    EXPECT_EQ(box.get_text(), "");
    EXPECT_EQ(events.take(), (log_type{entry("box", event_type::value_changed)}));
}

TEST_F(InputBoxWin, TheSelectionAndTheCaretArePainted) {
    w.set_focus(&box, focus_cause::program);
    chars(u"mmm");
    int const caret = editor_x + p().caret_x;
    // The text must be wide enough for the samples near its start and just before its end to fall
    // inside it.
    ASSERT_GT(p().caret_x, 10);
    {
        painted_window const shot(w);
        // The background of 26 is about a tenth of 255, and its inverse is about nine tenths, 230.
        // Three units to the right the background shows again.
        EXPECT_TRUE(same_colour(shot.at(caret, editor_y + 1), 230, 230, 230))
            << "the caret in the inverse of the background";
        EXPECT_TRUE(same_colour(shot.at(caret + 3, editor_y + 1), 26, 26, 26));
    }
    // Set by hand, so the test need not wait for the blink timer.
    p().caret_on = false;
    {
        painted_window const shot(w);
        EXPECT_TRUE(same_colour(shot.at(caret, editor_y + 1), 26, 26, 26)) << "its off phase";
    }
    // Home and then Shift+End select the whole text and bring the caret back to the end, so the
    // `caret` position computed above still holds.
    send(WM_KEYDOWN, VK_HOME);
    press({VK_SHIFT}, VK_END);
    {
        painted_window const shot(w);
        EXPECT_TRUE(same_colour(shot.at(editor_x + 1, editor_y), 51, 153, 255))
            << "the selection's start";
        EXPECT_TRUE(same_colour(shot.at(caret - 2, editor_y), 51, 153, 255))
            << "the selection's end";
        EXPECT_TRUE(same_colour(shot.at(caret + 3, editor_y), 26, 26, 26)) << "after it";
        // The box starts at x 10: its border is the first column, and the background begins in the
        // next.
        EXPECT_TRUE(same_colour(shot.at(11, 20), 26, 26, 26)) << "the box's own background";
        EXPECT_TRUE(same_colour(shot.at(10, 20), 255, 255, 255)) << "its border";
    }
}

} // namespace
