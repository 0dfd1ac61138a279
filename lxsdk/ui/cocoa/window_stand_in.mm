// A stand-in for the Cocoa window until the real one lands, so that the drawer can be tested
// and pictured: a plain NSWindow whose flipped content view paints the toolkit window's
// widget tree. No input, timers or modal runs. This file goes when the real window arrives.

#import <AppKit/AppKit.h>

#include <stdexcept>

#include "lxsdk/ui/drawer.h"
#include "lxsdk/ui/mouse_platform.h"
#include "lxsdk/ui/native_window.h"
#include "lxsdk/ui/window.h"

@interface StandInView : NSView {
@public
    lxsdk::ui::native_window* nativeWindow;
}
@end

@implementation StandInView
- (BOOL)isFlipped {
    return YES;
}
- (void)drawRect:(NSRect)dirty {
    static_cast<void>(dirty);
    if (!nativeWindow || !nativeWindow->owner)
        return;
    try {
        NSRect const b = [self bounds];
        nativeWindow->owner->process_draw(
            &nativeWindow->owner->get_root_widget(),
            {0, 0, static_cast<int>(b.size.width), static_cast<int>(b.size.height)});
    } catch (...) {
        lxsdk::ui::native_window::report_current_exception();
    }
}
@end

namespace lxsdk::ui {

struct native_window_parts {};

native_window::native_window() = default;

native_window::~native_window() {
    NSWindow* const w = reinterpret_cast<NSWindow*>(hwnd);
    if (w)
        reinterpret_cast<StandInView*>([w contentView])->nativeWindow = nullptr;
    [w release];
}

void native_window::create(native_window*, ui::window* owner_window, math::ivec4 const& rect,
                           std::uint16_t) {
    owner = owner_window;
    dpi = {96, 96};
    double const screen = [[[NSScreen screens] objectAtIndex:0] frame].size.height;
    NSWindow* const w = [[NSWindow alloc]
        initWithContentRect:NSMakeRect(rect.x, screen - rect.y - rect.h, rect.w, rect.h)
                  styleMask:NSTitledWindowMask
                    backing:NSBackingStoreBuffered
                      defer:NO];
    [w setReleasedWhenClosed:NO];
    StandInView* const view =
        [[[StandInView alloc] initWithFrame:NSMakeRect(0, 0, rect.w, rect.h)] autorelease];
    view->nativeWindow = this;
    [w setContentView:view];
    hwnd = w;
}

void native_window::wrap(native_handle) {}

void native_window::detach() {
    owner = nullptr;
}

std::unique_ptr<drawer> native_window::make_drawer() {
    return std::make_unique<drawer>(*this);
}

void native_window::set_title(utils::string_view) {}

void native_window::set_rect(math::ivec4 const& rect) {
    [reinterpret_cast<NSWindow*>(hwnd) setContentSize:NSMakeSize(rect.w, rect.h)];
}

math::ivec4 native_window::get_rect() const {
    return {};
}

math::ivec4 native_window::get_client_rect() const {
    return {};
}

void native_window::center_window() {}

void native_window::fit_to_monitor() {}

void native_window::show(bool s) {
    shown = s;
    if (s)
        [reinterpret_cast<NSWindow*>(hwnd) orderFront:nil];
    else
        [reinterpret_cast<NSWindow*>(hwnd) orderOut:nil];
}

void native_window::show_no_focus() {
    show(true);
}

void native_window::update_rect(math::ivec4 const&) {
    [[reinterpret_cast<NSWindow*>(hwnd) contentView] setNeedsDisplay:YES];
}

void native_window::capture_mouse() {}

void native_window::release_mouse() {}

void native_window::set_alpha(std::uint8_t opacity) {
    alpha = opacity;
}

void native_window::show_modal() {
    throw std::logic_error("show_modal: the stand-in window has no modal run");
}

void native_window::end_modal() {}

void native_window::start_tooltip_timer() {}

void native_window::start_platform_timer(std::uint32_t, std::uint32_t) {}

void native_window::stop_platform_timer(std::uint32_t) {}

math::_vec2<int> mouse::platform::screen_dpi() {
    return {96, 96};
}

math::_vec2<int> mouse::platform::cursor_position(window const*) {
    return {};
}

void mouse::platform::apply_cursor(cursor) {}

bool keyboard::platform::is_down(key) {
    return false;
}

} // namespace lxsdk::ui
