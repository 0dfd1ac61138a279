#pragma once

// A window with a menu bar shaped like the host's: the fifth menu holds the effect
// categories, each a submenu of effect items with their commands.

#include <windows.h>

namespace test_support {

class host_menu_window {
public:
    static constexpr UINT gaussian_blur = 1001;
    static constexpr UINT glow = 1002; // written "&Glow", with a mnemonic
    static constexpr UINT fast_and_loose = 1003;

    host_menu_window() {
        window = CreateWindowExW(0, L"STATIC", L"host", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200,
                                 nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    }
    ~host_menu_window() { DestroyWindow(window); }
    host_menu_window(host_menu_window const&) = delete;
    host_menu_window& operator=(host_menu_window const&) = delete;

    // The bar's menus; the fifth is filled when there are five or more. 0: no menu bar.
    void set_bar(int menus) {
        HMENU const bar = menus > 0 ? CreateMenu() : nullptr;
        for (int i = 0; i < menus; ++i) {
            HMENU const menu = CreatePopupMenu();
            if (i == 4) {
                HMENU const blur = CreatePopupMenu();
                AppendMenuW(blur, MF_STRING, gaussian_blur, L"Gaussian Blur");
                AppendMenuW(blur, MF_STRING, glow, L"&Glow");
                AppendMenuW(blur, MF_STRING, fast_and_loose, L"Fast && Loose");
                AppendMenuW(menu, MF_STRING, 900, L"Effect Controls");
                AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
                AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(blur), L"BLUR && SHARPEN");
            }
            AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(menu), L"Menu");
        }
        HMENU const previous = GetMenu(window);
        SetMenu(window, bar);
        if (previous)
            DestroyMenu(previous);
    }

    // The command posted to the window since the last call, or 0.
    UINT posted_command() const {
        MSG message;
        UINT command = 0;
        while (PeekMessageW(&message, window, WM_COMMAND, WM_COMMAND, PM_REMOVE))
            command = LOWORD(message.wParam);
        return command;
    }

    HWND window = nullptr;
};

} // namespace test_support
