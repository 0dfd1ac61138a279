#import "lxsdk/ui/cocoa/native_ns_window.h"

@implementation NativeWindow

- (BOOL)canBecomeKeyWindow {
    return YES;
}

- (BOOL)canBecomeMainWindow {
    return YES;
}

- (void)dealloc {
    [super dealloc];
}

@end
