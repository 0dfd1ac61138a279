#pragma once

#include <cstdint>
#include <memory>

#include "lxsdk/base/non_copyable.h"
#include "lxsdk/base/text.h"
#include "lxsdk/math/ivec4.h"

namespace lxsdk::ui {

class native_ime;
class native_window;

// The input method of one window, as a text field sees it. The input method is off for the
// window until a text field takes the focus and attaches; compositions then reach the
// focused widget as ime_composition (30) events: 0 start, 1 update, 2 end (commit).
class ime : public non_copyable_non_moveable {
public:
    // Switches the input method off for the window.
    explicit ime(native_window& window);
    ~ime();

    // A text field took the focus; `caret` is where its caret is ({x, y, width, height},
    // 96-dpi units of the client area), beside which the candidate list opens. A running
    // composition is completed; otherwise the input method is switched on.
    void attach(math::ivec4 const& caret);
    // The text field lost the focus: a running composition is completed (its result still
    // arrives as event 30 value 2) and the input method is switched off.
    void detach();
    // Completes a running composition (the field moved its caret); nothing without one.
    void complete();

    // The composition, or the result at value 2, as last read.
    utils::wide_string get_composition() const;
    // The input method's cursor inside the composition, in UTF-16 units.
    int get_cursor() const;
    // The language id of the input locale (its primary language is the low 10 bits).
    std::uint16_t get_language() const;

    native_ime& get_native() { return *native; }

private:
    std::unique_ptr<native_ime> native;
};

} // namespace lxsdk::ui
