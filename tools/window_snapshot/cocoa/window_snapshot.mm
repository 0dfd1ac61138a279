#include "tools/window_snapshot/window_snapshot.h"

#import <AppKit/AppKit.h>

#include <filesystem>
#include <stdexcept>

#include "lxsdk/ui/native_window.h"
#include "lxsdk/ui/window.h"

// AppKit measures in points, which are the toolkit's units: a picture has one pixel per unit
// whatever the screen's resolution.

namespace tools {

namespace {
constexpr int points_dpi = 96;
} // namespace

void save_window_snapshot(lxsdk::ui::window& w, std::wstring const& png_path) {
    save_window_snapshot(w, png_path, points_dpi);
}

void save_window_snapshot(lxsdk::ui::window& w, std::wstring const& png_path, int dpi) {
    if (dpi != points_dpi)
        throw std::runtime_error("pictures of Cocoa windows have one pixel per unit");
    NSAutoreleasePool* const pool = [[NSAutoreleasePool alloc] init];
    try {
        NSWindow* const ns_window = reinterpret_cast<NSWindow*>(w.native_window->hwnd);
        NSView* const view = [ns_window contentView];
        NSRect const bounds = view ? [view bounds] : NSZeroRect;
        if (bounds.size.width < 1 || bounds.size.height < 1)
            throw std::runtime_error("the window has no area to paint");
        // GNUstep draws a view into a cache only while its window is on the screen.
        bool const hidden = ![ns_window isVisible];
        if (hidden)
            [ns_window orderFront:nil];
        NSBitmapImageRep* const rep = [view bitmapImageRepForCachingDisplayInRect:bounds];
        [view cacheDisplayInRect:bounds toBitmapImageRep:rep];
        if (hidden)
            [ns_window orderOut:nil];
        NSData* const png = [rep representationUsingType:NSPNGFileType
                                              properties:[NSDictionary dictionary]];
        if ([png length] == 0)
            throw std::runtime_error("unable to encode the picture");
        std::string const path = std::filesystem::path(png_path).string();
        NSString* const file = [[[NSString alloc] initWithBytes:path.data()
                                                         length:path.size()
                                                       encoding:NSUTF8StringEncoding] autorelease];
        if (!file || ![png writeToFile:file atomically:YES])
            throw std::runtime_error("unable to write the picture");
        [pool drain];
    } catch (...) {
        [pool drain];
        throw;
    }
}

} // namespace tools
