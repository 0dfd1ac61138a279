#pragma once

#include <cstdint>

#include "lxsdk/math/ivec4.h"
#include "lxsdk/math/vec2.h"

// The arithmetic of top-level windows, kept apart from the platform calls so that it can be
// checked on every build.
namespace lxsdk::ui {

// The frame that a set of window_flags asks for, before the platform turns it into its own
// style bits. Every window also clips its children.
struct window_style {
    bool popup = false;      // no frame at all
    bool caption = true;     // title bar
    bool system_menu = true; // close box and window menu
    bool minimize_box = false;
    bool maximize_box = false;
    bool topmost = false;
    bool resizable = false; // answers hit tests with resize zones

    friend constexpr bool operator==(window_style const&, window_style const&) = default;
};

// Applied in a fixed order: caption drops the system menu and both boxes, and borderless
// comes last, cancelling everything but resizable (topmost included).
window_style style_from_flags(std::uint16_t flags);

enum class hit_zone {
    client,
    left,
    right,
    top,
    bottom,
    top_left,
    top_right,
    bottom_left,
    bottom_right
};

// `p` is relative to the window's outer top-left corner, `size` the outer size, `border` the
// resize border; all in device pixels. There is no caption zone.
hit_zone hit_test(math::_vec2<int> p, math::_vec2<int> size, int border);

// Rounded like the platform's MulDiv: value × numerator / denominator to the nearest
// integer, halves away from zero.
int mul_div(int value, int numerator, int denominator);

// A {left, top, right, bottom} rectangle in device pixels to the smallest {left, top, right,
// bottom} rectangle in 96-dpi units that covers it, and a {x, y, w, h} rectangle in units to
// the smallest pixel rectangle {left, top, right, bottom} that covers it. Rounding outward
// keeps partly covered pixels in the paint.
math::ivec4 pixels_to_units_outward(math::ivec4 const& ltrb, math::_vec2<int> dpi);
math::ivec4 units_to_pixels_outward(math::ivec4 const& rect, math::_vec2<int> dpi);

// One axis of centring: the start that centres `client` on the area, kept inside the work
// area for the `framed` (outer) size; a start before the work area moves one past its start.
int center_on(int area_start, int area_size, int client, int framed, int work_start, int work_end);

// Keeps a rectangle of `size` at `position` on a monitor: the right and bottom edges first,
// then the monitor's own left and top, which win horizontally; vertically the bottom wins.
math::_vec2<int> fit_on_monitor(math::_vec2<int> position, math::_vec2<int> size,
                                math::ivec4 const& monitor_ltrb);

} // namespace lxsdk::ui
