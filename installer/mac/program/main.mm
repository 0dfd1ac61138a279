// lxinstaller_mac, the macOS installer: an application whose one window is the wizard. The
// delegate is set here rather than by an interface file, which the bundle does not carry.

#import <AppKit/AppKit.h>

#import "installer/mac/program/installer_app_delegate.h"

int main(int argc, char const** argv) {
    NSAutoreleasePool* const pool = [[NSAutoreleasePool alloc] init];
    // The application keeps only a weak reference to its delegate: this one lives as long as
    // the process.
    InstallerAppDelegate* const delegate = [[InstallerAppDelegate alloc] init];
    [[NSApplication sharedApplication] setDelegate:delegate];
    [pool release];
    return NSApplicationMain(argc, argv);
}
