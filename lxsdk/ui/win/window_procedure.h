#pragma once

#include <windows.h>

#include "lxsdk/ui/native_window.h"
#include "lxsdk/ui/window_geometry.h"

namespace lxsdk::ui {

// The Windows side of native_window: what the backend's other parts (drawer, menus, drop
// target) need besides the neutral interface.

// The HWND behind a native window (null while it has none).
inline HWND window_handle(native_window const& window) {
    return static_cast<HWND>(window.hwnd);
}

// The window procedure of every toolkit window; no exception leaves it.
LRESULT CALLBACK window_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);

// The Windows style bits of a toolkit frame: {style, extended style}.
struct win_style {
    DWORD style = 0;
    DWORD extended = 0;
};
win_style to_win_style(window_style const& frame);

// The hit-test code of a zone.
LRESULT to_hit_code(hit_zone zone);

} // namespace lxsdk::ui
