// Without a window system there is no pointer and no keyboard: the cursor rests on a 96-dpi
// screen where tests place it, and keys are down only while a test holds them.

#include "lxsdk/ui/mouse_platform.h"

#include <array>
#include <utility>

#include "lxsdk/ui/headless/input_stand_in.h"

namespace lxsdk::ui {

namespace {
std::array<bool, keyboard::key_count> held{};
math::_vec2<int> position;
cursor shape = cursor::arrow;
} // namespace

math::_vec2<int> mouse::platform::screen_dpi() {
    return {96, 96};
}

math::_vec2<int> mouse::platform::cursor_position(window const*) {
    return position;
}

void mouse::platform::apply_cursor(cursor c) {
    shape = c;
}

bool keyboard::platform::is_down(key k) {
    return held[static_cast<std::size_t>(k)];
}

bool stand_in::set_key_down(keyboard::key k, bool down) {
    if (static_cast<std::uint32_t>(k) >= keyboard::key_count)
        return false;
    return std::exchange(held[static_cast<std::size_t>(k)], down);
}

math::_vec2<int> stand_in::set_cursor_position(math::_vec2<int> p) {
    return std::exchange(position, p);
}

cursor stand_in::get_cursor() {
    return shape;
}

void stand_in::reset_input() {
    held = {};
    position = {};
    shape = cursor::arrow;
}

} // namespace lxsdk::ui
