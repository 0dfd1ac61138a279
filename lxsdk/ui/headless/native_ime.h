#pragma once

#include <cstdint>

#include "lxsdk/base/text.h"
#include "lxsdk/math/ivec4.h"

namespace lxsdk::ui {

class native_window;

// Builds without a window system have no input method. This stand-in keeps the state a
// text field reads and records what the field asks of it, so that tests can play a
// composition by setting the state and firing ime_composition (30) on the window.
class native_ime {
public:
    explicit native_ime(native_window&) {}

    void attach(math::ivec4 const& caret) {
        caret_rect = caret;
        if (composing)
            ++completions;
        else
            on = true;
    }
    void detach() {
        if (composing)
            ++completions;
        on = false;
    }
    void complete() {
        if (composing)
            ++completions;
    }

    utils::wide_string composition;
    bool composing = false;
    std::uint16_t language = 0;
    math::ivec4 caret_rect;
    std::int32_t cursor = 0;
    bool on = false;     // switched on for the window
    int completions = 0; // running compositions the field asked to complete
};

} // namespace lxsdk::ui
