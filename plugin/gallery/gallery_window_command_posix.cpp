#include "plugin/gallery/gallery_window_command.h"

// Without a window system there is no window to maximize.
void send_window_command(lxsdk::ui::native_window&, bool) {}

bool window_is_maximized(lxsdk::ui::native_window const& window) {
    return window.maximized;
}
