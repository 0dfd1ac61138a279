#pragma once

#include "lxsdk/math/vec2.h"
#include "lxsdk/ui/keyboard.h"
#include "lxsdk/ui/mouse.h"

// Builds without a window system have no keyboard and no pointer. Tests hold keys and place
// the cursor here; everything starts up, at the origin, with the arrow.
namespace lxsdk::ui::stand_in {

// Like every test hook of the toolkit, each setter answers what it replaced.
// Each key of the enumeration is held on its own: holding `ctrl` does not hold `left_ctrl`.
bool set_key_down(keyboard::key k, bool down);
// In device pixels of a 96-dpi screen; the same point serves as screen and client position.
math::_vec2<int> set_cursor_position(math::_vec2<int> position);
// The cursor shape last applied.
cursor get_cursor();
// Every key up, the cursor at the origin with the arrow.
void reset_input();

} // namespace lxsdk::ui::stand_in
