#import "lxsdk/ui/cocoa/platform_compat.h"

#ifdef GNUSTEP

#include <bitset>
#include <unordered_map>

#include "lxsdk/ui/cocoa_window_geometry.h"

namespace {

namespace code = lxsdk::ui::cocoa_key_code;

// Virtual key codes fit in seven bits.
constexpr std::size_t key_code_count = 128;
std::bitset<key_code_count> held;

// A modifier as the events report it (one flag for both keys) and the codes of its keys.
struct modifier_keys {
    NSUInteger flag;
    CGKeyCode left;
    CGKeyCode right;
};
constexpr modifier_keys modifiers[] = {
    {NSShiftKeyMask, code::shift, code::right_shift},
    {NSControlKeyMask, code::control, code::right_control},
    {NSCommandKeyMask, code::command, code::command},
};

// The code of a key named by its character; 0x19 is Tab with Shift.
bool code_of_character(unichar c, CGKeyCode& found) {
    if (c == ' ')
        found = code::space;
    else if (c == '\t' || c == 0x19)
        found = code::tab;
    else
        return false;
    return true;
}

// The display server reports a modifier only as a flag on each event; the key that changed
// it is told apart by the event's key code where the event is a modifier event.
void track_modifiers(NSEvent* event) {
    NSUInteger const flags = [event modifierFlags];
    bool const modifier_event = [event type] == NSFlagsChanged;
    for (modifier_keys const& m : modifiers) {
        if (!(flags & m.flag)) {
            held[m.left] = false;
            held[m.right] = false;
        } else if (!held[m.left] && !held[m.right]) {
            held[modifier_event && [event keyCode] == m.right ? m.right : m.left] = true;
        }
    }
}

std::unordered_map<NSTrackingArea const*, NSTrackingRectTag>& installed_areas() {
    static std::unordered_map<NSTrackingArea const*, NSTrackingRectTag> areas;
    return areas;
}

} // namespace

CGWindowLevel CGWindowLevelForKey(CGWindowLevelKey) {
    return NSModalPanelWindowLevel;
}

bool CGEventSourceKeyState(CGEventSourceStateID, CGKeyCode key) {
    return key < key_code_count && held[key];
}

void lxsdk::ui::compat::track_key_event(NSEvent* event) {
    track_modifiers(event);
    NSEventType const type = [event type];
    if (type != NSKeyDown && type != NSKeyUp)
        return;
    NSString* const characters = [event charactersIgnoringModifiers];
    CGKeyCode key = 0;
    if ([characters length] > 0 && code_of_character([characters characterAtIndex:0], key))
        held[key] = type == NSKeyDown;
}

@implementation NSView (CompatTrackingAreas)

- (void)addTrackingArea:(NSTrackingArea*)area {
    NSTrackingAreaOptions const options = [area options];
    // Moves reach a view only from a window that asks for them.
    if (options & NSTrackingMouseMoved)
        [[self window] setAcceptsMouseMovedEvents:YES];
    if (!(options & NSTrackingMouseEnteredAndExited))
        return;
    NSRect const rect = (options & NSTrackingInVisibleRect) ? [self visibleRect] : [area rect];
    installed_areas()[area] = [self addTrackingRect:rect
                                              owner:[area owner]
                                           userData:nullptr
                                       assumeInside:(options & NSTrackingAssumeInside) != 0];
}

- (void)removeTrackingArea:(NSTrackingArea*)area {
    auto const found = installed_areas().find(area);
    if (found == installed_areas().end())
        return;
    [self removeTrackingRect:found->second];
    installed_areas().erase(found);
}

@end

#endif
