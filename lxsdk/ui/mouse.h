#pragma once

#include <cstdint>

#include "lxsdk/math/vec2.h"

namespace lxsdk::ui {

class widget;

// System cursors; 7 is the same cursor as 4.
enum class cursor : std::uint32_t {
    arrow = 0,
    move = 1,
    size_we = 2,
    size_ns = 3,
    size_nwse = 4,
    text = 5,
    hand = 6,
    size_nwse_2 = 7,
    size_nesw = 8,
};

// Input state that mouse events do not carry. User-interface thread only.
namespace mouse {

// The cursor in 96-dpi units: on the screen without a widget (or for a widget outside any
// window), else relative to the widget's top-left corner.
math::_vec2<int> get_position(widget const* relative_to);

void set_cursor(cursor shape);

// While a widget holds the capture its window routes moves and button releases to it, even
// from outside the window. A widget that held it before gets capture_lost.
void capture_widget(widget& target);
// Releases only when `target` holds the capture (an assertion in checked builds).
void release_widget(widget& target);
widget* get_captured_widget();

// The captured widget is forgotten without touching the platform capture. The window calls
// it when the platform took the capture away, before telling the widget (capture_lost).
void capture_lost();

// Device pixels to 96-dpi units, truncating toward zero as the platform's integer division.
int to_units(int device, int dpi);

} // namespace mouse
} // namespace lxsdk::ui
