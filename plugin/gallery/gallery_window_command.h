#pragma once

#include "lxsdk/ui/native_window.h"

// Asks the platform to maximize the window, or to restore it from maximized: what the
// system's own caption buttons do, for the gallery's borderless window.
void send_window_command(lxsdk::ui::native_window& window, bool maximize);

// Whether the window stands maximized now. The toolkit's own flag is cleared by the system
// once it has zoomed the window itself (the next size query), so the platform is asked.
bool window_is_maximized(lxsdk::ui::native_window const& window);
