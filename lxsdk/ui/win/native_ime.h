#pragma once

#include <windows.h>

#include <imm.h>

#include <cstdint>
#include <memory>

#include "lxsdk/base/text.h"
#include "lxsdk/math/ivec4.h"

namespace lxsdk::ui {

class native_window;
class window;

// The input method calls the toolkit makes. Tests replace them to play scripted
// compositions; the default table calls the system.
struct imm_functions {
    HIMC(WINAPI* get_context)(HWND);
    BOOL(WINAPI* release_context)(HWND, HIMC);
    LONG(WINAPI* get_composition_string)(HIMC, DWORD, LPVOID, DWORD);
    BOOL(WINAPI* notify)(HIMC, DWORD, DWORD, DWORD);
    HIMC(WINAPI* associate_context)(HWND, HIMC);
    BOOL(WINAPI* associate_context_ex)(HWND, HIMC, DWORD);
    BOOL(WINAPI* is_ime)(HKL);
    BOOL(WINAPI* set_candidate_window)(HIMC, CANDIDATEFORM*);
    UINT(WINAPI* get_virtual_key)(HWND);
    HKL(WINAPI* get_keyboard_layout)(DWORD);
};

imm_functions const& system_imm_functions();
// Every input method of the process uses `functions` from now on; answers the table used
// before.
imm_functions set_imm_functions(imm_functions const& functions);

// A window's side of the Input Method Manager: the toolkit draws compositions itself, so it
// reads the composition string, its attributes and its cursor here and reports them to the
// focused widget as ime_composition (30): 0 start, 1 update, 2 end (commit the text).
class native_ime {
public:
    // Switches the input method off for the window.
    explicit native_ime(native_window& window);
    ~native_ime();

    void attach(math::ivec4 const& caret);
    void detach();
    void complete();

    // The window procedure's handlers.
    void input_language_changed();
    void set_candidate_window();
    void start_composition(window& target);
    void end_composition(window& target);
    void process_composition(window& target, LPARAM flags);
    // Every WM_KEYDOWN of the window (wParam, lParam): during a composition, the key the
    // input method processed and its character, which the composition rules read. The
    // toolkit's modal loop reads it before translation, while the input method still names
    // the key; the window procedure then leaves that reading as it is. In the host's loop
    // only the window procedure sees the message.
    void key_down(WPARAM key, LPARAM flags, bool before_translation);
    bool read_composition(LPARAM flags, DWORD which);

    utils::wide_string composition;
    bool composing = false;
    bool target_converted = false;
    std::uint16_t language = 0;
    bool is_ime = false;
    math::ivec4 caret_rect; // 96-dpi units of the client area
    HWND hwnd = nullptr;
    std::uint64_t virtual_key = 0;
    std::uint8_t key_char = 0;
    std::int32_t cursor = 0;

private:
    // Completes the running composition through the input context.
    void complete_composition();
    // Fires on `target` and answers whether this object still exists afterwards: a
    // handler may destroy the window and with it this object.
    bool fire(window& target, std::uint64_t value);

    native_window* platform;
    // Set when a result string was committed during the composition, so that the end of
    // the composition does not commit the same result again.
    bool result_committed = false;
    // The modal loop read the key of the message being dispatched.
    bool key_read = false;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

} // namespace lxsdk::ui
