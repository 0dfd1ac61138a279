// gnustep_pictures FOLDER
// The README's pictures of the Cocoa backend, drawn on GNUstep: the window_snapshot demo
// (gnustep_window_snapshot_demo.png) and the toolkit's message popup with the installer's
// failure message (gnustep_message_popup.png).

#import <AppKit/AppKit.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "lxsdk/ui/widgets/message_popup.h"
#include "tools/window_snapshot/demo_window.h"
#include "tools/window_snapshot/window_snapshot.h"

namespace {

// What the installer shows when it could not create the plug-in file for one host version.
constexpr char const* failure_title = "Failed to install";
constexpr char const* failure_text =
    "The installation of Quorvel for After Effects CC2014 failed!\n\n"
    "Could not create the plugin file (Error code: 40).\n"
    " - Make sure that After Effects is closed\n"
    " - Make sure you have enough disk space.\n"
    " - Make sure you have administrative privileges.\n\n"
    "Please contact support if you continue to have trouble.\n\n"
    "Do you want to retry?";

void write(lxsdk::ui::window& w, std::filesystem::path const& file) {
    tools::save_window_snapshot(w, file.wstring());
    std::printf("gnustep_pictures: wrote %s\n", file.string().c_str());
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: gnustep_pictures FOLDER\n", stderr);
        return 2;
    }
    NSAutoreleasePool* const pool = [[NSAutoreleasePool alloc] init];
    [NSApplication sharedApplication];
    std::filesystem::path const folder = argv[1];
    int status = 0;
    try {
        // No shadow under the right panel: the Cocoa drawer draws none.
        tools::demo_window demo(false);
        write(demo.w, folder / "gnustep_window_snapshot_demo.png");

        lxsdk::ui::MessagePopup popup;
        popup.create(nullptr, failure_title, failure_text, lxsdk::ui::msg_button_type::yes_no);
        write(popup, folder / "gnustep_message_popup.png");
    } catch (std::exception const& e) {
        std::fprintf(stderr, "gnustep_pictures: %s\n", e.what());
        status = 1;
    }
    [pool release];
    return status;
}
