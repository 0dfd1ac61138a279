// run_installer as the program calls it: the wizard comes up on its own, a helper thread
// plays the user through the real cursor, and what failed on the way reaches the user in a
// message box and the exit code.

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "installer/run_installer.h"
#include "lxsdk/ui/win/file_dialog_factory.h"
#include "tests/installer/win/host_registry.h"
#include "tests/support/scoped_hook.h"

namespace {

wchar_t const wizard_title[] = L"Quorvel for After Effects Installer";

// A visible top-level window of the thread with the title and, when given, the class.
HWND wait_for_window(DWORD thread, std::wstring const& title, wchar_t const* class_name) {
    struct search {
        std::wstring const* title;
        wchar_t const* class_name;
        HWND hit;
    } s{&title, class_name, nullptr};
    auto const deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!s.hit && std::chrono::steady_clock::now() < deadline) {
        Sleep(50);
        EnumThreadWindows(
            thread,
            [](HWND window, LPARAM p) -> BOOL {
                auto* state = reinterpret_cast<search*>(p);
                wchar_t text[256]{};
                wchar_t kind[64]{};
                InternalGetWindowText(window, text, 256);
                GetClassNameW(window, kind, 64);
                if (!IsWindowVisible(window) || *state->title != text ||
                    (state->class_name && std::wstring(state->class_name) != kind))
                    return TRUE;
                state->hit = window;
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&s));
    }
    return s.hit;
}

// A left click at a point of the window's client area, in 96-dpi units (the test prefix's
// resolution), posted as the window would get it from the system.
void click(HWND window, int x, int y) {
    POINT at{x, y};
    ClientToScreen(window, &at);
    SetCursorPos(at.x, at.y);
    for (UINT message :
         {UINT{WM_MOUSEMOVE}, UINT{WM_MOUSEMOVE}, UINT{WM_LBUTTONDOWN}, UINT{WM_LBUTTONUP}})
        PostMessageW(window, message, 0, 0);
    Sleep(300);
}

HRESULT no_dialog(CLSID const&, IID const&, void** out) {
    *out = nullptr;
    return E_FAIL;
}

TEST(RunInstaller, AFailureInTheWizardReachesTheUserAndTheExitCode) {
    struct run_case {
        char const* name;
        bool dialog_fails;
        int exit_code;
    };
    run_case const cases[] = {
        {"closed unharmed", false, 0},
        {"the folder dialog cannot be made", true, 1},
    };
    host_registry::remove_hosts();
    for (run_case const& test : cases) {
        SCOPED_TRACE(test.name);
        scoped_setting<lxsdk::filesystem::file_dialog_factory,
                       decltype(&lxsdk::filesystem::set_file_dialog_factory)> const
            factory(&lxsdk::filesystem::set_file_dialog_factory,
                    test.dialog_fails ? &no_dialog : nullptr);
        DWORD const ui_thread = GetCurrentThreadId();
        std::wstring box_text;
        bool wizard_found = false;
        std::thread user([&] {
            HWND const wizard = wait_for_window(ui_thread, wizard_title, L"LXSDK_WINDOW_CLASS");
            if (!wizard)
                return;
            wizard_found = true;
            if (test.dialog_fails) {
                // Next, then Custom (the only box) and its "Plugin Path" button.
                click(wizard, 332, 335);
                click(wizard, 200, 117);
                click(wizard, 235, 142);
                if (HWND const box = wait_for_window(ui_thread, wizard_title, L"#32770")) {
                    wchar_t text[512]{};
                    GetDlgItemTextW(box, 0xFFFF, text, 512);
                    box_text = text;
                    PostMessageW(box, WM_COMMAND, IDOK, 0);
                    Sleep(300);
                }
            }
            PostMessageW(wizard, WM_CLOSE, 0, 0);
        });
        int const code = run_installer();
        user.join();
        EXPECT_TRUE(wizard_found);
        EXPECT_EQ(code, test.exit_code);
        if (test.dialog_fails) {
            EXPECT_EQ(box_text, L"The installer ran into a problem: unable to create the folder "
                                L"\"select\" dialog box");
        }
    }
}

} // namespace
