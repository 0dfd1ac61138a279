/*
 * Walks from the window's menu bar through the effect menu and a category's submenu to a command
 * id, which post_menu_command can then queue for the same window. Nothing is kept between calls,
 * so each lookup reads the menus as they stand. A step that fails ends the lookup with no result.
 */
#include <windows.h>

#include "plugin/host/host_platform.h"
#include "plugin/host/host_text.h"

using lxsdk::utils::wide_string;

namespace {

constexpr int menu_text_units = 256;
// The fifth menu of the bar holds the effect categories.
constexpr int effect_menu_position = 4;

} // namespace

int find_menu_item(void* menu, wide_string const& text) {
    auto const handle = static_cast<HMENU>(menu);
    // A failed count is -1, so the loop is skipped and the result is -1.
    int const count = GetMenuItemCount(handle);
    for (int position = 0; position < count; ++position) {
        wchar_t item[menu_text_units] = {};
        int const length = GetMenuStringW(handle, static_cast<UINT>(position), item,
                                          menu_text_units, MF_BYPOSITION);
        // Length 0 means no text or a failed read, which only an empty search text can match.
        if (length <= 0 && !text.empty())
            continue;
        if (CompareStringOrdinal(item, length, text.data(), static_cast<int>(text.size()), TRUE) ==
            CSTR_EQUAL)
            return position;
    }
    return -1;
}

std::optional<std::uint32_t> find_effect_command(void* window, wide_string const& category,
                                                 wide_string const& name) {
    HMENU const bar = GetMenu(static_cast<HWND>(window));
    if (!bar || GetMenuItemCount(bar) <= effect_menu_position)
        return std::nullopt;
    HMENU const effects = GetSubMenu(bar, effect_menu_position);
    if (!effects)
        return std::nullopt;
    int const category_position = find_menu_item(effects, escape_ampersands(category));
    if (category_position < 0)
        return std::nullopt;
    HMENU const items = GetSubMenu(effects, category_position);
    if (!items)
        return std::nullopt;
    int const position = find_menu_item(items, escape_ampersands(name));
    if (position < 0)
        return std::nullopt;
    MENUITEMINFOW info = {};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_ID;
    if (!GetMenuItemInfoW(items, static_cast<UINT>(position), TRUE, &info))
        return std::nullopt;
    return static_cast<std::uint32_t>(info.wID);
}

bool post_menu_command(void* window, std::uint32_t command) {
    // Queued, not sent: this returns without waiting for the window to handle the command.
    return PostMessageW(static_cast<HWND>(window), WM_COMMAND, command, 0) != FALSE;
}

bool is_foreground_window(void* window) {
    // GetForegroundWindow can return null while activation changes, so a null window must not
    // count as equal.
    return window && GetForegroundWindow() == static_cast<HWND>(window);
}
