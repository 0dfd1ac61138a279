// window_snapshot_demo OUTPUT.png
// The demo window of the Windows build, drawn by the Cocoa backend: a check that pictures of
// windows work here. The Cocoa drawer has no shadows (no window of the installer has one), so
// the right panel is drawn without its shadow.

#import <AppKit/AppKit.h>

#include <cstdio>
#include <exception>
#include <filesystem>

#include "tools/window_snapshot/demo_window.h"
#include "tools/window_snapshot/window_snapshot.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: window_snapshot_demo OUTPUT.png\n", stderr);
        return 2;
    }
    NSAutoreleasePool* const pool = [[NSAutoreleasePool alloc] init];
    [NSApplication sharedApplication];
    int status = 0;
    try {
        tools::demo_window demo(false);
        tools::save_window_snapshot(demo.w, std::filesystem::path(argv[1]).wstring());
        std::printf("window_snapshot_demo: wrote %s (the right panel without its shadow: the "
                    "Cocoa drawer draws none)\n",
                    argv[1]);
    } catch (std::exception const& e) {
        std::fprintf(stderr, "window_snapshot_demo: %s\n", e.what());
        status = 1;
    }
    [pool release];
    return status;
}
