// The main window's menu bar is what the plug-in reads to apply an effect as a user would:
// the fifth menu, a submenu per category and an item per effect, with the texts and command
// ids the host answers WM_COMMAND for.

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "tools/standin_host/host_window.h"
#include "tools/standin_host/scene.h"

namespace {

std::wstring text_at(HMENU menu, int position) {
    wchar_t buffer[256] = {};
    GetMenuStringW(menu, static_cast<UINT>(position), buffer, 256, MF_BYPOSITION);
    return buffer;
}

// The menu as text: one line per submenu, its items after a colon, each with its command
// id's offset from the first effect command.
std::wstring describe(HMENU effects) {
    std::wstring out;
    for (int i = 0; i < GetMenuItemCount(effects); ++i) {
        HMENU const category = GetSubMenu(effects, i);
        out += text_at(effects, i) + L":";
        for (int j = 0; j < GetMenuItemCount(category); ++j) {
            out += L" " + text_at(category, j) + L"=" +
                   std::to_wstring(GetMenuItemID(category, j) -
                                   standin::host_window::first_effect_command);
        }
        out += L"\n";
    }
    return out;
}

TEST(HostWindowMenuTest, TheFifthMenuHoldsTheEffectsAsAHostShowsThem) {
    auto const world = standin::scene::from_json_text(R"json({"effects": [
        {"name": "Gaussian Blur", "category": "Blur & Sharpen"},
        {"name": "Old Blur", "category": "_Obsolete"},
        {"name": "Loose Preset", "category": ""},
        {"name": "Glow", "category": "Stylize", "menu_text": "&Glow"},
        {"name": "Gaussian Blur", "category": "Blur & Sharpen"},
        {"name": "Hidden", "category": "Stylize", "in_menu": false},
        {"name": "Rock & Roll", "category": "Stylize"}
    ]})json");
    auto const bar = standin::host_window::make_menu_bar(world);
    ASSERT_TRUE(bar);
    ASSERT_EQ(GetMenuItemCount(bar.get()), 6);
    EXPECT_EQ(text_at(bar.get(), 4), L"Effe&ct");
    EXPECT_EQ(describe(GetSubMenu(bar.get(), 4)),
              L"Blur && Sharpen: Gaussian Blur=0 Gaussian Blur=4\n"
              L"Stylize: &Glow=3 Rock && Roll=6\n");
}

TEST(HostWindowMenuTest, FourMenusOrNoBarLeaveNoEffectMenu) {
    auto world = standin::scene::from_json_text(R"json({"menu": "four",
        "effects": [{"name": "Gaussian Blur", "category": "Blur"}]})json");
    auto const four = standin::host_window::make_menu_bar(world);
    ASSERT_TRUE(four);
    EXPECT_EQ(GetMenuItemCount(four.get()), 4);
    world.menu = standin::scene::menu_layout::none;
    EXPECT_FALSE(standin::host_window::make_menu_bar(world));
}

} // namespace
