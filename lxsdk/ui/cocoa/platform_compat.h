#pragma once

// GNUstep stand-ins for the few system services of the Cocoa backend that GNUstep lacks: the
// window level of modal panels, the keyboard's key state, and NSView tracking areas (built
// from a tracking rectangle and mouse-moved events). Used only when building on GNUstep.

#import <AppKit/AppKit.h>

#include <cstdint>

#ifdef GNUSTEP

using CGWindowLevel = std::int32_t;
enum CGWindowLevelKey : std::int32_t { kCGModalPanelWindowLevelKey = 1 };
CGWindowLevel CGWindowLevelForKey(CGWindowLevelKey key);

using CGKeyCode = std::uint16_t;
enum CGEventSourceStateID : std::int32_t { kCGEventSourceStateCombinedSessionState = 0 };
// Whether the key with this virtual key code is down, as far as the key and modifier events
// that reached the toolkit's views tell.
bool CGEventSourceKeyState(CGEventSourceStateID state, CGKeyCode key);

namespace lxsdk::ui::compat {

// Feeds the key state from a key-down, key-up or modifier event a view received.
void track_key_event(NSEvent* event);

} // namespace lxsdk::ui::compat

@interface NSView (CompatTrackingAreas)
- (void)addTrackingArea:(NSTrackingArea*)area;
- (void)removeTrackingArea:(NSTrackingArea*)area;
@end

#endif
