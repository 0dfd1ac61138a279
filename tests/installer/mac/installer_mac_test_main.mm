// The main of the installation system's tests: Foundation under an autorelease pool that lives
// as long as the run. The system opens no window, so no application is made.

#import <Foundation/Foundation.h>
#include <gmock/gmock.h>

int main(int argc, char** argv) {
    NSAutoreleasePool* const pool = [[NSAutoreleasePool alloc] init];
    testing::InitGoogleMock(&argc, argv);
    int const status = RUN_ALL_TESTS();
    [pool release];
    return status;
}
