#pragma once

#include "lxsdk/math/vec2.h"
#include "lxsdk/ui/keyboard.h"
#include "lxsdk/ui/mouse.h"

// What each platform supplies to the input namespaces; the rules above it are shared.
namespace lxsdk::ui {

class window;

namespace mouse::platform {
math::_vec2<int> screen_dpi();
// Device pixels: on the screen, or in the client area of `client_of` when it is given.
math::_vec2<int> cursor_position(window const* client_of);
void apply_cursor(cursor shape);
} // namespace mouse::platform

namespace keyboard::platform {
bool is_down(key k);
} // namespace keyboard::platform

} // namespace lxsdk::ui
