// The main of every Cocoa test program: the tests run inside an application (windows, events
// and timers need NSApp) and under an autorelease pool that lives as long as the run.

#import <AppKit/AppKit.h>
#include <gmock/gmock.h>

int main(int argc, char** argv) {
    NSAutoreleasePool* const pool = [[NSAutoreleasePool alloc] init];
    [NSApplication sharedApplication];
    [NSApp finishLaunching];
    testing::InitGoogleMock(&argc, argv);
    int const status = RUN_ALL_TESTS();
    [pool release];
    return status;
}
