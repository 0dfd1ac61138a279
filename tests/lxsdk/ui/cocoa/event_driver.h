#pragma once

// Driving toolkit windows of the Cocoa backend as a user would, through AppKit alone: the
// window's NSWindow, the pointer of the display and events built with NSEvent.

#import <AppKit/AppKit.h>

#include <functional>

#include "lxsdk/math/vec2.h"

namespace lxsdk::ui {
class window;
} // namespace lxsdk::ui

namespace cocoa_test {

NSWindow* ns_window_of(lxsdk::ui::window& w);
NSView* view_of(lxsdk::ui::window& w);

// Moves the display's pointer over `p` of the window's client area (toolkit units from its
// top-left corner): the toolkit asks the pointer, not the event, where the mouse is.
void place_pointer(lxsdk::ui::window& w, lxsdk::math::_vec2<int> p);

// Events as AppKit builds them for the window, at the pointer.
NSEvent* mouse_event(lxsdk::ui::window& w, NSEventType type, NSInteger clicks = 1);
NSEvent* enter_exit_event(lxsdk::ui::window& w, NSEventType type);
NSEvent* wheel_event(lxsdk::ui::window& w, double delta_y);
NSEvent* key_event(lxsdk::ui::window& w, NSEventType type, NSString* characters,
                   unsigned short key_code, NSUInteger modifiers = 0);

// Runs the run loop until `done` answers true or `seconds` have gone by; answers `done`.
bool run_until(std::function<bool()> const& done, double seconds);
// Runs the run loop for `seconds`.
void run_for(double seconds);

} // namespace cocoa_test
