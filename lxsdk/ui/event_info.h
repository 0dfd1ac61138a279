#pragma once

#include <cstdint>

namespace lxsdk::ui {

class event_object;

// Event numbers are part of the toolkit's interface (applications fire 32 with their own
// values), so they are fixed; 15 and 17 are unused.
enum class event_type : std::uint32_t {
    mouse_up = 1,
    mouse_down = 2,
    mouse_double_click = 3,
    mouse_wheel = 4,
    mouse_enter = 5,
    mouse_leave = 6,
    mouse_move = 7,
    key_down = 8,
    key_up = 9,
    key_char = 10,
    draw = 11,
    resize = 12,
    move = 13,
    timer = 14,
    create = 16,
    parent_resize = 18,
    parent_move = 19,
    child_added = 20,
    child_removed = 21,
    focus_in = 22,
    focus_out = 23,
    show = 24,
    hide = 25,
    value_changed = 26,
    action = 27,
    cancel = 28,
    files_dropped = 29,
    ime_composition = 30,
    theme_changed = 31,
    application = 32,
    // The platform took the mouse capture away from the widget that held it (another window
    // captured, the system cancelled it): whatever that widget was dragging ends here.
    capture_lost = 33,
    // The object is going away. Only handlers that others registered on it hear this (its
    // own are gone first), and by then it is no longer whole: compare its address, nothing
    // more.
    destroyed = 34,
};

// What a handler receives. The meaning of `value` depends on the type: a button, a key
// code, a packed size or position, a pointer or the bits of a double.
struct event_info {
    event_object* sender = nullptr;
    event_type type{};
    std::uint64_t value = 0;
};

} // namespace lxsdk::ui
