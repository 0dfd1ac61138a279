#include <windows.h>

#include "plugin/gallery/gallery_window_command.h"

void send_window_command(lxsdk::ui::native_window& window, bool maximize) {
    if (window.hwnd)
        SendMessageW(static_cast<HWND>(window.hwnd), WM_SYSCOMMAND,
                     maximize ? SC_MAXIMIZE : SC_RESTORE, 0);
}

bool window_is_maximized(lxsdk::ui::native_window const& window) {
    if (!window.hwnd)
        return window.maximized;
    return IsZoomed(static_cast<HWND>(window.hwnd)) != 0;
}
