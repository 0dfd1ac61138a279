// The Cocoa backend's window through its real classes: the NSWindow a toolkit window makes,
// where it stands, its timers and its modal run.

#import <AppKit/AppKit.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "lxsdk/ui/event_manager.h"
#include "lxsdk/ui/native_window.h"
#include "lxsdk/ui/window.h"
#include "tests/lxsdk/ui/cocoa/event_driver.h"
#include "tests/support/event_recorder.h"

using cocoa_test::ns_window_of;
using cocoa_test::run_until;
using lxsdk::math::ivec4;
using lxsdk::ui::event_type;
using lxsdk::ui::widget;
using lxsdk::ui::window;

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

} // namespace
