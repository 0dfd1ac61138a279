#pragma once

#import <AppKit/AppKit.h>

class InstallerUI;

// The installer application's delegate: it runs the wizard as soon as the application has
// launched and ends the application once the wizard has gone. An installation under way is
// never cut short: while it runs, the application refuses to terminate.
@interface InstallerAppDelegate : NSObject {
    // The wizard while it exists, which is while it runs modally and until its worker has
    // been joined.
    InstallerUI* wizard;
}

- (void)applicationDidFinishLaunching:(NSNotification*)notification;
- (BOOL)applicationShouldTerminateAfterLastWindowClosed:(NSApplication*)sender;
- (NSApplicationTerminateReply)applicationShouldTerminate:(NSApplication*)sender;

@end
