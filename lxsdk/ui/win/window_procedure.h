#pragma once

#include <windows.h>

#include "lxsdk/base/com_apartment_win.h"
#include "lxsdk/base/handle_traits_win.h"
#include "lxsdk/ui/native_window.h"
#include "lxsdk/ui/win/native_drop_target.h"
#include "lxsdk/ui/window_geometry.h"

namespace lxsdk::ui {

// The Windows side of native_window: what the backend's other parts (drawer, menus, drop
// target) need besides the neutral interface.

// What the Windows side owns for a native window, made with it and torn down in the reverse
// order: OLE on the thread (drag and drop needs it) first and last, the drop target, and the
// platform window that `create` made, destroyed first. A wrapped window is not owned.
struct native_window_parts : non_copyable_non_moveable {
    explicit native_window_parts(native_window& served);
    ~native_window_parts();

    utils::com_apartment ole{utils::com_apartment::model::ole};
    drop_target_reference drop_target;
    utils::window_handle window;
};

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
