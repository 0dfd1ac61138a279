#pragma once

#import <AppKit/AppKit.h>

namespace lxsdk::ui {
class native_window;
} // namespace lxsdk::ui

// The controller of a toolkit window: reports focus, resizing and the close box to it.
@interface NativeWindowDelegate : NSWindowController <NSWindowDelegate> {
    lxsdk::ui::native_window* _nativeWindow;
    // What the window was last told: a window hears of its focus and size from its own
    // delegation and from the observed notifications alike, and becoming key and main are
    // one focus to the toolkit.
    BOOL focused;
    NSSize reportedSize;
}

@property(assign) lxsdk::ui::native_window* nativeWindow;

- (void)setFocusEvents;
- (void)windowDidBecomeKey:(NSNotification*)notification;
- (void)windowDidResignKey:(NSNotification*)notification;
- (void)windowDidResize:(NSNotification*)notification;
- (BOOL)windowShouldClose:(id)sender;
- (void)windowWillClose:(NSNotification*)notification;

@end
