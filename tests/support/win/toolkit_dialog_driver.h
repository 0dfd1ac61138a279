#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <utility>

#include "lxsdk/ui/native_window.h"
#include "lxsdk/ui/window.h"

// Answers a toolkit dialog that the code under test makes and runs modally itself, from a
// timer that fires inside the dialog's own modal loop: once a shown window with the title is
// up, `opened` runs with the dialog's toolkit window (it posts the keys and clicks that end
// it). A dialog still up 3 s later is ended with `stuck`, so that nothing hangs. One dialog
// at a time.
class toolkit_dialog_driver {
public:
    static constexpr int stuck = -1;

    toolkit_dialog_driver(std::wstring title, std::function<void(lxsdk::ui::window&)> opened) {
        script& s = state();
        s = script{};
        s.title = std::move(title);
        s.opened = std::move(opened);
        timer = SetTimer(nullptr, 0, 20, &find);
    }
    ~toolkit_dialog_driver() {
        KillTimer(nullptr, timer);
        KillTimer(nullptr, state().give_up);
        state() = script{};
    }
    toolkit_dialog_driver(toolkit_dialog_driver const&) = delete;
    toolkit_dialog_driver& operator=(toolkit_dialog_driver const&) = delete;

    // The dialog's window as it opened, or null when none appeared.
    HWND seen() const { return state().seen; }
    // Its platform owner, screen rectangle and client size then.
    HWND owner() const { return state().owner; }
    RECT const& rect() const { return state().rect; }
    SIZE client_size() const { return state().client; }

private:
    struct script {
        std::wstring title;
        std::function<void(lxsdk::ui::window&)> opened;
        HWND seen = nullptr;
        RECT rect{};
        SIZE client{};
        HWND owner = nullptr;
        UINT_PTR give_up = 0;
    };
    static script& state() {
        static script current;
        return current;
    }

    static lxsdk::ui::window* toolkit_window(HWND shown) {
        auto const* const native =
            reinterpret_cast<lxsdk::ui::native_window*>(GetWindowLongPtrW(shown, GWLP_USERDATA));
        return native ? native->owner : nullptr;
    }

    static void CALLBACK find(HWND, UINT, UINT_PTR id, DWORD) {
        script& s = state();
        HWND const shown = FindWindowW(nullptr, s.title.c_str());
        lxsdk::ui::window* const dialog = shown ? toolkit_window(shown) : nullptr;
        if (!dialog || !IsWindowVisible(shown))
            return; // not up yet; the next tick tries again
        KillTimer(nullptr, id);
        s.seen = shown;
        GetWindowRect(shown, &s.rect);
        RECT client{};
        GetClientRect(shown, &client);
        s.client = {client.right, client.bottom};
        s.owner = GetWindow(shown, GW_OWNER);
        s.give_up = SetTimer(nullptr, 0, 3000, &end_stuck);
        if (s.opened)
            s.opened(*dialog);
    }

    static void CALLBACK end_stuck(HWND, UINT, UINT_PTR id, DWORD) {
        KillTimer(nullptr, id);
        script& s = state();
        if (!IsWindow(s.seen) || !IsWindowVisible(s.seen))
            return;
        if (lxsdk::ui::window* const dialog = toolkit_window(s.seen))
            dialog->end_modal(stuck);
    }

    UINT_PTR timer = 0;
};
