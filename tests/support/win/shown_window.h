#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include "lxsdk/ui/mouse.h"
#include "lxsdk/ui/native_window.h"
#include "lxsdk/ui/window.h"
#include "tests/support/event_recorder.h"
#include "tests/support/win/place_cursor.h"
#include "tests/support/win/pump_messages.h"

// A shown, active, frameless window at screen (50, 50), 300×200 units unless a fixture
// built on it asks for another size (the test prefix runs at 96 dpi, so units are pixels),
// driven through real messages and the real cursor. Each
// test process has a desktop of its own (private_desktop_win.cpp), so focus and cursor are
// its alone.
class ShownWindow : public ::testing::Test {
protected:
    static constexpr int left = 50;
    static constexpr int top = 50;

    ShownWindow() = default;
    ShownWindow(int client_width, int client_height) : width(client_width), height(client_height) {}

    void SetUp() override {
        w.create("test", {left, top, width, height}, lxsdk::ui::window_flags::popup);
        before_show();
        w.show(true);
        SetForegroundWindow(hwnd());
        SetFocus(hwnd());
        pump();
    }

    void TearDown() override {
        if (lxsdk::ui::mouse::get_captured_widget())
            lxsdk::ui::mouse::capture_lost();
    }

    // What a fixture puts into the window before it is shown.
    virtual void before_show() {}

    HWND hwnd() { return static_cast<HWND>(w.native_window->hwnd); }

    static void pump() { pump_messages(); }

    LRESULT send(UINT message, WPARAM wparam = 0, LPARAM lparam = 0) {
        return SendMessageW(hwnd(), message, wparam, lparam);
    }

    // The cursor at a point of the client area, with the moves the system sends for it
    // handled, and one more move so that the widget under it is entered.
    void cursor_at(int x, int y) {
        SetCursorPos(left + x, top + y);
        pump();
        send(WM_MOUSEMOVE);
        send(WM_MOUSEMOVE);
    }

    // The same for a test that reads the cursor back later than 100 ms after the move, as
    // one does after a menu's modal loop: waits until the position holds (place_cursor.h).
    void cursor_settled_at(int x, int y) {
        place_cursor(left + x, top + y);
        pump();
        send(WM_MOUSEMOVE);
        send(WM_MOUSEMOVE);
    }

    void click_at(int x, int y) {
        cursor_at(x, y);
        send(WM_LBUTTONDOWN);
        send(WM_LBUTTONUP);
    }

    int width = 300;
    int height = 200;
    lxsdk::ui::window w;
    event_recorder events;
};
