// The toolkit's window on AppKit. Coordinates are points, which play the role of the 96-dpi
// units: nothing is scaled. AppKit's screen has its origin at the bottom left of the first
// screen; every rectangle crossing over is flipped (cocoa_window_geometry.h).

#include "lxsdk/ui/native_window.h"

#import <AppKit/AppKit.h>

#include <memory>
#include <stdexcept>
#include <utility>

#import "lxsdk/ui/cocoa/native_ns_window.h"
#import "lxsdk/ui/cocoa/native_view.h"
#import "lxsdk/ui/cocoa/native_window_delegate.h"
#import "lxsdk/ui/cocoa/native_window_parts.h"
#import "lxsdk/ui/cocoa/platform_compat.h"
#include "lxsdk/ui/cocoa_window_geometry.h"
#include "lxsdk/ui/drawer.h"

namespace lxsdk::ui {

namespace {

constexpr std::uint32_t tooltip_period_ms = 100;

int first_screen_height() {
    NSArray* const screens = [NSScreen screens];
    if ([screens count] == 0)
        return 0;
    return static_cast<int>([[screens objectAtIndex:0] frame].size.height);
}

NSRect to_ns_rect(math::ivec4 const& r) {
    return NSMakeRect(r.x, r.y, r.w, r.h);
}

math::ivec4 to_ivec4(NSRect const& r) {
    return {static_cast<int>(r.origin.x), static_cast<int>(r.origin.y),
            static_cast<int>(r.size.width), static_cast<int>(r.size.height)};
}

NSString* make_string(utils::string_view text) {
    NSString* const made = [[NSString alloc] initWithBytes:text.data()
                                                    length:text.size()
                                                  encoding:NSUTF8StringEncoding];
    return made ? [made autorelease] : @"";
}

} // namespace

native_window::native_window() : parts(std::make_unique<native_window_parts>()) {}

native_window::~native_window() {
    for (auto& [id, timer] : parts->timers)
        [timer.get() invalidate];
    parts->timers.clear();
    for (NSModalSession* session : {&parts->modal_session, &parts->ended_session})
        if (*session)
            [NSApp endModalSession:std::exchange(*session, nullptr)];
    NativeWindow* const window = parts->ns_window.get();
    if (!window)
        return;
    [window setDelegate:nil];
    [parts->delegate.get() setNativeWindow:nullptr];
    parts->delegate.reset();
    [parts->view setNativeWindow:nullptr];
    [window orderOut:nil];
    [window setContentView:nil];
    parts->view = nil;
    parts->ns_window.reset();
}

void native_window::create(native_window*, ui::window* owner_window, math::ivec4 const& rect,
                           std::uint16_t flags) {
    if (parts->ns_window)
        throw std::logic_error("create: the native window exists already");
    owner = owner_window;
    resizable = (flags & window_flags::resizable) != 0;

    NSRect const content = to_ns_rect(flip_rect(rect, first_screen_height()));
    NativeWindow* const window = [[NativeWindow alloc] initWithContentRect:content
                                                                 styleMask:cocoa_style_mask(flags)
                                                                   backing:NSBackingStoreBuffered
                                                                     defer:NO];
    parts->ns_window.reset(window);
    hwnd = window;
    [window setReleasedWhenClosed:NO];
    if (flags & window_flags::topmost) {
        [window setLevel:CGWindowLevelForKey(kCGModalPanelWindowLevelKey)];
        [window setHidesOnDeactivate:YES];
    }

    NativeView* const view =
        [[[NativeView alloc] initWithFrame:NSMakeRect(0, 0, rect.w, rect.h)] autorelease];
    [view setNativeWindow:this];
    [window setContentView:view];
    parts->view = view;

    NSValue* const resolution = [[window deviceDescription] objectForKey:NSDeviceResolution];
    NSSize const device = resolution ? [resolution sizeValue] : NSMakeSize(72, 72);
    dpi = {static_cast<int>(device.width), static_cast<int>(device.height)};

    // A window controller cascades its window from the last one it placed; the toolkit
    // places its windows itself.
    NSRect const placed = [window frame];
    NativeWindowDelegate* const delegate = [[NativeWindowDelegate alloc] initWithWindow:window];
    parts->delegate.reset(delegate);
    [delegate setShouldCascadeWindows:NO];
    if (!NSEqualRects([window frame], placed))
        [window setFrame:placed display:NO];
    [delegate setNativeWindow:this];
    [delegate setFocusEvents];
    [window setDelegate:delegate];
    parts->frame = [window frame];
}

void native_window::wrap(native_handle foreign) {
    hwnd = foreign;
}

void native_window::detach() {
    owner = nullptr;
}

std::unique_ptr<drawer> native_window::make_drawer() {
    return std::make_unique<drawer>(*this);
}

void native_window::set_title(utils::string_view title) {
    [parts->ns_window.get() setTitle:make_string(title)];
}

void native_window::set_rect(math::ivec4 const& rect) {
    NativeWindow* const window = parts->ns_window.get();
    if (!window)
        return;
    NSRect const current = [window frame];
    NSRect const content = [[window contentView] bounds];
    NSRect const placed = to_ns_rect(cocoa_frame_for(rect, first_screen_height(),
                                                     {current.size.width, current.size.height},
                                                     {content.size.width, content.size.height}));
    parts->frame = placed;
    if (!NSEqualRects(placed, current))
        [window setFrame:placed display:YES];
    NSSize const now = [[window contentView] frame].size;
    if (static_cast<int>(now.width) != rect.w || static_cast<int>(now.height) != rect.h)
        [window setContentSize:NSMakeSize(rect.w, rect.h)];
    maximized = false;
}

math::ivec4 native_window::get_rect() const {
    return flip_rect(to_ivec4(parts->frame), first_screen_height());
}

math::ivec4 native_window::get_client_rect() const {
    NativeWindow* const window = parts->ns_window.get();
    if (!window)
        return {};
    return flip_rect(to_ivec4([window contentRectForFrameRect:parts->frame]),
                     first_screen_height());
}

void native_window::center_window() {
    NativeWindow* const window = parts->ns_window.get();
    [window center];
    if (window)
        parts->frame = [window frame];
}

void native_window::fit_to_monitor() {}

void native_window::show(bool s) {
    shown = s;
    if (s)
        [parts->ns_window.get() makeKeyAndOrderFront:NSApp];
    else
        [parts->ns_window.get() orderOut:NSApp];
}

void native_window::show_no_focus() {
    shown = true;
    NativeWindow* const window = parts->ns_window.get();
    [window setLevel:CGWindowLevelForKey(kCGModalPanelWindowLevelKey) + 1];
    [window orderFront:nil];
}

void native_window::update_rect(math::ivec4 const&) {
    // The view repaints whole: the draw pass clips every widget to itself.
    [[parts->ns_window.get() contentView] setNeedsDisplay:YES];
}

void native_window::capture_mouse() {
    // AppKit delivers a drag to the view it began in; only the cursor must stay.
    [parts->ns_window.get() disableCursorRects];
}

void native_window::release_mouse() {
    [parts->ns_window.get() enableCursorRects];
}

void native_window::set_alpha(std::uint8_t opacity) {
    alpha = opacity;
    [parts->ns_window.get() setAlphaValue:opacity / 255.0];
}

void native_window::show_modal() {
    NativeWindow* const window = parts->ns_window.get();
    if (!window)
        throw std::logic_error("show_modal: a modal run needs a created window");
    if (parts->modal_session)
        throw std::logic_error("show_modal: the window runs modally already");
    shown = true;
    modal = true;
    [window makeKeyAndOrderFront:NSApp];
    parts->modal_session = [NSApp beginModalSessionForWindow:window];
    // A handler inside the run may destroy the window, which ends the session; the loop
    // then ends without touching it again.
    std::weak_ptr<void const> const watch = lifetime;
    auto const pass_over = [&] {
        if (watch.expired())
            return;
        parts->in_modal_pass = false;
        if (parts->ended_session)
            [NSApp endModalSession:std::exchange(parts->ended_session, nullptr)];
    };
    while (!watch.expired() && parts->modal_session) {
        NSAutoreleasePool* const pass = [[NSAutoreleasePool alloc] init];
        try {
            parts->in_modal_pass = true;
            NSInteger const response = [NSApp runModalSession:parts->modal_session];
            pass_over();
            // Stopped from elsewhere (stopModal, abortModal): the run is over all the same.
            if (!watch.expired() && parts->modal_session && response != NSRunContinuesResponse)
                end_modal();
            // The toolkit's timers run in the default mode; the wait ends at the next event
            // or timer.
            if (!watch.expired() && parts->modal_session)
                [[NSRunLoop currentRunLoop] runMode:NSDefaultRunLoopMode
                                         beforeDate:[NSDate distantFuture]];
        } catch (...) {
            pass_over();
            report_current_exception();
        }
        [pass release];
    }
}

void native_window::end_modal() {
    if (!parts->modal_session)
        throw std::logic_error("end_modal: the window does not run modally");
    NSModalSession const session = parts->modal_session;
    parts->modal_session = nullptr;
    modal = false;
    shown = false;
    [parts->ns_window.get() orderOut:NSApp];
    if (parts->in_modal_pass)
        parts->ended_session = session;
    else
        [NSApp endModalSession:session];
}

void native_window::start_tooltip_timer() {
    start_platform_timer(tooltip_timer_id, tooltip_period_ms);
}

void native_window::start_platform_timer(std::uint32_t id, std::uint32_t ms) {
    // A restart replaces the running timer.
    stop_platform_timer(id);
    if (!parts->view)
        return;
    auto const entry = timers.find(id);
    bool const once = entry != timers.end() && entry->second.once;
    NSTimeInterval const seconds = static_cast<double>(static_cast<float>(ms) * 0.001f);
    NSTimer* const timer = [NSTimer timerWithTimeInterval:seconds
                                                   target:parts->view
                                                 selector:@selector(timerTick:)
                                                 userInfo:[NSNumber numberWithUnsignedInt:id]
                                                  repeats:once ? NO : YES];
    [[NSRunLoop currentRunLoop] addTimer:timer forMode:NSDefaultRunLoopMode];
    parts->timers[id] = retained<NSTimer>([timer retain]);
}

void native_window::stop_platform_timer(std::uint32_t id) {
    auto const found = parts->timers.find(id);
    if (found == parts->timers.end())
        return;
    [found->second.get() invalidate];
    parts->timers.erase(found);
}

} // namespace lxsdk::ui
