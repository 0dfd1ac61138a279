// AppKit's events, built with NSEvent and sent to a toolkit window's view, as the toolkit's
// events on the widget under the pointer or with the focus.

#import <AppKit/AppKit.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "lxsdk/ui/event_manager.h"
#include "lxsdk/ui/keyboard.h"
#include "lxsdk/ui/native_window.h"
#include "lxsdk/ui/window.h"
#include "tests/lxsdk/ui/cocoa/event_driver.h"
#include "tests/support/event_recorder.h"

using cocoa_test::key_event;
using cocoa_test::mouse_event;
using cocoa_test::view_of;
using lxsdk::ui::event_type;
using lxsdk::ui::widget;
using lxsdk::ui::window;
using lxsdk::ui::keyboard::key;
using log_type = event_recorder::log_type;

namespace {

constexpr unsigned short tab_code = 48;
constexpr unsigned short space_code = 49;
constexpr unsigned short command_code = 55;
constexpr unsigned short shift_code = 56;
constexpr unsigned short control_code = 59;
constexpr unsigned short right_shift_code = 60;
constexpr unsigned short right_control_code = 62;

NSString* utf16(std::u16string const& text) {
    return [NSString stringWithCharacters:reinterpret_cast<unichar const*>(text.data())
                                   length:text.size()];
}

// A shown 300×200 window with two focusable widgets side by side, left and right, each
// 100×100 at the top; the pointer rests over the right one.
class CocoaViewEvents : public ::testing::Test {
protected:
    void SetUp() override {
        w.create("events", {100, 50, 300, 200}, 0);
        for (widget* x : {&left, &right})
            x->focusable = true;
        left.create(w.get_root_widget(), {0, 0, 100, 100});
        right.create(w.get_root_widget(), {150, 0, 100, 100});
        w.show(true);
        cocoa_test::run_for(0.02);
        cocoa_test::place_pointer(w, {200, 50});
    }
    void TearDown() override {
        // Every key the test held goes up again: the key state outlives the window.
        for (unsigned short code : {control_code, shift_code, command_code})
            send_key(NSFlagsChanged, @"", code, 0);
        w.show(false);
    }

    void listen(std::initializer_list<event_type> types) {
        events.listen(left, "left", types);
        events.listen(right, "right", types);
    }
    void send_key(NSEventType type, NSString* characters, unsigned short code,
                  NSUInteger modifiers) {
        NSEvent* const event = key_event(w, type, characters, code, modifiers);
        NSView* const view = view_of(w);
        if (type == NSKeyDown)
            [view keyDown:event];
        else if (type == NSKeyUp)
            [view keyUp:event];
        else
            [view flagsChanged:event];
    }

    NSWindow* ns_window_of_test() { return cocoa_test::ns_window_of(w); }

