#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>

#include "lxsdk/ui/event_manager.h"
#include "lxsdk/ui/window.h"
#include "tests/support/win/place_cursor.h"
#include "tests/support/win/shown_window.h"

// A shown owner (ShownWindow) over which a test runs toolkit popups modally. Each run is
// driven by messages posted as the popup opens, and a timer ends a run that got stuck with
// `stuck` so that nothing hangs.
class ModalPopupTest : public ShownWindow {
protected:
    static constexpr int stuck = -1;

    using ShownWindow::ShownWindow;

    static HWND hwnd_of(lxsdk::ui::window& popup) {
        return static_cast<HWND>(popup.native_window->hwnd);
    }

    static RECT screen_rect_of(lxsdk::ui::window& popup) {
        RECT r{};
        GetWindowRect(hwnd_of(popup), &r);
        return r;
    }

    // Runs the popup; `opening` runs as it opens, before its window shows.
    int answer(lxsdk::ui::window& popup, std::function<void()> const& opening) {
        using lxsdk::ui::event_info;
        using lxsdk::ui::event_type;
        lxsdk::ui::widget& root = popup.get_root_widget();
        lxsdk::ui::event_manager::instance().add_event(&popup, &events, event_type::show,
                                                       [&](event_info const&) { opening(); });
        lxsdk::ui::event_manager::instance().add_event(&root, &events, event_type::timer,
                                                       [&popup](event_info const& info) {
                                                           if (info.value == give_up_timer)
                                                               popup.end_modal(stuck);
                                                       });
        root.add_timer(give_up_timer, 3000, true);
        return popup.show_modal();
    }

    // Presses and releases the left button over a widget of the popup (at any depth), through the
    // real cursor as a user would, once the popup is on the screen; notes whether the owner was
    // usable then.
    void click(lxsdk::ui::window& popup, lxsdk::ui::widget const& target) {
        using lxsdk::ui::event_info;
        lxsdk::ui::widget& root = popup.get_root_widget();
        lxsdk::ui::event_manager::instance().add_event(
            &root, &events, lxsdk::ui::event_type::timer,
            [this, &popup, &target](event_info const& info) {
                if (info.value != click_timer)
                    return;
                owner_enabled_at_click = IsWindowEnabled(hwnd()) != FALSE;
                POINT at{0, 0};
                ClientToScreen(hwnd_of(popup), &at);
                lxsdk::math::_vec2<int> const origin = target.calc_absolute_pos();
                place_cursor(at.x + origin.x + target.rect.w / 2,
                             at.y + origin.y + target.rect.h / 2);
                for (UINT message : {UINT{WM_MOUSEMOVE}, UINT{WM_MOUSEMOVE}, UINT{WM_LBUTTONDOWN},
                                     UINT{WM_LBUTTONUP}})
                    PostMessageW(hwnd_of(popup), message, 0, 0);
            });
        root.add_timer(click_timer, 10, true);
    }

    static void key(lxsdk::ui::window& popup, WPARAM code) {
        PostMessageW(hwnd_of(popup), WM_KEYDOWN, code, 0);
        PostMessageW(hwnd_of(popup), WM_KEYUP, code, 0);
    }

    // Characters as the keyboard sends them to the focused widget, Enter ('\\r'), Escape and
    // Backspace included; a character outside the BMP is typed as its two halves.
    static void type(lxsdk::ui::window& popup, std::u16string const& text) {
        for (char16_t unit : text)
            PostMessageW(hwnd_of(popup), WM_CHAR, unit, 0);
    }

    bool owner_enabled_at_click = true;

private:
    static constexpr std::uint32_t give_up_timer = 1;
    static constexpr std::uint32_t click_timer = 2;
};
