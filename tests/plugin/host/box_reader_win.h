#pragma once

// Reads a message box that the code under test shows on the test's thread: a helper
// thread finds the box, takes down what it shows and presses OK.

#include <windows.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>

namespace test_support {

// What a helper thread found on the screen before it pressed OK.
struct seen_box {
    bool found = false;
    std::wstring caption;
    std::wstring text;
    HWND owner = nullptr;
    bool error_icon = false;
    int buttons = 0;
};

inline BOOL CALLBACK count_button(HWND child, LPARAM count) {
    wchar_t name[32] = {};
    GetClassNameW(child, name, 32);
    if (std::wstring(name) == L"Button")
        ++*reinterpret_cast<int*>(count);
    return TRUE;
}

inline std::wstring window_text(HWND window) {
    wchar_t buffer[1024] = {};
    GetWindowTextW(window, buffer, 1024);
    return buffer;
}

// A visible dialog box of the thread, or null.
inline HWND find_box(DWORD thread) {
    HWND box = nullptr;
    EnumThreadWindows(
        thread,
        [](HWND window, LPARAM found) -> BOOL {
            wchar_t name[32] = {};
            GetClassNameW(window, name, 32);
            if (std::wstring(name) != L"#32770" || !IsWindowVisible(window))
                return TRUE;
            *reinterpret_cast<HWND*>(found) = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&box));
    return box;
}

// Waits for a dialog box of the thread, reads it and presses its OK. The wait is long
// because a box may follow a crash dump, which takes Wine several seconds and far more
// under a parallel test run; it stays inside the test's time limit.
inline seen_box read_and_close_box(DWORD thread) {
    seen_box seen;
    auto const deadline = std::chrono::steady_clock::now() + std::chrono::seconds(100);
    HWND box = nullptr;
    while (!box && std::chrono::steady_clock::now() < deadline) {
        box = find_box(thread);
        if (!box)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (!box)
        return seen;
    seen.found = true;
    seen.caption = window_text(box);
    seen.text = window_text(GetDlgItem(box, 0xFFFF));
    seen.owner = GetWindow(box, GW_OWNER);
    HICON const expected = LoadIconW(nullptr, IDI_ERROR);
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0)) == expected)
            seen.error_icon = true;
    EnumChildWindows(box, count_button, reinterpret_cast<LPARAM>(&seen.buttons));
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    return seen;
}

// Runs show (which must show one box on this thread and return when it closes) while a
// helper thread reads and closes the box.
template <class Show>
seen_box read_box_of(Show&& show) {
    auto reader = std::async(std::launch::async, read_and_close_box, GetCurrentThreadId());
    show();
    return reader.get();
}

} // namespace test_support
