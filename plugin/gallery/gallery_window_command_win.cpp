#include <windows.h>

#include "plugin/gallery/gallery_window_command.h"

void send_window_command(lxsdk::ui::native_window& window, bool maximize) {
    if (window.hwnd)
        SendMessageW(static_cast<HWND>(window.hwnd), WM_SYSCOMMAND,
                     maximize ? SC_MAXIMIZE : SC_RESTORE, 0);
}
