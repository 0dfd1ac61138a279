// The test programs run inside an application on GNUstep's screen.

#import <AppKit/AppKit.h>
#include <gtest/gtest.h>

TEST(CocoaApplication, RunsWithAScreen) {
    ASSERT_NE(NSApp, nil);
    NSArray* const screens = [NSScreen screens];
    ASSERT_GT([screens count], 0u);
    EXPECT_GT([[screens objectAtIndex:0] frame].size.height, 0);
}
