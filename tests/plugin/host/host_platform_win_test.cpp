/*
 * Looks up effect commands in a real Win32 menu bar. The fixture owns a window whose bar each test
 * fills, and passes that window with the names, turned into wide text, to find_effect_command,
 * which answers a command id or nothing. The last test calls find_menu_item on a bare menu, where
 * the answer is a position.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "plugin/host/host_platform.h"
#include "tests/plugin/host/host_menu_window_win.h"

namespace {

using lxsdk::utils::to_wstring;

class HostMenu : public ::testing::Test {
protected:
    void set_bar(int menus) { host.set_bar(menus); }

    std::optional<std::uint32_t> command(char const* category, char const* name) const {
        return find_effect_command(host.window, to_wstring(category), to_wstring(name));
    }

    test_support::host_menu_window host;
};

// "blur & sharpen" is compared as "blur && sharpen" and so matches the item "BLUR && SHARPEN". The
// item "&Glow" keeps its single marker and differs from "Glow".
TEST_F(HostMenu, FindsTheEffectItemByItsTextInAnyLetterCase) {
    set_bar(5);
    struct {
        char const* why;
        char const* category;
        char const* name;
        std::optional<std::uint32_t> command;
    } const cases[] = {
        {"the ampersand of the category is doubled", "Blur & Sharpen", "Gaussian Blur", 1001},
        {"letter case does not count", "blur & sharpen", "GAUSSIAN BLUR", 1001},
        {"an ampersand in the name is doubled too", "Blur & Sharpen", "Fast & Loose", 1003},
        {"a mnemonic marker keeps the item from matching", "Blur & Sharpen", "Glow", {}},
        {"an effect that is not in its category", "Blur & Sharpen", "Levels", {}},
        {"a category that is not in the menu", "Color Correction", "Gaussian Blur", {}},
        {"an item without a submenu is no category", "Effect Controls", "Gaussian Blur", {}},
        {"a category given without its ampersand", "Blur Sharpen", "Gaussian Blur", {}},
    };
    for (auto const& c : cases)
        EXPECT_EQ(command(c.category, c.name), c.command) << c.why;
}

TEST_F(HostMenu, FindsNothingWithoutAFifthMenu) {
    // The window has no bar until set_bar is called, so this line must come first.
    EXPECT_EQ(command("Blur & Sharpen", "Gaussian Blur"), std::nullopt) << "no menu bar";
    set_bar(4);
    EXPECT_EQ(command("Blur & Sharpen", "Gaussian Blur"), std::nullopt) << "four menus";
}

TEST(FindMenuItem, ComparesWholeTextsAndAnswersTheFirstPosition) {
    HMENU const menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING, 1, L"Blur");
    AppendMenuW(menu, MF_STRING, 2, L"Blurs");
    AppendMenuW(menu, MF_STRING, 3, L"blur");
    // Items 0 and 2 both match, and the first one wins. The answer is its position 0, not its id
    // 1.
    EXPECT_EQ(find_menu_item(menu, L"BLUR"), 0);
    EXPECT_EQ(find_menu_item(menu, L"blurs"), 1);
    EXPECT_EQ(find_menu_item(menu, L"Blu"), -1);
    // The menu was not attached to a window, so no window destroys it.
    DestroyMenu(menu);
}

} // namespace
