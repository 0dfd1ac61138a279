#import "tests/lxsdk/ui/cocoa/event_driver.h"

#import <GNUstepGUI/GSDisplayServer.h>

#include "lxsdk/ui/window.h"

namespace cocoa_test {

NSWindow* ns_window_of(lxsdk::ui::window& w) {
    return static_cast<NSWindow*>(w.native_window->hwnd);
}

NSView* view_of(lxsdk::ui::window& w) {
    return [ns_window_of(w) contentView];
}

void place_pointer(lxsdk::ui::window& w, lxsdk::math::_vec2<int> p) {
    NSWindow* const window = ns_window_of(w);
    NSRect const content = [window contentRectForFrameRect:[window frame]];
    NSPoint const screen = NSMakePoint(content.origin.x + p.x + 0.5,
                                       content.origin.y + content.size.height - p.y - 0.5);
    [GSCurrentServer() setMouseLocation:screen onScreen:0];
}

namespace {

NSPoint pointer_in(NSWindow* window) {
    return [window convertScreenToBase:[NSEvent mouseLocation]];
}

} // namespace

NSEvent* mouse_event(lxsdk::ui::window& w, NSEventType type, NSInteger clicks) {
    NSWindow* const window = ns_window_of(w);
    return [NSEvent mouseEventWithType:type
                              location:pointer_in(window)
                         modifierFlags:0
                             timestamp:[NSDate timeIntervalSinceReferenceDate]
                          windowNumber:[window windowNumber]
                               context:nil
                           eventNumber:0
                            clickCount:clicks
                              pressure:1.0f];
}

NSEvent* enter_exit_event(lxsdk::ui::window& w, NSEventType type) {
    NSWindow* const window = ns_window_of(w);
    return [NSEvent enterExitEventWithType:type
                                  location:pointer_in(window)
                             modifierFlags:0
                                 timestamp:[NSDate timeIntervalSinceReferenceDate]
                              windowNumber:[window windowNumber]
                                   context:nil
                               eventNumber:0
                            trackingNumber:0
                                  userData:nullptr];
}

NSEvent* wheel_event(lxsdk::ui::window& w, double delta_y) {
    NSWindow* const window = ns_window_of(w);
    return [NSEvent mouseEventWithType:NSScrollWheel
                              location:pointer_in(window)
                         modifierFlags:0
                             timestamp:[NSDate timeIntervalSinceReferenceDate]
                          windowNumber:[window windowNumber]
                               context:nil
                           eventNumber:0
                            clickCount:0
                              pressure:0.0f
                          buttonNumber:0
                                deltaX:0
                                deltaY:delta_y
                                deltaZ:0];
}

NSEvent* key_event(lxsdk::ui::window& w, NSEventType type, NSString* characters,
                   unsigned short key_code, NSUInteger modifiers) {
    NSWindow* const window = ns_window_of(w);
    return [NSEvent keyEventWithType:type
                            location:NSZeroPoint
                       modifierFlags:modifiers
                           timestamp:[NSDate timeIntervalSinceReferenceDate]
                        windowNumber:[window windowNumber]
                             context:nil
                          characters:characters
         charactersIgnoringModifiers:characters
                           isARepeat:NO
                             keyCode:key_code];
}

bool run_until(std::function<bool()> const& done, double seconds) {
    NSDate* const end = [NSDate dateWithTimeIntervalSinceNow:seconds];
    while (!done() && [end timeIntervalSinceNow] > 0) {
        NSAutoreleasePool* const pool = [[NSAutoreleasePool alloc] init];
        [[NSRunLoop currentRunLoop] runMode:NSDefaultRunLoopMode
                                 beforeDate:[NSDate dateWithTimeIntervalSinceNow:0.01]];
        // Events the display sent meanwhile (exposure, configuration) are handled as the
        // application's own loop would.
        for (;;) {
            NSEvent* const event = [NSApp nextEventMatchingMask:NSAnyEventMask
                                                      untilDate:[NSDate distantPast]
                                                         inMode:NSDefaultRunLoopMode
                                                        dequeue:YES];
            if (!event)
                break;
            [NSApp sendEvent:event];
        }
        [pool release];
    }
    return done();
}

void run_for(double seconds) {
    run_until([] { return false; }, seconds);
}

} // namespace cocoa_test
