#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "plugin/host_platform.h"

namespace {

using lxsdk::utils::to_wstring;

// A window with a menu bar shaped like the host's: the fifth menu holds the effect
// categories, each a submenu of effect items with their commands.
class HostMenu : public ::testing::Test {
protected:
    void SetUp() override {
        window = CreateWindowExW(0, L"STATIC", L"host", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200,
                                 nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override { DestroyWindow(window); }

    // The bar's menus; the fifth is filled when there are five or more.
    void set_bar(int menus) {
        HMENU const bar = CreateMenu();
        for (int i = 0; i < menus; ++i) {
            HMENU const menu = CreatePopupMenu();
            if (i == 4) {
                HMENU const blur = CreatePopupMenu();
                AppendMenuW(blur, MF_STRING, 1001, L"Gaussian Blur");
                AppendMenuW(blur, MF_STRING, 1002, L"&Glow");
                AppendMenuW(blur, MF_STRING, 1003, L"Fast && Loose");
                AppendMenuW(menu, MF_STRING, 900, L"Effect Controls");
                AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
                AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(blur), L"BLUR && SHARPEN");
            }
            AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(menu), L"Menu");
        }
        SetMenu(window, bar);
    }

    std::optional<std::uint32_t> command(char const* category, char const* name) const {
        return find_effect_command(window, to_wstring(category), to_wstring(name));
    }

    HWND window = nullptr;
};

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
    EXPECT_EQ(command("Blur & Sharpen", "Gaussian Blur"), std::nullopt) << "no menu bar";
    set_bar(4);
    EXPECT_EQ(command("Blur & Sharpen", "Gaussian Blur"), std::nullopt) << "four menus";
}

TEST(FindMenuItem, ComparesWholeTextsAndAnswersTheFirstPosition) {
    HMENU const menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING, 1, L"Blur");
    AppendMenuW(menu, MF_STRING, 2, L"Blurs");
    AppendMenuW(menu, MF_STRING, 3, L"blur");
    EXPECT_EQ(find_menu_item(menu, L"BLUR"), 0);
    EXPECT_EQ(find_menu_item(menu, L"blurs"), 1);
    EXPECT_EQ(find_menu_item(menu, L"Blu"), -1);
    DestroyMenu(menu);
}

TEST(HostProgramPath, IsTheRunningProgram) {
    auto const path = host_program_path();
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.file_name().to_string(), "plugin_tests.exe");
    EXPECT_EQ(GetFileAttributesW(path.native().c_str()) & FILE_ATTRIBUTE_DIRECTORY, 0u);
}

} // namespace
