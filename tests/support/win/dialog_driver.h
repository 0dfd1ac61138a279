#pragma once

#include <windows.h>

#include <string>
#include <thread>

// Drives the shell's real dialogs. The driver waits on a helper thread for a visible top-level
// window of the calling thread with the given title, notes its owner, then types `typed`
// into the file name box and presses OK, or cancels when there is nothing to type.
class dialog_driver {
public:
    dialog_driver(std::wstring title, std::wstring typed)
        : ui_thread(GetCurrentThreadId()), helper([this, title, typed] { drive(title, typed); }) {}
    ~dialog_driver() { finish(); }

    bool found() { return finish(), dialog_found; }
    HWND owner() const { return dialog_owner; }
    // What the file name box held when the dialog came up (empty for a folder dialog).
    std::wstring const& offered_name() { return finish(), offered; }

private:
    struct search {
        std::wstring const* title;
        HWND hit;
    };

    void finish() {
        if (helper.joinable())
            helper.join();
    }

    void drive(std::wstring const& title, std::wstring const& typed) {
        // A thread starts on the process's first desktop, and sees the windows of its own
        // desktop only: a test program on a desktop of its own would never find the dialog.
        SetThreadDesktop(GetThreadDesktop(ui_thread));
        for (int attempt = 0; attempt < 200; ++attempt) {
            Sleep(50);
            search s{&title, nullptr};
            EnumThreadWindows(
                ui_thread,
                [](HWND window, LPARAM p) -> BOOL {
                    auto* state = reinterpret_cast<search*>(p);
                    wchar_t text[256]{};
                    // Reads the text without a message: the test thread may be busy.
                    InternalGetWindowText(window, text, 256);
                    if (!IsWindowVisible(window) || *state->title != text)
                        return TRUE;
                    state->hit = window;
                    return FALSE;
                },
                reinterpret_cast<LPARAM>(&s));
            if (!s.hit)
                continue;
            dialog_found = true;
            dialog_owner = GetWindow(s.hit, GW_OWNER);
            wchar_t name[MAX_PATH]{};
            GetDlgItemTextW(s.hit, file_name_box, name, MAX_PATH);
            offered = name;
            if (typed.empty()) {
                PostMessageW(s.hit, WM_COMMAND, IDCANCEL, 0);
            } else {
                SetDlgItemTextW(s.hit, file_name_box, typed.c_str());
                PostMessageW(s.hit, WM_COMMAND, IDOK, 0);
            }
            return;
        }
    }

    static constexpr int file_name_box = 1152;
    DWORD ui_thread;
    bool dialog_found = false;
    HWND dialog_owner = nullptr;
    std::wstring offered;
    std::thread helper;
};
