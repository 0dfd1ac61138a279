// Any sequence of what a user can do to a search box: characters (surrogate halves alone
// included), editing keys with Shift and Control, mouse presses and drags, focus changes,
// input-method compositions with any string and cursor, pastes, set_text with malformed
// UTF-8, undo and redo, limits and masks changed underway. Nothing may throw out of the
// window, and after every step the text is valid UTF-16 with the caret and the selection
// inside it and never between the halves of a pair. (A composition the application replaced
// with set_text keeps its old extent until the input method's next message, which is cut to
// the text then.)
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "lxsdk/base/text.h"
#include "lxsdk/ui/clipboard.h"
#include "lxsdk/ui/event_info.h"
#include "lxsdk/ui/headless/input_stand_in.h"
#include "lxsdk/ui/headless/native_ime.h"
#include "lxsdk/ui/ime.h"
#include "lxsdk/ui/widgets/input_box.h"
#include "lxsdk/ui/window.h"

namespace ui = lxsdk::ui;
using lxsdk::utils::wide_string;

namespace {

class reader {
public:
    reader(std::uint8_t const* data, std::size_t size) : at(data), end(data + size) {}
    bool more() const { return at < end; }
    std::uint8_t byte() { return at < end ? *at++ : 0; }
    std::uint16_t unit() {
        std::uint16_t const u = static_cast<std::uint16_t>(byte() | byte() << 8);
        // Mostly the units that matter: surrogate halves, line ends, control keys, ASCII.
        switch (u % 8) {
        case 0:
            return static_cast<std::uint16_t>(0xD800 + u % 0x800);
        case 1:
            return static_cast<std::uint16_t>(u % 2 ? 13 : 10);
        case 2:
            return static_cast<std::uint16_t>(u % 3 == 0 ? 8 : u % 3 == 1 ? 27 : 22);
        default:
            return static_cast<std::uint16_t>(u % 3 == 0 ? u : 0x20 + u % 0x5F);
        }
    }
    std::string bytes() {
        std::string result;
        for (std::uint8_t n = byte() % 12; n > 0 && more(); --n)
            result.push_back(static_cast<char>(byte()));
        return result;
    }
    wide_string units() {
        wide_string result;
        for (std::uint8_t n = byte() % 6; n > 0 && more(); --n)
            result.push_back(static_cast<lxsdk::utils::wide_char>(unit()));
        return result;
    }

private:
    std::uint8_t const* at;
    std::uint8_t const* end;
};

bool is_high(lxsdk::utils::wide_char u) {
    return u >= 0xD800 && u < 0xDC00;
}
bool is_low(lxsdk::utils::wide_char u) {
    return u >= 0xDC00 && u < 0xE000;
}

bool valid_utf16(wide_string const& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (is_low(text[i]))
            return false;
        if (is_high(text[i])) {
            if (i + 1 >= text.size() || !is_low(text[i + 1]))
                return false;
            ++i;
        }
    }
    return true;
}

bool on_boundary(wide_string const& text, int index) {
    return index <= 0 || index >= static_cast<int>(text.size()) ||
           !(is_high(text[static_cast<std::size_t>(index - 1)]) &&
             is_low(text[static_cast<std::size_t>(index)]));
}

void check(ui::InputInsidePanel const& p) {
    auto const length = static_cast<int>(p.text.size());
    bool const ok = valid_utf16(p.text) && p.masked_text.size() == p.text.size() && p.caret >= 0 &&
                    p.caret <= length && on_boundary(p.text, p.caret) &&
                    p.caret + p.selection >= 0 && p.caret + p.selection <= length &&
                    on_boundary(p.text, p.caret + p.selection);
    if (ok)
        return;
    std::fprintf(stderr, "text:");
    for (auto const u : p.text)
        std::fprintf(stderr, " %04x", static_cast<unsigned>(u));
    std::fprintf(stderr, "\ncaret %d selection %d composition %d+%d masked %zu\n", p.caret,
                 p.selection, p.composition_start, p.composition_length, p.masked_text.size());
    std::abort();
}

struct editor {
    editor() {
        w.create("fuzz", {0, 0, 320, 60}, ui::window_flags::popup);
        box.create(w.get_root_widget(), {10, 10, 200, 20});
    }
    ui::window w;
    ui::InputBox box;
};

void step(editor& e, reader& in) {
    ui::InputInsidePanel& p = e.box.inside;
    ui::native_ime& method = e.w.ime->get_native();
    static std::uint64_t const keys[] = {35, 36, 37, 39, 46, 65, 67, 86, 88, 90, 38, 8, 229};
    std::uint8_t const op = in.byte() % 14;
    if (std::getenv("LX_FUZZ_TRACE"))
        std::fprintf(stderr, "op %d\n", op);
    switch (op) {
    case 0:
    case 1:
        e.w.process_event(ui::event_type::key_char, in.unit());
        break;
    case 2:
        e.w.process_event(ui::event_type::key_down, keys[in.byte() % std::size(keys)]);
        break;
    case 3:
        ui::stand_in::set_key_down(ui::keyboard::key::shift, in.byte() % 2);
        break;
    case 4:
        ui::stand_in::set_key_down(ui::keyboard::key::ctrl, in.byte() % 2);
        break;
    case 5:
        p.set_text(in.bytes());
        break;
    case 6:
        try {
            ui::clipboard::set_text(lxsdk::utils::to_utf8(in.units()));
        } catch (...) {
            // Text with a lone surrogate has no UTF-8 spelling; the clipboard keeps what it had.
        }
        p.paste();
        break;
    case 7: {
        static std::uint16_t const languages[] = {0x0409, 0x0411, 0x0412};
        method.language = languages[in.byte() % 3];
        method.composition = in.units();
        method.cursor = static_cast<std::int8_t>(in.byte());
        e.w.process_event(ui::event_type::ime_composition, in.byte() % 3);
        break;
    }
    case 8:
        ui::stand_in::set_cursor_position({in.byte() % 240, in.byte() % 40});
        e.w.process_event(ui::event_type::mouse_move, 0);
        break;
    case 9:
        e.w.process_event(in.byte() % 2 ? ui::event_type::mouse_down : ui::event_type::mouse_up,
                          in.byte() % 3);
        break;
    case 10:
        if (in.byte() % 2)
            e.w.set_focus(&e.box, ui::focus_cause::program);
        else
            e.w.set_focus(&e.w.get_root_widget(), ui::focus_cause::program);
        break;
    case 11:
        switch (in.byte() % 5) {
        case 0:
            p.max_length = in.byte() % 8;
            break;
        case 1:
            p.input_type = in.byte() % 3;
            break;
        case 2:
            p.masked = !p.masked;
            break;
        case 3:
            p.length_in_code_points = !p.length_in_code_points;
            break;
        default:
            p.select_on_focus = !p.select_on_focus;
            break;
        }
        break;
    case 12:
        if (in.byte() % 2)
            p.undo();
        else
            p.redo();
        break;
    default:
        e.box.set_rect({10, 10, 40 + in.byte() % 200, 20});
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    ui::stand_in::reset_input();
    editor e;
    reader in(data, size);
    // Select all, copy and paste doubles the text each time; past a few thousand units the
    // run only measures long text and finds nothing new.
    for (int steps = 0; in.more() && steps < 400 && e.box.inside.text.size() < 4096; ++steps) {
        step(e, in);
        check(e.box.inside);
    }
    return 0;
}
