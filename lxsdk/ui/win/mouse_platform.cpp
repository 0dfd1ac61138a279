#include "lxsdk/ui/mouse_platform.h"

#include <windows.h>

#include <array>

#include "lxsdk/base/handle_traits_win.h"
#include "lxsdk/ui/native_window.h"
#include "lxsdk/ui/win/window_procedure.h"
#include "lxsdk/ui/window.h"

namespace lxsdk::ui {

namespace {

// Bound when the program or library loads, before any window exists; 7 repeats 4.
std::array<HCURSOR, 9> const cursors{
    LoadCursorW(nullptr, IDC_ARROW),    LoadCursorW(nullptr, IDC_CROSS),
    LoadCursorW(nullptr, IDC_SIZEWE),   LoadCursorW(nullptr, IDC_SIZENS),
    LoadCursorW(nullptr, IDC_SIZENWSE), LoadCursorW(nullptr, IDC_IBEAM),
    LoadCursorW(nullptr, IDC_HAND),     LoadCursorW(nullptr, IDC_SIZENWSE),
    LoadCursorW(nullptr, IDC_SIZENESW)};

bool down(int virtual_key) {
    return (GetAsyncKeyState(virtual_key) & 0x8000) != 0;
}

} // namespace

math::_vec2<int> mouse::platform::screen_dpi() {
    utils::screen_dc const screen{GetDC(nullptr)};
    return {GetDeviceCaps(screen.get(), LOGPIXELSX), GetDeviceCaps(screen.get(), LOGPIXELSY)};
}

math::_vec2<int> mouse::platform::cursor_position(window const* client_of) {
    POINT p{};
    GetCursorPos(&p);
    if (client_of && client_of->native_window && client_of->native_window->hwnd)
        ScreenToClient(window_handle(*client_of->native_window), &p);
    return {p.x, p.y};
}

void mouse::platform::apply_cursor(cursor shape) {
    auto const index = static_cast<std::size_t>(shape);
    if (index < cursors.size())
        SetCursor(cursors[index]);
}

bool keyboard::platform::is_down(key k) {
    switch (k) {
    case key::ctrl:
        // AltGr arrives as left Control with right Alt; it is not a Control chord.
        return (down(VK_LCONTROL) || down(VK_RCONTROL)) && !down(VK_RMENU);
    case key::left_ctrl:
        return down(VK_LCONTROL);
    case key::right_ctrl:
        return down(VK_RCONTROL);
    case key::shift:
        return down(VK_LSHIFT) || down(VK_RSHIFT);
    case key::left_shift:
        return down(VK_LSHIFT);
    case key::right_shift:
        return down(VK_RSHIFT);
    case key::alt:
        return down(VK_LMENU) || down(VK_RMENU);
    case key::left_alt:
        return down(VK_LMENU);
    case key::right_alt:
        return down(VK_RMENU);
    case key::space:
        return down(VK_SPACE);
    case key::tab:
        return down(VK_TAB);
    }
    return false;
}

} // namespace lxsdk::ui
