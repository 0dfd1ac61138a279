// The Cocoa backend's window through its real classes: the NSWindow a toolkit window makes,
// where it stands, its timers and its modal run.

#import <AppKit/AppKit.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "lxsdk/ui/event_manager.h"
#include "lxsdk/ui/native_window.h"
#include "lxsdk/ui/window.h"
using lxsdk::ui::window;
#include "tests/lxsdk/ui/cocoa/event_driver.h"
#include "tests/support/event_recorder.h"

// Acts on a toolkit window from the run loop, as the user or the program would in the middle
// of a modal run.
@interface ModalDriver : NSObject {
@public
    window* target;
    int result;
    bool rescued;
}
- (void)endRun;
- (void)pressCloseBox;
- (void)clickInside;
- (void)wake;
- (void)rescue;
@end

@implementation ModalDriver
- (void)endRun {
    target->end_modal(result);
}
- (void)pressCloseBox {
    [static_cast<NSWindow*>(target->native_window->hwnd) performClose:nil];
}
// A press and release for AppKit to deliver inside a pass of the modal session.
- (void)clickInside {
    cocoa_test::place_pointer(*target, {20, 20});
    [NSApp postEvent:cocoa_test::mouse_event(*target, NSLeftMouseDown) atStart:NO];
    [NSApp postEvent:cocoa_test::mouse_event(*target, NSLeftMouseUp) atStart:NO];
    // Posted events wake no run loop: a timer ends the wait of this pass.
    [self performSelector:@selector(wake) withObject:nil afterDelay:0.01];
}
- (void)wake {
}
// Ends a run that the action under test failed to end, so that the test fails instead of
// hanging.
- (void)rescue {
    rescued = true;
    target->end_modal(-1);
}
@end

using cocoa_test::ns_window_of;
using cocoa_test::run_until;
using lxsdk::math::ivec4;
using lxsdk::ui::event_type;
using lxsdk::ui::widget;

