#pragma once

#import <AppKit/AppKit.h>

#include "lxsdk/ui/event_info.h"

namespace lxsdk::ui {
class native_window;
} // namespace lxsdk::ui

// The content view of every toolkit window: turns AppKit's events into the toolkit's, paints
// through the window's draw pass and runs its timers. Flipped, so that its origin is the
// top-left corner as the toolkit's. Every handler does nothing while no native window is set.
@interface NativeView : NSView <NSDraggingSource, NSPasteboardItemDataProvider> {
    NSTrackingArea* trackArea;
    lxsdk::ui::native_window* _nativeWindow;
}

@property(assign) lxsdk::ui::native_window* nativeWindow;

- (void)addTags;
- (void)removeTags;
- (void)onSize:(NSNotification*)notification;
- (void)processKey:(NSEvent*)event eventType:(lxsdk::ui::event_type)type;
- (void)timerTick:(NSTimer*)timer;

@end
