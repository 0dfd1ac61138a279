// window_snapshot_demo OUTPUT.png
// Builds a small window (a background, two panels with a shadow and a line of text) and
// writes what it shows into OUTPUT.png: a check that offscreen pictures of windows work on
// this machine, and the pattern for pictures of the application's windows.

#include <windows.h>

#include <cstdio>
#include <exception>
#include <string>

#include "demo_window.h"
#include "window_snapshot.h"

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fputs("usage: window_snapshot_demo OUTPUT.png\n", stderr);
        return 2;
    }
    try {
        tools::demo_window demo(true);
        tools::save_window_snapshot(demo.w, argv[1]);
        std::printf("window_snapshot_demo: wrote %ls\n", argv[1]);
    } catch (std::exception const& e) {
        std::fprintf(stderr, "window_snapshot_demo: %s\n", e.what());
        return 1;
    }
    return 0;
}