namespace {

int screen_height() {
    return static_cast<int>([[[NSScreen screens] objectAtIndex:0] frame].size.height);
}

// The content rectangle of the window in the toolkit's screen coordinates.
ivec4 content_of(NSWindow* w) {
    NSRect const r = [w contentRectForFrameRect:[w frame]];
    return {static_cast<int>(r.origin.x),
            screen_height() - static_cast<int>(r.origin.y + r.size.height),
            static_cast<int>(r.size.width), static_cast<int>(r.size.height)};
}

TEST(CocoaNativeWindow, EachFlagSetOpensWithItsMaskAndLevel) {
    struct row {
        std::uint16_t flags;
        NSUInteger mask;
        NSInteger level;
        char const* why;
    };
    std::vector<row> const rows{
        {0, NSTitledWindowMask | NSClosableWindowMask, NSNormalWindowLevel, "plain"},
        {2, NSClosableWindowMask, NSNormalWindowLevel, "popup: no title bar"},
        {8, NSTitledWindowMask | NSClosableWindowMask | NSResizableWindowMask, NSNormalWindowLevel,
         "resizable"},
        {10, NSClosableWindowMask | NSResizableWindowMask, NSNormalWindowLevel, "resizable popup"},
        {66, NSClosableWindowMask, NSModalPanelWindowLevel, "popup | topmost"},
    };
    // Windows placed before elsewhere must not pull the new ones after them.
    window earlier;
    earlier.create("earlier", {40, 40, 120, 80}, 0);
    earlier.show(true);
    for (auto const& r : rows) {
        window w;
        w.create("flags", {100, 50, 400, 300}, r.flags);
        NSWindow* const ns = ns_window_of(w);
        ASSERT_NE(ns, nil) << r.why;
        EXPECT_EQ([ns styleMask], r.mask) << r.why;
        EXPECT_EQ([ns level], r.level) << r.why;
        EXPECT_EQ([ns hidesOnDeactivate] == YES, r.flags == 66) << r.why;
        EXPECT_EQ(content_of(ns), (ivec4{100, 50, 400, 300}))
            << r.why << ": the content where the toolkit asked for it";
        EXPECT_TRUE([[ns contentView] isFlipped]) << r.why;
        EXPECT_FALSE(w.native_window->is_shown()) << r.why << ": created hidden";
    }
}

TEST(CocoaNativeWindow, SetRectPlacesTheContentAndRepeatingItMovesNothing) {
    for (std::uint16_t flags : {std::uint16_t{0}, std::uint16_t{2}}) {
        window w;
        w.create("placed", {100, 50, 400, 300}, flags);
        NSWindow* const ns = ns_window_of(w);
        w.set_rect({200, 120, 320, 240});
        EXPECT_EQ(content_of(ns), (ivec4{200, 120, 320, 240})) << flags;
        NSRect const first = [ns frame];
        w.set_rect({200, 120, 320, 240});
        w.set_rect({200, 120, 320, 240});
        EXPECT_TRUE(NSEqualRects([ns frame], first)) << flags << ": no creeping";
        EXPECT_EQ(w.native_window->get_client_rect(), (ivec4{200, 120, 320, 240})) << flags;
        ivec4 const outer = w.native_window->get_rect();
        EXPECT_LE(outer.x, 200) << flags;
        EXPECT_LE(outer.y, 120) << flags;
        EXPECT_GE(outer.w, 320) << flags;
        EXPECT_GE(outer.h, 240) << flags;
    }
}

TEST(CocoaNativeWindow, TitleIsTakenByItsLengthNotToAZero) {
    window w;
    std::string const text = "Setup of the plug-in, and more";
    w.create(lxsdk::utils::string_view(text.data(), 8), {100, 50, 200, 100}, 0);
    EXPECT_EQ(std::string([[ns_window_of(w) title] UTF8String]), "Setup of");
}

TEST(CocoaNativeWindow, ADisplayPassDrawsTheWidgetTree) {
    window w;
    w.create("draw", {100, 50, 200, 100}, 0);
    widget child;
    child.create(w.get_root_widget(), {10, 10, 50, 20});
    event_recorder events;
    events.listen(w.get_root_widget(), "root", {event_type::draw});
    events.listen(child, "child", {event_type::draw});
    w.show(true);
    events.take();
    [[ns_window_of(w) contentView] display];
    EXPECT_EQ(events.take(), (event_recorder::log_type{entry("root", event_type::draw),
                                                       entry("child", event_type::draw)}));
    w.show(false);
}

TEST(CocoaNativeWindow, AModalRunEndsByEndModalByTheCloseBoxAndFromAnEventOfTheRun) {
    struct row {
        SEL action;
        int result;
        char const* why;
    };
    std::vector<row> const rows{
        {@selector(endRun), 7, "the program ends the run with its result"},
        {@selector(pressCloseBox), 0, "the close box ends it with the result so far"},
        {@selector(clickInside), 7, "a click whose handler ends the run, as Finish does"},
    };
    for (auto const& r : rows) {
        window w;
        w.create("modal", {100, 50, 200, 100}, 0);
        lxsdk::ui::event_object listener;
        lxsdk::ui::event_manager::instance().add_event(
            &w.get_root_widget(), &listener, event_type::mouse_up,
            [&w](lxsdk::ui::event_info const&) { w.end_modal(7); });
        event_recorder events;
        events.listen(w, "w", {event_type::show, event_type::hide});
        ModalDriver* const driver = [[ModalDriver alloc] init];
        driver->target = &w;
        driver->result = 7;
        driver->rescued = false;
        [driver performSelector:r.action withObject:nil afterDelay:0.05];
        [driver performSelector:@selector(rescue) withObject:nil afterDelay:5.0];
        int const result = w.show_modal();
        [NSObject cancelPreviousPerformRequestsWithTarget:driver];
        EXPECT_FALSE(driver->rescued) << r.why;
        EXPECT_EQ(result, r.result) << r.why;
        EXPECT_FALSE(w.native_window->is_shown()) << r.why;
        EXPECT_FALSE([ns_window_of(w) isVisible]) << r.why;
        EXPECT_EQ(events.take(), (event_recorder::log_type{entry("w", event_type::show),
                                                           entry("w", event_type::hide)}))
            << r.why;
        EXPECT_THROW(w.native_window->end_modal(), std::logic_error) << r.why << ": no run left";
        [driver release];
    }
}

TEST(CocoaNativeWindow, TimersFireOnceOrRepeatedly) {
    window w;
    w.create("timers", {100, 50, 200, 100}, 0);
    widget once, repeating;
    once.create(w.get_root_widget(), {0, 0, 10, 10});
    repeating.create(w.get_root_widget(), {10, 0, 10, 10});
    event_recorder events;
    events.listen(once, "once", {event_type::timer});
    events.listen(repeating, "repeating", {event_type::timer});
    auto const count = [&events](std::string const& what) {
        return std::count(events.log.begin(), events.log.end(), what);
    };
    std::string const once_tick = entry("once", event_type::timer, 4);
    std::string const repeating_tick = entry("repeating", event_type::timer, 5);

    w.native_window->set_timer_event(once, 4, 20, true);
    w.native_window->set_timer_event(repeating, 5, 20, false);
    EXPECT_TRUE(run_until([&] { return count(repeating_tick) >= 3; }, 3.0));
    cocoa_test::run_for(0.1);
    EXPECT_EQ(count(once_tick), 1) << "a one-shot timer fires once";

    w.native_window->unset_timer_event(repeating, 5);
    events.take();
    cocoa_test::run_for(0.1);
    EXPECT_TRUE(events.log.empty()) << "an unset timer stops";
}

TEST(CocoaNativeWindow, TheTooltipTimerTicksThroughTheSameTimers) {
    window w;
    w.create("tooltip", {100, 50, 200, 100}, 0);
    w.native_window->start_tooltip_timer();
    w.native_window->start_tooltip_timer();
    EXPECT_TRUE(run_until([&] { return w.tooltip_time > 0.25f; }, 3.0));
}

TEST(CocoaNativeWindow, ASecondTimerForTheSameWidgetAndKeyReplacesNone) {
    window w;
    w.create("timers", {100, 50, 200, 100}, 0);
    widget target;
    target.create(w.get_root_widget(), {0, 0, 10, 10});
    event_recorder events;
    events.listen(target, "target", {event_type::timer});
    w.native_window->set_timer_event(target, 6, 20, false);
    w.native_window->set_timer_event(target, 6, 20, false);
    EXPECT_EQ(w.native_window->timers.size(), 1u);
    EXPECT_TRUE(run_until([&] { return !events.log.empty(); }, 3.0));
    // Had the second call started a timer of its own, it would run on after this.
    w.native_window->unset_timer_event(target, 6);
    events.take();
    cocoa_test::run_for(0.15);
    EXPECT_TRUE(events.log.empty());
}

TEST(CocoaNativeWindow, FocusAndResizeReachTheWindow) {
    window w;
    w.create("focus", {100, 50, 200, 100}, 8);
    event_recorder events;
    events.listen(w, "w", {event_type::focus_in, event_type::focus_out, event_type::resize});
    auto const heard = [&events](event_type type) {
        return std::count(events.log.begin(), events.log.end(), entry("w", type)) > 0;
    };
    w.show(true);
    EXPECT_TRUE(run_until([&] { return heard(event_type::focus_in); }, 2.0));

    window other;
    other.create("other", {400, 50, 200, 100}, 0);
    other.show(true);
    EXPECT_TRUE(run_until([&] { return heard(event_type::focus_out); }, 2.0));

    [ns_window_of(w) setContentSize:NSMakeSize(350, 260)];
    EXPECT_TRUE(run_until([&] { return heard(event_type::resize); }, 2.0));
    EXPECT_EQ(w.get_root_widget().rect, (ivec4{0, 0, 350, 260}));
    EXPECT_EQ(events.take(), (event_recorder::log_type{entry("w", event_type::focus_in),
                                                       entry("w", event_type::focus_out),
                                                       entry("w", event_type::resize)}))
        << "each change once, however many ways AppKit tells of it";
    other.show(false);
    w.show(false);
}

} // namespace
