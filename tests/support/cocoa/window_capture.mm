#include "tests/support/cocoa/window_capture.h"

#import <AppKit/AppKit.h>

#include <cstdlib>
#include <sstream>
#include <stdexcept>

#include "lxsdk/ui/native_window.h"
#include "lxsdk/ui/window.h"

namespace lxsdk::ui::testing {

namespace {

// GNUstep's cache of a view holds 8-bit samples, one plane, alpha last and premultiplied;
// the other layouts are read as well, so that a change there fails no probe silently.
void copy_pixels(NSBitmapImageRep* rep, captured_window& shot) {
    if ([rep isPlanar] || [rep bitsPerSample] != 8 || [rep samplesPerPixel] != 4)
        throw std::runtime_error("the window's picture is not in 8-bit RGBA");
    NSBitmapFormat const format = [rep bitmapFormat];
    bool const alpha_first = (format & NSAlphaFirstBitmapFormat) != 0;
    bool const premultiplied = (format & NSAlphaNonpremultipliedBitmapFormat) == 0;
    unsigned char const* const data = [rep bitmapData];
    auto const row = static_cast<std::size_t>([rep bytesPerRow]);
    auto const width = static_cast<std::size_t>(shot.width);
    shot.pixels.resize(width * static_cast<std::size_t>(shot.height) * 4);
    for (std::size_t y = 0; y < static_cast<std::size_t>(shot.height); ++y)
        for (std::size_t x = 0; x < width; ++x) {
            unsigned char const* const in = data + y * row + x * 4;
            std::uint8_t* const out = shot.pixels.data() + (y * width + x) * 4;
            unsigned const a = alpha_first ? in[0] : in[3];
            unsigned char const* const colour = alpha_first ? in + 1 : in;
            for (int i = 0; i < 3; ++i)
                out[i] = static_cast<std::uint8_t>(!premultiplied ? colour[i]
                                                   : a == 0       ? 0
                                                                  : (colour[i] * 255u + a / 2) / a);
            out[3] = static_cast<std::uint8_t>(a);
        }
}

bool near(captured_window::rgba const& pixel, math::vec4 const& colour) {
    float const want[3] = {colour.r, colour.g, colour.b};
    for (std::size_t i = 0; i < 3; ++i)
        if (std::abs(static_cast<int>(pixel[i]) - static_cast<int>(want[i] * 255.0f)) > 40)
            return false;
    return true;
}

} // namespace

std::vector<std::string> failed_probes(captured_window const& shot, std::span<probe const> probes) {
    std::vector<std::string> failed;
    captured_window::rgba const background = shot.at(0, 0);
    for (probe const& p : probes) {
        captured_window::rgba const seen = shot.at(p.x, p.y);
        if (p.colour ? near(seen, *p.colour) : seen == background)
            continue;
        std::ostringstream line;
        line << p.x << ", " << p.y << " (" << p.why << ") shows " << int{seen[0]} << " "
             << int{seen[1]} << " " << int{seen[2]};
        failed.push_back(line.str());
    }
    return failed;
}

captured_window capture_window(window& w) {
    NSAutoreleasePool* const pool = [[NSAutoreleasePool alloc] init];
    try {
        NSWindow* const ns_window = reinterpret_cast<NSWindow*>(w.native_window->hwnd);
        NSView* const view = [ns_window contentView];
        if (!view)
            throw std::logic_error("the window has no content view");
        // GNUstep draws a view into a cache only while its window is on the screen.
        bool const hidden = ![ns_window isVisible];
        if (hidden)
            [ns_window orderFront:nil];
        NSRect const bounds = [view bounds];
        NSBitmapImageRep* const rep = [view bitmapImageRepForCachingDisplayInRect:bounds];
        [view cacheDisplayInRect:bounds toBitmapImageRep:rep];
        if (hidden)
            [ns_window orderOut:nil];
        captured_window shot;
        shot.width = static_cast<int>([rep pixelsWide]);
        shot.height = static_cast<int>([rep pixelsHigh]);
        copy_pixels(rep, shot);
        [pool drain];
        return shot;
    } catch (...) {
        [pool drain];
        throw;
    }
}

} // namespace lxsdk::ui::testing
