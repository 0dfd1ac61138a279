#import "lxsdk/ui/cocoa/native_view.h"

#include <bit>
#include <cstdint>

#import "lxsdk/ui/cocoa/native_window_parts.h"
#import "lxsdk/ui/cocoa/platform_compat.h"
#include "lxsdk/ui/event_manager.h"
#include "lxsdk/ui/native_window.h"
#include "lxsdk/ui/window.h"

namespace {

using lxsdk::ui::event_type;
using lxsdk::ui::native_window;

constexpr NSTrackingAreaOptions tracking_options = NSTrackingMouseEnteredAndExited |
                                                   NSTrackingMouseMoved | NSTrackingActiveAlways |
                                                   NSTrackingInVisibleRect;
// A wheel notch of AppKit's (deltaY 1) is 40 of the toolkit's wheel units.
constexpr double wheel_scale = 40.0;
// The toolkit numbers the buttons 0 left, 2 right.
constexpr std::uint64_t left_button = 0;
constexpr std::uint64_t right_button = 2;

constexpr std::uint64_t backspace_char = 127;
constexpr std::uint64_t tab_char = 9;
constexpr std::uint64_t enter_char = 13;
constexpr std::uint64_t escape_char = 27;

lxsdk::ui::window* owner_of(native_window* native) {
    return native ? native->owner : nullptr;
}

using lxsdk::ui::guarded;
using lxsdk::ui::send_to_owner;

// Only ASCII letters change, as the C library's toupper does in the C locale.
std::uint64_t key_value(unichar unit) {
    return unit >= 'a' && unit <= 'z' ? unit - 'a' + 'A' : unit;
}

// Whether the focused widget or the window listens for key presses: a key equivalent that
// nobody takes is left to the menus (the standard quit and close keys).
bool key_is_heard(lxsdk::ui::window& owner) {
    auto& events = lxsdk::ui::event_manager::instance();
    lxsdk::ui::widget* const focused = owner.focused;
    return (focused && focused->is_usable() && events.has_event(focused, event_type::key_down)) ||
           events.has_event(&owner, event_type::key_down);
}

struct command_char {
    SEL command;
    std::uint64_t value;
};

} // namespace

@implementation NativeView

- (lxsdk::ui::native_window*)nativeWindow {
    return _nativeWindow;
}

- (void)setNativeWindow:(lxsdk::ui::native_window*)native {
    _nativeWindow = native;
}

- (id)initWithFrame:(NSRect)frame {
    self = [super initWithFrame:frame];
    if (!self)
        return nil;
    trackArea = nil;
    _nativeWindow = nullptr;
    [self addTags];
    [self setPostsFrameChangedNotifications:YES];
    [self setPostsBoundsChangedNotifications:YES];
    NSNotificationCenter* const center = [NSNotificationCenter defaultCenter];
    [center addObserver:self
               selector:@selector(onSize:)
                   name:NSViewFrameDidChangeNotification
                 object:self];
    [center addObserver:self
               selector:@selector(onSize:)
                   name:NSViewBoundsDidChangeNotification
                 object:self];
    return self;
}

- (void)dealloc {
    [[NSNotificationCenter defaultCenter] removeObserver:self];
    [self removeTags];
    [super dealloc];
}

- (void)addTags {
    if (trackArea)
        return;
    trackArea = [[NSTrackingArea alloc] initWithRect:[self bounds]
                                             options:tracking_options
                                               owner:self
                                            userInfo:nil];
    [self addTrackingArea:trackArea];
}

- (void)removeTags {
    if (!trackArea)
        return;
    [self removeTrackingArea:trackArea];
    [trackArea release];
    trackArea = nil;
}

- (void)onSize:(NSNotification*)notification {
    (void)notification;
    [self setNeedsDisplay:YES];
    [self removeTags];
    [self addTags];
}

// The tracking follows the view into its window, which is where the moves come from.
- (void)viewDidMoveToWindow {
    [self removeTags];
    [self addTags];
}

- (BOOL)isFlipped {
    return YES;
}

- (BOOL)acceptsFirstResponder {
    return YES;
}

- (BOOL)acceptsFirstMouse:(NSEvent*)event {
    (void)event;
    return YES;
}

- (void)mouseDown:(NSEvent*)event {
    if (!_nativeWindow)
        return;
    _nativeWindow->parts->mouse_down_event.reset([event retain]);
    // A double click is 3 whatever the widget listens for.
    send_to_owner(_nativeWindow,
                  [event clickCount] == 2 ? event_type::mouse_double_click : event_type::mouse_down,
                  left_button);
}

- (void)mouseUp:(NSEvent*)event {
    (void)event;
    send_to_owner(_nativeWindow, event_type::mouse_up, left_button);
}

- (void)mouseMoved:(NSEvent*)event {
    (void)event;
    send_to_owner(_nativeWindow, event_type::mouse_move, 0);
}

- (void)mouseDragged:(NSEvent*)event {
    if (!_nativeWindow)
        return;
    _nativeWindow->parts->mouse_drag_event.reset([event retain]);
    send_to_owner(_nativeWindow, event_type::mouse_move, 0);
}

- (void)rightMouseDown:(NSEvent*)event {
    (void)event;
    send_to_owner(_nativeWindow, event_type::mouse_down, right_button);
}

- (void)rightMouseUp:(NSEvent*)event {
    (void)event;
    send_to_owner(_nativeWindow, event_type::mouse_up, right_button);
}

