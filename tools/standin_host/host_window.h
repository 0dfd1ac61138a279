#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "lxsdk/base/handle_traits_win.h"
#include "lxsdk/base/non_copyable.h"
#include "tools/standin_host/scene.h"

namespace standin {

// A top-level window of the host: the main window, whose menu bar carries the effect
// menu, or a plain second window that can take the foreground from it.
class host_window : lxsdk::non_copyable_non_moveable {
public:
    using command_handler = std::function<void(unsigned command)>;

    // The first command id of the effect items; an effect's id is this plus its index in
    // the scene's effect table.
    static constexpr unsigned first_effect_command = 0x1000;

    // A window at (x, y) of size (width, height) on the screen. The menu (may be null)
    // becomes the window's; every WM_COMMAND goes to the handler.
    host_window(std::wstring const& title, int x, int y, int width, int height,
                lxsdk::utils::menu_handle menu, command_handler on_command);

    HWND__* handle() const { return window.get(); }

    // The menu bar the scene asks for: none, four plain menus, or those and a fifth, the
    // effect menu, with a submenu per category and an item per effect shown in the menu.
    static lxsdk::utils::menu_handle make_menu_bar(scene const& world);

private:
    static std::intptr_t __stdcall procedure(HWND__* window, unsigned message,
                                             std::uintptr_t wparam, std::intptr_t lparam);

    command_handler on_command;
    lxsdk::utils::window_handle window;
};

} // namespace standin
