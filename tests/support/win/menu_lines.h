#pragma once

#include <windows.h>

#include <string>
#include <vector>

// One line of a real menu as the menu API reads it back: command, text, and marks for a
// disabled item, a separator and a submenu (whose lines follow, indented).
inline void read_menu(HMENU menu, std::string const& indent, std::vector<std::string>& lines) {
    int const count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        UINT const state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
        if (state & MF_SEPARATOR) {
            lines.push_back(indent + "----");
            continue;
        }
        wchar_t text[128]{};
        GetMenuStringW(menu, static_cast<UINT>(i), text, 128, MF_BYPOSITION);
        std::string line = indent;
        HMENU const sub = GetSubMenu(menu, i);
        if (!sub)
            line += std::to_string(GetMenuItemID(menu, i)) + " ";
        for (wchar_t const* c = text; *c; ++c)
            line += static_cast<char>(*c);
        if (state & (MF_DISABLED | MF_GRAYED))
            line += " (disabled)";
        lines.push_back(line);
        if (sub)
            read_menu(sub, indent + "  ", lines);
    }
}
