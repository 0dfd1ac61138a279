#pragma once

#include "lxsdk/ui/native_window.h"

// Asks the platform to maximize the window, or to restore it from maximized: what the
// system's own caption buttons do, for the gallery's borderless window.
void send_window_command(lxsdk::ui::native_window& window, bool maximize);
