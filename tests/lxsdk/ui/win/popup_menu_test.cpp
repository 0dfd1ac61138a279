// Popup menus on real HMENUs: the structure is read back through the menu API without
// showing anything; track runs the real modal menu, ended by a timer that fires inside it.

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lxsdk/ui/native_window.h"
#include "lxsdk/ui/popup_menu.h"
#include "lxsdk/ui/win/native_popup_menu.h"
#include "lxsdk/ui/window.h"

using lxsdk::ui::popup_menu;

namespace {

// The handle is borrowed from the menu object and is good for as long as that object lives.
HMENU root_of(popup_menu const& m) {
    return m.get_native().menu.get();
}

// Reads by position, so it also works for items that open a submenu. Captions are cut at 63
// characters, and a failed read gives an empty string.
std::wstring caption(HMENU menu, int position) {
    wchar_t text[64]{};
    GetMenuStringW(menu, static_cast<UINT>(position), text, 64, MF_BYPOSITION);
    return text;
}

// Items are stored under the caller's id plus one, and `at` throws for an id that was not added.
// The query goes to the menu that directly holds the item, and the mask drops state bits the tests
// don't set.
UINT state_of(popup_menu const& m, unsigned id) {
    auto const& item = m.get_native().items.at(id + 1);
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_STATE;
    GetMenuItemInfoW(item.container, item.command, FALSE, &info);
    return info.fState & (MFS_DISABLED | MFS_GRAYED | MFS_CHECKED);
}

// The shift keeps caller id 0 distinct from 0, the value TrackPopupMenu returns when nothing was
// chosen.
TEST(PopupMenuWin, ItemsCarryTheCallersIdPlusOne) {
    popup_menu m;
    m.add_item(0, -1, "first");
    m.add_separator(7, 0xFFFF); // a parent never added: the root
    m.add_item(41, -1, "Grüße");

    HMENU const root = root_of(m);
    ASSERT_EQ(GetMenuItemCount(root), 3);
    EXPECT_EQ(GetMenuItemID(root, 0), 1u) << "caller id 0 is command 1";
    EXPECT_EQ(GetMenuItemID(root, 2), 42u);
    EXPECT_EQ(caption(root, 2), L"Gr\u00fc\u00dfe") << "UTF-8 captions reach the menu as UTF-16";
    EXPECT_TRUE(GetMenuState(root, 1, MF_BYPOSITION) & MF_SEPARATOR);
    EXPECT_EQ(m.get_native().items.at(8).container, root);
}

TEST(PopupMenuWin, ChildrenOfOneParentShareOneSubmenuMadeOnTheFirstChild) {
    popup_menu m;
    m.add_item(3, -1, "export");
    EXPECT_EQ(GetSubMenu(root_of(m), 0), nullptr) << "no submenu before a child";
    // Item 3 has no submenu yet, so this separator is dropped: it is neither stored under key 10
    // nor counted among the root's two items. The one added after the children is kept.
    m.add_separator(9, 3);
    EXPECT_EQ(m.get_native().items.count(10), 0u) << "a separator makes no submenu";

    m.add_item(4, 3, "png");
    m.add_item(5, 3, "jpg");
    m.add_separator(6, 3);
    m.add_item(7, 4, "deep"); // a child of a child gets a submenu of its own
    m.add_item(8, 99, "orphan");

    HMENU const root = root_of(m);
    ASSERT_EQ(GetMenuItemCount(root), 2) << "the orphan went to the root";
    EXPECT_EQ(GetMenuItemID(root, 1), 9u);
    HMENU const sub = GetSubMenu(root, 0);
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(m.get_native().items.at(4).submenu, sub);
    ASSERT_EQ(GetMenuItemCount(sub), 3);
    // Position 1 is "jpg", id 5 plus one. Position 0 opens a submenu, and GetMenuItemID answers -1
    // for such an item.
    EXPECT_EQ(GetMenuItemID(sub, 1), 6u);
    EXPECT_TRUE(GetMenuState(sub, 2, MF_BYPOSITION) & MF_SEPARATOR);
    // The parent is stored with the same shift: caller id 3 becomes 4.
    EXPECT_EQ(m.get_native().items.at(6).parent, 4u);
    EXPECT_EQ(m.get_native().items.at(6).container, sub);

    HMENU const deep = GetSubMenu(sub, 0);
    ASSERT_NE(deep, nullptr);
    EXPECT_EQ(caption(deep, 0), L"deep");
}

// The steps run in order on one item, and each expected state depends on the latest call alone.
TEST(PopupMenuWin, StateWordIsReplacedWhole) {
    struct step {
        bool enable; // else check
        bool value;
        UINT expected;
    };
    std::vector<step> const steps{
        {true, false, MFS_DISABLED | MFS_GRAYED},
        {false, true, MFS_CHECKED},               // checking a disabled item leaves it enabled
        {true, false, MFS_DISABLED | MFS_GRAYED}, // disabling clears the check mark
        {true, true, 0},
        {false, true, MFS_CHECKED},
        {false, false, 0},
    };
    popup_menu m;
    m.add_item(2, -1, "a");
    // Turns item 2 into one that opens a submenu, so the loop covers such an item and one inside a
    // submenu.
    m.add_item(3, 2, "in a submenu");
    for (unsigned id : {2u, 3u}) {
        for (auto const& s : steps) {
            if (s.enable)
                m.enable_item(static_cast<int>(id), s.value);
            else
                m.check_item(static_cast<int>(id), s.value);
            EXPECT_EQ(state_of(m, id), s.expected) << "id " << id;
        }
    }
}

TEST(PopupMenuWin, UnknownIdsChangeNothing) {
    popup_menu m;
    m.add_item(0, -1, "zero");
    m.check_item(0, true);
    m.enable_item(1, false);
    m.check_item(-1, false); // the root's key, never an item
    m.enable_item(-1, false);
    EXPECT_EQ(state_of(m, 0), UINT{MFS_CHECKED});
    EXPECT_EQ(m.get_native().items.size(), 1u);
}

// The menu's own window while track runs.
HWND menu_window() {
    // #32768 is the system's window class for menus.
    return FindWindowW(L"#32768", nullptr);
}

enum class menu_action { dismiss, pick_first, pick_second };
// A timer callback has no parameter for the test's own data, so the action and the findings pass
// through these globals.
menu_action scripted = menu_action::dismiss;
HWND menu_seen = nullptr;
RECT menu_rect{};

// The modal menu loop dispatches this timer, which makes it the place to act while track is still
// blocked.
void CALLBACK drive_menu(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND const shown = menu_window();
    if (!shown || !IsWindowVisible(shown))
        return; // not up yet; the next tick tries again
    KillTimer(nullptr, timer);
    menu_seen = shown;
    // Measured now, as the window is gone once track returns.
    GetWindowRect(shown, &menu_rect);
    switch (scripted) {
    case menu_action::dismiss:
        EndMenu();
        return;
    case menu_action::pick_second:
        // The menu opens with nothing selected, so one Down reaches the first item and two reach
        // the second. The keys are posted for the menu loop to take up after the callback returns.
        PostMessageW(shown, WM_KEYDOWN, VK_DOWN, 0);
        [[fallthrough]];
    case menu_action::pick_first:
        PostMessageW(shown, WM_KEYDOWN, VK_DOWN, 0);
        PostMessageW(shown, WM_KEYDOWN, VK_RETURN, 0);
        return;
    }
}

TEST(PopupMenuWin, TrackAnswersTheChosenCallerIdOrMinusOne) {
    struct row {
        menu_action action;
        bool screen;
        int expected;
        char const* reason;
    };
    std::vector<row> const rows{
        {menu_action::pick_first, true, 0, "caller id 0 is a real choice"},
        {menu_action::pick_second, false, 12, "the second item"},
        {menu_action::dismiss, false, -1, "a dismissed menu"},
    };
    lxsdk::ui::window w;
    w.create("menu owner", {100, 80, 300, 200}, lxsdk::ui::window_flags::popup);
    w.show(true);

    for (auto const& r : rows) {
        popup_menu m;
        m.add_item(0, -1, "zero");
        m.add_item(12, -1, "twelve");
        scripted = r.action;
        // Reset for each row, so a handle found afterwards proves that this row's menu was up and
        // that the rectangle is its own.
        menu_seen = nullptr;
        UINT_PTR const timer = SetTimer(nullptr, 0, 20, drive_menu);
        ASSERT_NE(timer, 0u);
        int const chosen = m.track(*w.native_window, {30, 40}, r.screen);
        // Covers the case where track returned before the callback stopped the timer itself.
        KillTimer(nullptr, timer);
        EXPECT_EQ(chosen, r.expected) << r.reason;
        ASSERT_NE(menu_seen, nullptr) << r.reason;
        // At 96 dpi units are pixels; a client position is moved by the client origin.
        LONG const x = r.screen ? 30 : 130;
        // The window's client area starts at (100, 80), so the client position (30, 40) lands at
        // (130, 120).
        LONG const y = r.screen ? 40 : 120;
        EXPECT_EQ(menu_rect.left, x) << r.reason;
        EXPECT_EQ(menu_rect.top, y) << r.reason;
    }
}

} // namespace