    window w;
    widget left, right;
    event_recorder events;
};

TEST_F(CocoaViewEvents, MouseEventsReachTheWidgetUnderThePointer) {
    listen({event_type::mouse_down, event_type::mouse_up, event_type::mouse_double_click,
            event_type::mouse_wheel});
    NSView* const view = view_of(w);
    [view mouseDown:mouse_event(w, NSLeftMouseDown)];
    [view mouseUp:mouse_event(w, NSLeftMouseUp)];
    [view mouseDown:mouse_event(w, NSLeftMouseDown, 2)];
    [view rightMouseDown:mouse_event(w, NSRightMouseDown)];
    [view rightMouseUp:mouse_event(w, NSRightMouseUp)];
    [view scrollWheel:cocoa_test::wheel_event(w, 1.5)];
    EXPECT_EQ(
        events.take(),
        (log_type{
            entry("right", event_type::mouse_down, 0), entry("right", event_type::mouse_up, 0),
            entry("right", event_type::mouse_double_click, 0),
            entry("right", event_type::mouse_down, 2), entry("right", event_type::mouse_up, 2),
            entry("right", event_type::mouse_wheel, std::bit_cast<std::uint64_t>(60.0))}));
}

TEST_F(CocoaViewEvents, LeavingTheViewLeavesTheHoveredWidget) {
    listen({event_type::mouse_enter, event_type::mouse_leave});
    NSView* const view = view_of(w);
    [view mouseEntered:cocoa_test::enter_exit_event(w, NSMouseEntered)];
    [view mouseMoved:mouse_event(w, NSMouseMoved)];
    EXPECT_TRUE(w.mouse_tracking);
    [view mouseExited:cocoa_test::enter_exit_event(w, NSMouseExited)];
    EXPECT_FALSE(w.mouse_tracking);
    EXPECT_EQ(events.take(), (log_type{entry("right", event_type::mouse_enter),
                                       entry("right", event_type::mouse_leave)}));
    EXPECT_EQ(w.hovered, nullptr);
}

TEST_F(CocoaViewEvents, KeysAndTypedTextReachTheFocusedWidget) {
    w.set_focus(&left, lxsdk::ui::focus_cause::program);
    events.listen(left, "left", {event_type::key_down, event_type::key_up, event_type::key_char});
    struct row {
        std::u16string characters;
        NSUInteger modifiers;
        log_type expected;
        char const* why;
    };
    auto const down = [](std::uint64_t v) { return entry("left", event_type::key_down, v); };
    auto const typed = [](std::uint64_t v) { return entry("left", event_type::key_char, v); };
    std::vector<row> const rows{
        {u"a", 0, {down('A'), typed('a')}, "a letter: its upper case pressed, itself typed"},
        {u"\u007f", 0, {down(127), typed(127)}, "Backspace deletes backward: 127"},
        {u"\r", 0, {down(13), typed(13)}, "Enter inserts a new line: 13"},
        {u"\u001b", 0, {down(27), typed(27)}, "Escape cancels: 27"},
        {u"\u00e9\U0001F600",
         0,
         {down(0xE9), typed(0xE9), typed(0xD83D), typed(0xDE00)},
         "one key_char per UTF-16 unit, a surrogate pair as two"},
    };
    for (auto const& r : rows) {
        send_key(NSKeyDown, utf16(r.characters), 0, r.modifiers);
        EXPECT_EQ(events.take(), r.expected) << r.why;
    }
    send_key(NSKeyUp, @"a", 0, 0);
    EXPECT_EQ(events.take(), (log_type{entry("left", event_type::key_up, 'A')}));
}

TEST_F(CocoaViewEvents, TabAndShiftTabMoveTheFocusBothWays) {
    event_recorder on_window;
    on_window.listen(w, "w", {event_type::key_char});
    w.set_focus(&left, lxsdk::ui::focus_cause::program);
    send_key(NSKeyDown, @"\t", tab_code, 0);
    send_key(NSKeyUp, @"\t", tab_code, 0);
    EXPECT_EQ(w.focused, &right);
    send_key(NSFlagsChanged, @"", shift_code, NSShiftKeyMask);
    send_key(NSKeyDown, utf16(u"\u0019"), tab_code, NSShiftKeyMask);
    send_key(NSKeyUp, utf16(u"\u0019"), tab_code, NSShiftKeyMask);
    send_key(NSFlagsChanged, @"", shift_code, 0);
    EXPECT_EQ(w.focused, &left);
    EXPECT_EQ(on_window.take(),
              (log_type{entry("w", event_type::key_char, 9), entry("w", event_type::key_char, 9)}));
}

TEST_F(CocoaViewEvents, KeyStateFollowsKeyAndModifierEvents) {
    struct step {
        NSEventType type;
        NSString* characters;
        unsigned short code;
        NSUInteger modifiers;
        std::vector<key> down;
        char const* why;
    };
    std::vector<step> const steps{
        {NSFlagsChanged,
         @"",
         control_code,
         NSControlKeyMask,
         {key::ctrl, key::left_ctrl},
         "left Control"},
        {NSFlagsChanged, @"", control_code, 0, {}, "released"},
        {NSFlagsChanged,
         @"",
         right_control_code,
         NSControlKeyMask,
         {key::right_ctrl},
         "right Control"},
        {NSFlagsChanged, @"", right_control_code, 0, {}, "released"},
        {NSFlagsChanged, @"", right_shift_code, NSShiftKeyMask, {key::right_shift}, "right Shift"},
        {NSFlagsChanged, @"", right_shift_code, 0, {}, "released"},
        {NSFlagsChanged,
         @"",
         command_code,
         NSCommandKeyMask,
         {key::alt, key::left_alt, key::right_alt},
         "Command is every alt key"},
        {NSKeyDown,
         @" ",
         space_code,
         NSCommandKeyMask,
         {key::alt, key::left_alt, key::right_alt, key::space},
         "space with Command"},
        {NSKeyUp, @" ", space_code, 0, {}, "a key event without the flag lifts Command too"},
        {NSKeyDown,
         @"\t",
         tab_code,
         NSShiftKeyMask,
         {key::tab, key::shift, key::left_shift},
         "Shift read from a key event's flags"},
        {NSKeyUp, @"\t", tab_code, 0, {}, "all up"},
    };
    std::vector<key> const all{key::ctrl,       key::left_ctrl,   key::right_ctrl, key::shift,
                               key::left_shift, key::right_shift, key::alt,        key::left_alt,
                               key::right_alt,  key::space,       key::tab};
    for (auto const& s : steps) {
        send_key(s.type, s.characters, s.code, s.modifiers);
        for (key k : all) {
            bool const expected = std::find(s.down.begin(), s.down.end(), k) != s.down.end();
            EXPECT_EQ(lxsdk::ui::keyboard::is_key_down(k), expected)
                << s.why << ": key " << static_cast<unsigned>(k);
        }
    }
}

TEST_F(CocoaViewEvents, KeyEquivalentsNobodyHearsAreLeftToTheMenus) {
    NSView* const view = view_of(w);
    NSEvent* const quit = key_event(w, NSKeyDown, @"q", 12, NSCommandKeyMask);
    EXPECT_FALSE([view performKeyEquivalent:quit]) << "no widget listens for keys";

    w.set_focus(&left, lxsdk::ui::focus_cause::program);
    events.listen(left, "left", {event_type::key_down});
    EXPECT_TRUE([view performKeyEquivalent:quit]);
    EXPECT_EQ(events.take(), (log_type{entry("left", event_type::key_down, 'Q')}));
}

TEST_F(CocoaViewEvents, TypingThroughTheApplicationReachesTheFocusedWidget) {
    // Plain keys must not be taken for key equivalents on their way to the view.
    [ns_window_of_test() makeKeyWindow];
    w.set_focus(&left, lxsdk::ui::focus_cause::program);
    events.listen(left, "left", {event_type::key_down, event_type::key_char});
    [NSApp sendEvent:key_event(w, NSKeyDown, @"x", 7, 0)];
    EXPECT_EQ(events.take(), (log_type{entry("left", event_type::key_down, 'X'),
                                       entry("left", event_type::key_char, 'x')}));
}

} // namespace
