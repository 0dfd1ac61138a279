#pragma once

#import <AppKit/AppKit.h>

namespace lxsdk::ui {
class native_window;
} // namespace lxsdk::ui

// The controller of a toolkit window: reports focus, resizing and the close box to it.
@interface NativeWindowDelegate : NSWindowController <NSWindowDelegate> {
    lxsdk::ui::native_window* _nativeWindow;
}

@property(assign) lxsdk::ui::native_window* nativeWindow;

- (void)setFocusEvents;
- (void)windowDidBecomeKey:(NSNotification*)notification;
- (void)windowDidResignKey:(NSNotification*)notification;
- (void)windowDidResize:(NSNotification*)notification;
- (BOOL)windowShouldClose:(id)sender;
- (void)windowWillClose:(NSNotification*)notification;

@end
