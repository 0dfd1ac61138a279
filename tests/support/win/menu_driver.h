#pragma once

#include <windows.h>

#include <functional>
#include <utility>

// Answers the system's modal menu the way a user would, from a timer that fires inside the
// menu's own loop: once the menu is up, `while_open` runs (the menu still up), then the menu
// is dismissed or its first, second or last item chosen with the keyboard. One menu at a time.
class menu_driver {
public:
    enum class action { dismiss, pick_first, pick_second, pick_last };

    menu_driver(action answer, std::function<void()> while_open = {}) {
        state() = {answer, std::move(while_open), nullptr, {}};
        timer = SetTimer(nullptr, 0, 20, &drive);
    }
    ~menu_driver() { KillTimer(nullptr, timer); }
    menu_driver(menu_driver const&) = delete;
    menu_driver& operator=(menu_driver const&) = delete;

    bool started() const { return timer != 0; }
    // The menu's window as it was up, or null when no menu appeared.
    HWND seen() const { return state().seen; }
    RECT const& rect() const { return state().rect; }

private:
    struct script {
        action answer = action::dismiss;
        std::function<void()> while_open;
        HWND seen = nullptr;
        RECT rect{};
    };
    static script& state() {
        static script current;
        return current;
    }

    static void CALLBACK drive(HWND, UINT, UINT_PTR id, DWORD) {
        HWND const shown = FindWindowW(L"#32768", nullptr);
        if (!shown || !IsWindowVisible(shown))
            return; // not up yet; the next tick tries again
        KillTimer(nullptr, id);
        script& s = state();
        s.seen = shown;
        GetWindowRect(shown, &s.rect);
        if (s.while_open)
            s.while_open();
        switch (s.answer) {
        case action::dismiss:
            EndMenu();
            return;
        case action::pick_second:
            PostMessageW(shown, WM_KEYDOWN, VK_DOWN, 0);
            [[fallthrough]];
        case action::pick_first:
            PostMessageW(shown, WM_KEYDOWN, VK_DOWN, 0);
            PostMessageW(shown, WM_KEYDOWN, VK_RETURN, 0);
            return;
        case action::pick_last:
            PostMessageW(shown, WM_KEYDOWN, VK_UP, 0);
            PostMessageW(shown, WM_KEYDOWN, VK_RETURN, 0);
            return;
        }
    }

    UINT_PTR timer = 0;
};
