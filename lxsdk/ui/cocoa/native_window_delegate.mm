#import "lxsdk/ui/cocoa/native_window_delegate.h"

#import "lxsdk/ui/cocoa/native_window_parts.h"
#include "lxsdk/ui/event_value.h"
#include "lxsdk/ui/native_window.h"
#include "lxsdk/ui/window.h"

namespace {

using lxsdk::ui::event_type;
using lxsdk::ui::native_window;

using lxsdk::ui::guarded;
using lxsdk::ui::send_to_owner;

} // namespace

@implementation NativeWindowDelegate

- (lxsdk::ui::native_window*)nativeWindow {
    return _nativeWindow;
}

- (void)setNativeWindow:(lxsdk::ui::native_window*)native {
    _nativeWindow = native;
}

- (void)setFocusEvents {
    NSNotificationCenter* const center = [NSNotificationCenter defaultCenter];
    NSWindow* const window = [self window];
    reportedSize = [[window contentView] frame].size;
    [center addObserver:self
               selector:@selector(windowDidResignKey:)
                   name:NSWindowDidResignMainNotification
                 object:window];
    [center addObserver:self
               selector:@selector(windowDidResignKey:)
                   name:NSWindowDidResignKeyNotification
                 object:window];
    [center addObserver:self
               selector:@selector(windowDidBecomeKey:)
                   name:NSWindowDidBecomeMainNotification
                 object:window];
    [center addObserver:self
               selector:@selector(windowDidBecomeKey:)
                   name:NSWindowDidBecomeKeyNotification
                 object:window];
    [center addObserver:self
               selector:@selector(windowDidResize:)
                   name:NSWindowDidResizeNotification
                 object:window];
}

- (void)windowDidBecomeKey:(NSNotification*)notification {
    (void)notification;
    if (focused)
        return;
    focused = YES;
    send_to_owner(_nativeWindow, event_type::focus_in, 0);
}

- (void)windowDidResignKey:(NSNotification*)notification {
    (void)notification;
    if (!focused)
        return;
    focused = NO;
    send_to_owner(_nativeWindow, event_type::focus_out, 0);
}

- (void)windowDidResize:(NSNotification*)notification {
    (void)notification;
    NSView* const content = [[self window] contentView];
    NSSize const size = content ? [content frame].size : NSMakeSize(0, 0);
    if (NSEqualSizes(size, reportedSize))
        return;
    reportedSize = size;
    send_to_owner(_nativeWindow, event_type::resize,
                  lxsdk::ui::pack_xy(static_cast<int>(size.width), static_cast<int>(size.height)));
}

- (BOOL)windowShouldClose:(id)sender {
    (void)sender;
    return YES;
}

// The close box of a modal window ends its run, through the toolkit window when there is
// one so that it hears its hide event as with any other end of the run.
- (void)windowWillClose:(NSNotification*)notification {
    (void)notification;
    if (!_nativeWindow || [NSApp modalWindow] != [self window])
        return;
    native_window* const native = _nativeWindow;
    guarded([=] {
        if (lxsdk::ui::window* const owner = native->owner)
            owner->end_modal(owner->modal_result);
        else
            native->end_modal();
    });
}

- (void)dealloc {
    [[NSNotificationCenter defaultCenter] removeObserver:self];
    [super dealloc];
}

@end
