#include "lxsdk/ui/mouse_platform.h"

#import <AppKit/AppKit.h>

#import "lxsdk/ui/cocoa/platform_compat.h"
#include "lxsdk/ui/cocoa_window_geometry.h"
#include "lxsdk/ui/native_window.h"
#include "lxsdk/ui/window.h"

namespace lxsdk::ui {

namespace {

NSWindow* ns_window_of(window const* w) {
    if (!w || !w->native_window || !w->native_window->hwnd)
        return nil;
    return static_cast<NSWindow*>(w->native_window->hwnd);
}

int first_screen_height() {
    NSArray* const screens = [NSScreen screens];
    if ([screens count] == 0)
        return 0;
    return static_cast<int>([[screens objectAtIndex:0] frame].size.height);
}

} // namespace

// Points are the toolkit's units.
math::_vec2<int> mouse::platform::screen_dpi() {
    return {96, 96};
}

math::_vec2<int> mouse::platform::cursor_position(window const* client_of) {
    NSPoint const screen = [NSEvent mouseLocation];
    NSWindow* const ns_window = ns_window_of(client_of);
    if (!ns_window)
        return {static_cast<int>(screen.x), first_screen_height() - static_cast<int>(screen.y)};
    NSRect const in_window = [ns_window convertRectFromScreen:NSMakeRect(screen.x, screen.y, 0, 0)];
    // The content view is flipped: its origin is the top-left corner of the client area.
    NSRect const in_view = [[ns_window contentView] convertRect:in_window fromView:nil];
    return {static_cast<int>(in_view.origin.x), static_cast<int>(in_view.origin.y)};
}

void mouse::platform::apply_cursor(cursor shape) {
    NSCursor* chosen = nil;
    switch (shape) {
    case cursor::arrow:
        chosen = [NSCursor arrowCursor];
        break;
    case cursor::move:
        chosen = [NSCursor closedHandCursor];
        break;
    case cursor::size_we:
        chosen = [NSCursor resizeLeftRightCursor];
        break;
    case cursor::size_ns:
        chosen = [NSCursor resizeUpDownCursor];
        break;
    case cursor::text:
        chosen = [NSCursor IBeamCursor];
        break;
    case cursor::hand:
        chosen = [NSCursor pointingHandCursor];
        break;
    case cursor::size_nwse:
    case cursor::size_nwse_2:
    case cursor::size_nesw:
        // No diagonal cursors here: the current one stays.
        break;
    }
    [chosen set];
}

bool keyboard::platform::is_down(key k) {
    return cocoa_key_down(k, [](std::uint16_t code) {
        return CGEventSourceKeyState(kCGEventSourceStateCombinedSessionState, code);
    });
}

} // namespace lxsdk::ui
