#pragma once

#include <cstdint>
#include <optional>

#include "lxsdk/base/text.h"

// What the plug-in asks of the window system and the process rather than of the host's
// suites. Windows are the host's native handles (HWND on Windows); builds without a window
// system have no menus, so every lookup there finds nothing.

#ifdef _WIN32
// The position of the menu's first item whose text (read into 256 UTF-16 units) equals
// text ignoring case, or -1.
int find_menu_item(void* menu, lxsdk::utils::wide_string const& text);
#endif

// The command of the item category > name in the fifth menu of the window's menu bar, with
// '&' doubled in both texts as the menu writes a literal one. None when the window has no
// menu bar of more than four menus or the item is not there.
std::optional<std::uint32_t> find_effect_command(void* window,
                                                 lxsdk::utils::wide_string const& category,
                                                 lxsdk::utils::wide_string const& name);

// Posts the menu command to the window, as choosing the item would; false when it could not
// be posted.
bool post_menu_command(void* window, std::uint32_t command);

// Whether the window is the one in front, the one the user is working in.
bool is_foreground_window(void* window);
