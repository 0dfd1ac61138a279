// Without a window system there is no pointer and no keyboard: the cursor rests at the
// origin of a 96-dpi screen and every key is up.

#include "lxsdk/ui/mouse_platform.h"

namespace lxsdk::ui {

math::_vec2<int> mouse::platform::screen_dpi() {
    return {96, 96};
}

math::_vec2<int> mouse::platform::cursor_position(window const*) {
    return {0, 0};
}

void mouse::platform::apply_cursor(cursor) {}

bool keyboard::platform::is_down(key) {
    return false;
}

} // namespace lxsdk::ui