- (void)rightMouseDragged:(NSEvent*)event {
    (void)event;
    send_to_owner(_nativeWindow, event_type::mouse_move, right_button);
}

- (void)otherMouseDragged:(NSEvent*)event {
    (void)event;
    send_to_owner(_nativeWindow, event_type::mouse_move, 0);
}

- (void)scrollWheel:(NSEvent*)event {
    double const amount = static_cast<double>([event deltaY]) * wheel_scale;
    send_to_owner(_nativeWindow, event_type::mouse_wheel, std::bit_cast<std::uint64_t>(amount));
}

- (void)mouseEntered:(NSEvent*)event {
    (void)event;
    if (lxsdk::ui::window* const owner = owner_of(_nativeWindow))
        owner->mouse_tracking = true;
}

- (void)mouseExited:(NSEvent*)event {
    (void)event;
    lxsdk::ui::window* const owner = owner_of(_nativeWindow);
    if (!owner)
        return;
    owner->mouse_tracking = false;
    send_to_owner(_nativeWindow, event_type::mouse_leave, 0);
}

- (void)keyDown:(NSEvent*)event {
#ifdef GNUSTEP
    lxsdk::ui::compat::track_key_event(event);
#endif
    if (!_nativeWindow)
        return;
    [self processKey:event eventType:event_type::key_down];
    // Characters and editing commands come back through insertText: and
    // doCommandBySelector:.
    try {
        [self interpretKeyEvents:[NSArray arrayWithObject:event]];
    } catch (...) {
        native_window::report_current_exception();
    }
}

- (void)keyUp:(NSEvent*)event {
#ifdef GNUSTEP
    lxsdk::ui::compat::track_key_event(event);
#endif
    [self processKey:event eventType:event_type::key_up];
}

- (void)flagsChanged:(NSEvent*)event {
#ifdef GNUSTEP
    lxsdk::ui::compat::track_key_event(event);
#endif
    [super flagsChanged:event];
}

- (BOOL)performKeyEquivalent:(NSEvent*)event {
    // GNUstep offers every key press here first: only Command chords are equivalents, the
    // rest is typing and comes through keyDown:, which also interprets it as text.
    if (!([event modifierFlags] & NSCommandKeyMask))
        return NO;
    lxsdk::ui::window* const owner = owner_of(_nativeWindow);
    bool heard = false;
    guarded([&] { heard = owner && key_is_heard(*owner); });
    if (!heard)
        return NO;
    [self processKey:event eventType:event_type::key_down];
    return YES;
}

- (void)processKey:(NSEvent*)event eventType:(lxsdk::ui::event_type)type {
    if (!_nativeWindow)
        return;
    NSString* const characters = [event charactersIgnoringModifiers];
    if ([characters length] == 0)
        return;
    send_to_owner(_nativeWindow, type, key_value([characters characterAtIndex:0]));
}

- (void)insertText:(id)text {
    if (!_nativeWindow)
        return;
    NSString* const string = [text isKindOfClass:[NSAttributedString class]] ? [text string] : text;
    NSUInteger const length = [string length];
    for (NSUInteger i = 0; i < length; ++i) {
        // A handler may have closed the window.
        if (!owner_of(_nativeWindow))
            return;
        send_to_owner(_nativeWindow, event_type::key_char, [string characterAtIndex:i]);
    }
}

- (void)doCommandBySelector:(SEL)command {
    command_char const commands[] = {
        {@selector(deleteBackward:), backspace_char},
        {@selector(insertTab:), tab_char},
        {@selector(insertBacktab:), tab_char},
        {@selector(insertNewline:), enter_char},
        {@selector(cancelOperation:), escape_char},
#ifdef GNUSTEP
        // GNUstep's standard key bindings give Escape to completion.
        {@selector(complete:), escape_char},
#endif
    };
    for (command_char const& c : commands) {
        if (sel_isEqual(c.command, command)) {
            send_to_owner(_nativeWindow, event_type::key_char, c.value);
            return;
        }
    }
}

- (void)drawRect:(NSRect)dirty {
    lxsdk::ui::window* const owner = owner_of(_nativeWindow);
    if (!owner)
        return;
    auto const left = static_cast<int>(dirty.origin.x);
    auto const top = static_cast<int>(dirty.origin.y);
    lxsdk::math::ivec4 const clip{left, top, left + static_cast<int>(dirty.size.width),
                                  top + static_cast<int>(dirty.size.height)};
    guarded([&] {
        owner->draw_offset = {};
        owner->process_draw(&owner->root, clip);
    });
}

- (void)timerTick:(NSTimer*)timer {
    if (!_nativeWindow)
        return;
    native_window* const native = _nativeWindow;
    std::uint32_t const timer_id = [[timer userInfo] unsignedIntValue];
    guarded([=] { native->process_timer_event(timer_id); });
}

- (NSDragOperation)draggingSourceOperationMaskForLocal:(BOOL)local {
    (void)local;
    return NSDragOperationCopy;
}

- (NSDragOperation)draggingSession:(NSDraggingSession*)session
    sourceOperationMaskForDraggingContext:(NSDraggingContext)context {
    (void)session;
    (void)context;
    return NSDragOperationCopy;
}

// The files of a drag travel as the pasteboard's file names; no item data is provided late.
- (void)pasteboard:(NSPasteboard*)pasteboard
                  item:(NSPasteboardItem*)item
    provideDataForType:(NSString*)type {
    (void)pasteboard;
    (void)item;
    (void)type;
}

@end
