#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lxsdk/ui/beep.h"
#include "lxsdk/ui/widgets/input_box.h"
#include "lxsdk/ui/window.h"
#include "tests/support/event_recorder.h"
#include "tests/support/scoped_hook.h"

// A 200×20 input box at (10, 10) of a hidden window, with the box's events recorded as
// "box:<type>/<value>" and every beep counted. The box is created but not focused.
class InputBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        beeps = 0;
        w.create("input", {100, 100, 300, 100}, lxsdk::ui::window_flags::popup);
        box.create(w.get_root_widget(), {10, 10, 200, 20});
        events.listen(box, "box",
                      {lxsdk::ui::event_type::value_changed, lxsdk::ui::event_type::action,
                       lxsdk::ui::event_type::cancel, lxsdk::ui::event_type::key_char,
                       lxsdk::ui::event_type::focus_in, lxsdk::ui::event_type::focus_out});
    }

    void focus() {
        w.set_focus(&box, lxsdk::ui::focus_cause::program);
        events.take();
    }

    // Each UTF-16 unit as one key_char, routed by the window to the focused widget.
    void type(std::u16string const& units) {
        for (char16_t u : units)
            w.process_event(lxsdk::ui::event_type::key_char, u);
    }

    void key(std::uint64_t virtual_key) {
        w.process_event(lxsdk::ui::event_type::key_down, virtual_key);
    }

    // The text with its caret as "|" and a selection as "[...]", e.g. "ab[cd|]e".
    std::string state() const {
        std::string const t = box.get_text();
        lxsdk::ui::InputInsidePanel const& p = box.inside;
        // Indices are UTF-16 units; the tables that read this use ASCII text.
        auto const caret = static_cast<std::size_t>(p.caret);
        auto const other = static_cast<std::size_t>(p.caret + p.selection);
        std::string out;
        for (std::size_t i = 0; i <= t.size(); ++i) {
            if (p.selection != 0 && i == std::min(caret, other))
                out += '[';
            if (i == caret)
                out += '|';
            if (p.selection != 0 && i == std::max(caret, other))
                out += ']';
            if (i < t.size())
                out += t[i];
        }
        return out;
    }

    std::vector<std::string> changed(int times) {
        return std::vector<std::string>(static_cast<std::size_t>(times),
                                        entry("box", lxsdk::ui::event_type::value_changed));
    }

    static inline int beeps = 0;
    scoped_setting<lxsdk::ui::beep_hook, decltype(&lxsdk::ui::set_beep_hook)> const beep_counter{
        lxsdk::ui::set_beep_hook, [] { ++beeps; }};
    lxsdk::ui::window w;
    lxsdk::ui::InputBox box;
    event_recorder events;
};
