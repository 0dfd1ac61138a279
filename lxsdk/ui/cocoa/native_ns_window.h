#pragma once

#import <AppKit/AppKit.h>

// The toolkit's top-level window. Windows without a title bar (popups, tooltips) must still
// take the keyboard.
@interface NativeWindow : NSWindow
- (BOOL)canBecomeKeyWindow;
- (BOOL)canBecomeMainWindow;
@end
