#include "lxsdk/ui/widgets/input_inside_panel.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

#include "lxsdk/ui/beep.h"
#include "lxsdk/ui/clipboard.h"
#include "lxsdk/ui/drawer.h"
#include "lxsdk/ui/event_manager.h"
#include "lxsdk/ui/event_value.h"
#include "lxsdk/ui/ime.h"
#include "lxsdk/ui/keyboard.h"
#include "lxsdk/ui/mouse.h"
#include "lxsdk/ui/native_window.h"
#include "lxsdk/ui/theme_font.h"
#include "lxsdk/ui/window.h"

namespace lxsdk::ui {

namespace {

using utils::wide_char;
using utils::wide_string;

constexpr theme_font text_font{"input_font_name", "input_font_size", "input_font_weight",
                               "input_font_style"};
constexpr std::uint32_t blink_timer = 1;
constexpr std::uint32_t blink_milliseconds = 500;
constexpr std::uint64_t left_button = 0;
constexpr std::uint64_t right_button = 2;
// Where the candidate list opens, from the panel's corner.
constexpr math::_vec2<int> candidate_offset{36, 3};
constexpr wide_char mask_bullet = 0x25CF;
constexpr std::uint16_t primary_language_mask = 0x3FF;
constexpr std::uint16_t japanese = 0x11;
constexpr std::uint16_t korean = 0x12;

namespace unit {
constexpr wide_char backspace = 8;
constexpr wide_char line_feed = 10;
constexpr wide_char enter = 13;
constexpr wide_char escape = 27;
} // namespace unit

namespace vk {
constexpr std::uint64_t end = 35;
constexpr std::uint64_t home = 36;
constexpr std::uint64_t left = 37;
constexpr std::uint64_t right = 39;
constexpr std::uint64_t del = 46;
constexpr std::uint64_t a = 65;
constexpr std::uint64_t c = 67;
constexpr std::uint64_t v = 86;
constexpr std::uint64_t x = 88;
constexpr std::uint64_t z = 90;
} // namespace vk

namespace item {
constexpr int cut = 1;
constexpr int copy = 2;
constexpr int paste = 3;
constexpr int erase = 4;
constexpr int select_all = 5;
constexpr unsigned separator = 6;
} // namespace item

// How many code points units [from, to) of a paired text hold.
std::size_t code_points(wide_string const& s, std::size_t from, std::size_t to) {
    return static_cast<std::size_t>(std::count_if(
        s.begin() + static_cast<std::ptrdiff_t>(from), s.begin() + static_cast<std::ptrdiff_t>(to),
        [](auto u) { return !utils::is_low_surrogate(u); }));
}

// How many leading units of a paired text make up its first `count` code points.
std::size_t units_of_code_points(wide_string const& s, std::size_t count) {
    std::size_t units = 0;
    for (; count > 0 && units < s.size(); --count)
        units += utils::is_high_surrogate(s[units]) && units + 1 < s.size() ? 2u : 1u;
    return units;
}

// The text without its unpaired surrogates.
wide_string paired(wide_string const& s) {
    wide_string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (utils::is_high_surrogate(s[i]) && i + 1 < s.size() &&
            utils::is_low_surrogate(s[i + 1])) {
            out.push_back(s[i]);
            out.push_back(s[++i]);
        } else if (!utils::is_high_surrogate(s[i]) && !utils::is_low_surrogate(s[i])) {
            out.push_back(s[i]);
        }
    }
    return out;
}

// What the user typed or pasted, or an application passed in, must never make the editor
// throw, so text crossing into or out of it is repaired instead of refused.
std::string utf8(wide_string const& s) {
    return utils::to_utf8_lenient(s);
}

wide_string utf16(utils::string_view value) {
    return utils::to_wstring_lenient(value);
}

bool is_decimal(wide_char u) {
    return u >= '0' && u <= '9';
}

bool is_hexadecimal(wide_char u) {
    return is_decimal(u) || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
}

} // namespace

InputInsidePanel::InputInsidePanel() {
    menu.add_item(item::cut, -1, "Cut");
    menu.add_item(item::copy, -1, "Copy");
    menu.add_item(item::paste, -1, "Paste");
    menu.add_item(item::erase, -1, "Delete");
    menu.add_separator(item::separator, -1);
    menu.add_item(item::select_all, -1, "Select All");
    on(event_type::create, [this](event_info const&) { on_create(); });
}

InputInsidePanel::~InputInsidePanel() {
    *alive = false;
    // Nothing may reach this editor any more, not even the composition that detaching
    // completes, which the window routes to the widget that still holds the focus.
    event_manager::instance().remove_events(this);
    if (!window)
        return;
    remove_timer(blink_timer);
    if (mouse::get_captured_widget() == this)
        mouse::release_widget(*this);
    if (ime_attached && window->ime)
        window->ime->detach();
}

// The editor runs inside the window procedure of a host application: whatever fails in a
// handler, the application's own handlers of the box's events included, is reported there and
// goes no further.
template <class Handler>
void InputInsidePanel::on(event_type type, Handler handler) {
    auto guarded = [handler](event_info const& info) {
        try {
            handler(info);
        } catch (...) {
            native_window::report_current_exception();
        }
    };
    event_manager::instance().add_event(this, static_cast<event_object*>(this), type, guarded);
}

void InputInsidePanel::on_create() {
    view = rect;
    extra_width = 2 * rect.h;
    on(event_type::draw, [this](event_info const&) { draw(); });
    on(event_type::timer, [this](event_info const&) { blink(); });
    on(event_type::parent_resize, [this](event_info const& i) { parent_resize(i); });
    on(event_type::key_char, [this](event_info const& i) { key_char(i); });
    on(event_type::key_down, [this](event_info const& i) { key_down(i); });
    on(event_type::mouse_enter, [this](event_info const&) { mouse_hover(true); });
    on(event_type::mouse_leave, [this](event_info const&) { mouse_hover(false); });
    on(event_type::mouse_down, [this](event_info const& i) { mouse_down(i); });
    on(event_type::mouse_up, [this](event_info const& i) { mouse_up(i); });
    on(event_type::mouse_double_click, [this](event_info const&) { mouse_double_click(); });
    on(event_type::mouse_move, [this](event_info const&) { mouse_move(); });
    on(event_type::capture_lost, [this](event_info const&) { selecting = false; });
    on(event_type::focus_out, [this](event_info const&) { focus_changed(false); });
    on(event_type::focus_in, [this](event_info const&) { focus_changed(true); });
    on(event_type::ime_composition, [this](event_info const& i) { ime_composition(i); });
}

bool InputInsidePanel::notify_box(event_type type) {
    auto const token = alive;
    if (parent && parent->parent)
        event_manager::instance().fire_event(parent->parent, type, 0);
    return *token;
}

std::string InputInsidePanel::get_text() const {
    return utf8(text);
}

void InputInsidePanel::set_text(utils::string_view value) {
    if (!text.empty()) {
        select_all();
        update_caret();
    }
    auto const token = alive;
    delete_selection(false);
    insert_text(utf16(value), false, true);
    if (*token)
        caret_on = false;
}

void InputInsidePanel::set_default_text(utils::string_view value, bool keep) {
    default_text = utf16(value);
    keep_default_text = keep;
}

std::string InputInsidePanel::get_selected_text() const {
    int const begin = std::clamp(std::min(caret, caret + selection), 0, length());
    int const end = std::clamp(std::max(caret, caret + selection), begin, length());
    return utf8(
        text.substr(static_cast<std::size_t>(begin), static_cast<std::size_t>(end - begin)));
}

void InputInsidePanel::insert_text(wide_string s, bool composition, bool notify) {
    s.resize(std::min(s.find(unit::enter), s.size()));
    s.resize(std::min(s.find(unit::line_feed), s.size()));
    s = paired(s);
    if ((input_type == 1 && !std::all_of(s.begin(), s.end(), is_decimal)) ||
        (input_type == 2 && !std::all_of(s.begin(), s.end(), is_hexadecimal)))
        return;

    // A composition replaces what it showed so far, so that part counts as room.
    // Widened to whole code points: a character typed while a composition runs may have moved
    // the text under it, and no half of a pair may be replaced on its own.
    int start =
        composition ? std::clamp(composition_start, 0, length()) : code_point_boundary(caret);
    if (composition && code_point_boundary(start) != start)
        --start;
    int const end =
        composition ? code_point_boundary(std::clamp(start + composition_length, start, length()))
                    : start;
    auto const measured = [this](wide_string const& t, std::size_t from, std::size_t to) {
        return length_in_code_points ? code_points(t, from, to) : to - from;
    };
    auto const from = static_cast<std::size_t>(start);
    auto const to = static_cast<std::size_t>(end);
    std::uint64_t const kept = measured(text, 0, text.size()) - measured(text, from, to);
    std::uint64_t const room = max_length > kept ? max_length - kept : 0;
    if (room < measured(s, 0, s.size())) {
        auto keep = static_cast<std::size_t>(room);
        if (length_in_code_points)
            keep = units_of_code_points(s, keep);
        else if (keep > 0 && utils::is_high_surrogate(s[keep - 1]))
            --keep;
        s.resize(keep);
        default_beep();
        // Typing into a full box changes nothing: no undo step that would undo nothing, no
        // report of a change.
        if (s.empty() && !composition)
            return;
    }

    auto const inserted = static_cast<int>(s.size());
    if (composition) {
        text.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start), s);
        composition_start = start;
        composition_length = inserted;
        rebuild_masked_text();
        caret = code_point_boundary(start + std::clamp(composition_cursor, 0, inserted));
        math::_vec2<int> const size =
            measure_text(utf8(display_text().substr(static_cast<std::size_t>(start), s.size())));
        composition_rect = {width_of(0, start), (rect.h - size.y) / 2, size.x, size.y};
    } else {
        caret = start;
        if (text.empty())
            text = s;
        else
            text.insert(static_cast<std::size_t>(caret), s);
        rebuild_masked_text();
        caret += inserted;
    }
    update_caret();
    update_size();
    push_state();
    if (notify)
        notify_box(event_type::value_changed);
}

void InputInsidePanel::erase_text(int index, int count, bool notify) {
    // Widened to whole code points, so that no half of a pair is left behind.
    int begin = std::clamp(index, 0, length());
    if (code_point_boundary(begin) != begin)
        --begin;
    int const end = code_point_boundary(static_cast<int>(std::clamp<long long>(
        static_cast<long long>(index) + std::max(count, 0), begin, length())));
    text.erase(static_cast<std::size_t>(begin), static_cast<std::size_t>(end - begin));
    rebuild_masked_text();
    if (caret > begin)
        caret = std::max(begin, caret - (end - begin));
    update_caret();
    update_size();
    push_state();
    if (notify)
        notify_box(event_type::value_changed);
}

void InputInsidePanel::delete_selection(bool notify) {
    if (selection == 0)
        return;
    int const begin = std::min(caret, caret + selection);
    int const end = std::max(caret, caret + selection);
    // Cleared first: value_changed handlers see the caret and selection that follow the cut.
    selection = 0;
    auto const token = alive;
    erase_text(begin, end - begin, notify);
    if (!*token)
        return;
    update_caret();
    update();
}

void InputInsidePanel::copy_selection() {
    // Without a selection there is nothing to copy, and what the user has on the clipboard
    // stays there.
    if (selection == 0)
        return;
    clipboard::set_text(get_selected_text());
}

void InputInsidePanel::paste() {
    wide_string const pasted = utf16(clipboard::get_text());
    auto const token = alive;
    delete_selection(true);
    if (!*token)
        return;
    insert_text(pasted, false, true);
    if (*token)
        update_caret();
}

void InputInsidePanel::undo() {
    if (undo_index == 0 || redo_count >= undo_size - 1)
        return;
    --undo_index;
    ++redo_count;
    restore_state();
}

void InputInsidePanel::redo() {
    if (redo_count == 0)
        return;
    ++undo_index;
    --redo_count;
    restore_state();
}

void InputInsidePanel::push_state() {
    ++undo_index;
    undo_ring[undo_index % undo_size] = text;
    redo_count = 0;
}

void InputInsidePanel::restore_state() {
    wide_string const before = text;
    text = undo_ring[undo_index % undo_size];
    rebuild_masked_text();
    selection = 0;
    caret = length();
    update_caret();
    update_size();
    if (text != before)
        notify_box(event_type::value_changed);
}

void InputInsidePanel::rebuild_masked_text() {
    masked_text.assign(text.size(), mask_bullet);
}

void InputInsidePanel::update_caret() {
    caret_x = width_of(0, caret);
    math::ivec4 moved = rect;
    if (rect.x + caret_x < 0)
        moved.x = -caret_x;
    else if (rect.x + caret_x > view.w)
        moved.x = view.w - caret_x;
    if (moved != rect)
        set_rect(moved);
    update();
}

void InputInsidePanel::update_size() {
    int const w = width_of(0, static_cast<int>(display_text().size()));
    int const needed = w + extra_width;
    math::ivec4 sized = rect;
    if (sized.w < needed)
        sized.w = needed;
    else if (needed < view.w)
        sized.w = view.w;
    // A text wider than the view shows its end.
    if (w > view.w)
        sized.x = view.w - w;
    else if (w < view.w && sized.x < view.x)
        sized.x = view.x;
    if (sized != rect)
        set_rect(sized);
    caret_on = true;
    update();
}

void InputInsidePanel::use_font(drawer& d) {
    set_theme_font(d, theme, text_font);
    d.set_text_format(text_align::left, text_valign::center);
}

math::_vec2<int> InputInsidePanel::measure_text(utils::string_view value) {
    drawer* const d = get_drawer();
    if (!d)
        return {};
    use_font(*d);
    return d->calc_text_size(value, {0, 0});
}

std::vector<float> InputInsidePanel::calc_positions(utils::string_view value) {
    drawer* const d = get_drawer();
    if (!d)
        return {};
    use_font(*d);
    return d->calc_char_positions(value);
}

int InputInsidePanel::width_of(int begin, int end) {
    auto const& visible_text = display_text();
    auto const size = static_cast<int>(visible_text.size());
    begin = std::clamp(begin, 0, size);
    end = std::clamp(end, begin, size);
    return measure_text(utf8(visible_text.substr(static_cast<std::size_t>(begin),
                                                 static_cast<std::size_t>(end - begin))))
        .x;
}

int InputInsidePanel::unit_before(int index) const {
    if (index >= 2 && index <= length() &&
        utils::is_low_surrogate(text[static_cast<std::size_t>(index - 1)]) &&
        utils::is_high_surrogate(text[static_cast<std::size_t>(index - 2)]))
        return index - 2;
    return std::max(index - 1, 0);
}

int InputInsidePanel::unit_after(int index) const {
    if (index >= 0 && index + 1 < length() &&
        utils::is_high_surrogate(text[static_cast<std::size_t>(index)]) &&
        utils::is_low_surrogate(text[static_cast<std::size_t>(index + 1)]))
        return index + 2;
    return std::min(index + 1, length());
}

int InputInsidePanel::code_point_boundary(int index) const {
    index = std::clamp(index, 0, length());
    if (index > 0 && index < length() &&
        utils::is_high_surrogate(text[static_cast<std::size_t>(index - 1)]) &&
        utils::is_low_surrogate(text[static_cast<std::size_t>(index)]))
        return index + 1;
    return index;
}

void InputInsidePanel::select_all() {
    caret = length();
    selection = -length();
}

int InputInsidePanel::hit_test() {
    int const x = std::max(mouse::get_position(this).x, 0);
    float s = 0;
    int n = 0;
    int index = -1;
    for (float const d : positions) {
        if (static_cast<int>(s + d + 0.5f) >= x) {
            index = d / 2 > static_cast<float>(x) - s ? n - 1 : n;
            break;
        }
        ++n;
        s += d;
    }
    if (index < 0)
        index = n;
    return code_point_boundary(index);
}

void InputInsidePanel::draw() {
    ui::drawer* const d = get_drawer();
    if (!d)
        return;
    math::vec4 const back = theme.get_theme_color("default_back_color");
    math::vec4 const inverse{1 - back.r, 1 - back.g, 1 - back.b, 1};
    bool const composing = composition_length != 0;

    if (show_selection && selection != 0) {
        int const e = width_of(0, caret + selection);
        d->set_brush_color(theme.get_theme_color("input_selection_color"));
        d->draw_rect({std::min(e, caret_x), 0, std::abs(e - caret_x), rect.h});
    }
    d->set_pen_style(pen_style::solid);
    d->set_pen_color(inverse, 1.0f);
    if (caret_on && selection == 0 && !(composing && ime_mode == 2) && active)
        d->draw_line({caret_x, 0}, {caret_x, rect.h});
    if (composing) {
        math::ivec4 const& c = composition_rect;
        if (ime_mode == 1) {
            d->draw_line({c.x, c.y + c.h}, {c.x + c.w, c.y + c.h});
        } else if (ime_mode == 2) {
            d->set_brush_color(theme.get_theme_color(caret_on ? "input_ime_cursor_color"
                                                              : "input_ime_block_color"));
            d->draw_rect(c);
        }
    }

    use_font(*d);
    math::ivec4 const area{0, 0, rect.w, rect.h};
    wide_string const& visible_text = display_text();
    if (!visible_text.empty()) {
        d->set_text_color(theme.get_theme_color(is_usable() ? "input_font_color"
                                                            : "input_font_default_text_color"));
        d->draw_text(area, utf8(visible_text));
    } else if (keep_default_text || !caret_on) {
        // The placeholder shows in the caret's off phase, so an unfocused box always shows it.
        d->set_text_color(theme.get_theme_color("input_font_default_text_color"));
        d->draw_text(area, utf8(default_text));
    }
}

void InputInsidePanel::blink() {
    if (!active)
        return;
    caret_on = !caret_on;
    update();
}

void InputInsidePanel::parent_resize(event_info const& info) {
    if (!parent)
        return;
    math::_vec2<int> const previous = unpack_xy(info.value);
    int const dw = parent->rect.w - previous.x;
    int const dh = parent->rect.h - previous.y;
    view.w += dw;
    view.h += dh;
    set_rect({rect.x, rect.y, rect.w + dw, rect.h + dh});
}

void InputInsidePanel::key_char(event_info const& info) {
    auto const typed = static_cast<wide_char>(info.value & 0xFFFF);
    // A pair's first half waits for its second; anything else makes it a lone half.
    wide_char const high = pending_high;
    pending_high = 0;
    if (typed == unit::enter) {
        notify_box(event_type::action);
        return;
    }
    if (typed == unit::escape) {
        notify_box(event_type::cancel);
        return;
    }
    if (keyboard::is_key_down(keyboard::key::ctrl))
        return;

    auto const token = alive;
    if (typed == unit::backspace) {
        if (selection != 0)
            delete_selection(true);
        else if (caret > 0)
            erase_text(unit_before(caret), caret - unit_before(caret), true);
    } else {
        wide_string inserted(1, typed);
        if (utils::is_high_surrogate(typed)) {
            pending_high = typed;
            return;
        }
        if (utils::is_low_surrogate(typed)) {
            if (!high)
                return;
            inserted = {high, typed};
        }
        delete_selection(true);
        if (!*token)
            return;
        insert_text(inserted, false, true);
    }
    if (*token)
        notify_box(event_type::key_char);
}

void InputInsidePanel::move_caret(int to, bool extend) {
    if (to != caret) {
        selection = extend ? selection + caret - to : 0;
        caret = to;
        update_caret();
    } else if (!extend) {
        // Already at that end of the text, an unshifted move only drops the selection.
        selection = 0;
        update();
    }
}

void InputInsidePanel::key_down(event_info const& info) {
    bool const shift = keyboard::is_key_down(keyboard::key::shift);
    bool const ctrl = keyboard::is_key_down(keyboard::key::ctrl);
    switch (info.value) {
    case vk::end:
        move_caret(length(), shift);
        break;
    case vk::home:
        move_caret(0, shift);
        break;
    case vk::left:
        caret_on = true;
        move_caret(unit_before(caret), shift);
        break;
    case vk::right:
        caret_on = true;
        move_caret(unit_after(caret), shift);
        break;
    case vk::del:
        if (selection != 0)
            delete_selection(true);
        else if (caret < length())
            erase_text(caret, unit_after(caret) - caret, true);
        break;
    case vk::a:
        if (ctrl && !text.empty()) {
            select_all();
            update_caret();
        }
        break;
    case vk::c:
        if (ctrl && !masked)
            copy_selection();
        break;
    case vk::v:
        if (ctrl)
            paste();
        break;
    case vk::x:
        if (ctrl && !masked) {
            copy_selection();
            delete_selection(true);
        }
        break;
    case vk::z:
        if (ctrl) {
            if (shift)
                redo();
            else
                undo();
        }
        break;
    default:
        break;
    }
}

void InputInsidePanel::mouse_hover(bool entered) {
    mouse::set_cursor(entered ? cursor::text : cursor::arrow);
}

void InputInsidePanel::mouse_down(event_info const& info) {
    if (!active)
        return;
    if (info.value == right_button) {
        context_menu();
        return;
    }
    if (info.value != left_button)
        return;
    selecting = true;
    caret_on = true;
    selection = 0;
    mouse::capture_widget(*this);
    positions = calc_positions(utf8(display_text()));
    int const index = hit_test();
    if (index != caret) {
        // Completing delivers the result at once, which may move the caret and the text.
        auto const token = alive;
        if (window && window->ime)
            window->ime->complete();
        if (!*token)
            return;
        caret = code_point_boundary(index);
        update_caret();
    } else {
        update();
    }
    anchor = caret;
}

void InputInsidePanel::mouse_up(event_info const& info) {
    if (!active || info.value != left_button || !selecting)
        return;
    if (mouse::get_captured_widget() == this)
        mouse::release_widget(*this);
    selecting = false;
}

void InputInsidePanel::mouse_double_click() {
    if (!active || text.empty())
        return;
    select_all();
    update_caret();
}

void InputInsidePanel::mouse_move() {
    if (!active || !selecting)
        return;
    caret_on = true;
    int const index = hit_test();
    if (index == caret)
        return;
    caret = index;
    // The text may have changed under the drag; the anchor stays on a whole code point.
    selection = code_point_boundary(anchor) - index;
    update_caret();
}

void InputInsidePanel::context_menu() {
    if (!window)
        return;
    bool const any = selection != 0;
    menu.enable_item(item::cut, any && !masked);
    menu.enable_item(item::copy, any && !masked);
    menu.enable_item(item::erase, any);
    mouse::set_cursor(cursor::arrow);
    auto const token = alive;
    int const chosen = menu.track(*window->native_window, mouse::get_position(nullptr), true);
    if (!*token)
        return;
    mouse::set_cursor(cursor::text);
    switch (chosen) {
    case item::cut:
        copy_selection();
        delete_selection(true);
        break;
    case item::copy:
        copy_selection();
        break;
    case item::paste:
        paste();
        break;
    case item::erase:
        delete_selection(true);
        break;
    case item::select_all:
        if (!text.empty()) {
            select_all();
            update_caret();
        }
        break;
    default:
        break;
    }
}

void InputInsidePanel::focus_changed(bool in) {
    auto const token = alive;
    if (!in) {
        remove_timer(blink_timer);
        pending_high = 0;
        // A drag cut short by the focus going elsewhere must not keep every mouse move.
        if (selecting && mouse::get_captured_widget() == this)
            mouse::release_widget(*this);
        selecting = false;
        if (ime_attached) {
            ime_attached = false;
            if (window && window->ime)
                window->ime->detach();
            if (!*token)
                return;
        }
        caret_on = show_selection = active = false;
        update();
        notify_box(event_type::focus_out);
        return;
    }

    add_timer(blink_timer, blink_milliseconds, false);
    if (select_on_focus && !text.empty()) {
        select_all();
        update_caret();
    }
    caret_on = show_selection = active = true;
    update();
    math::_vec2<int> const p = mouse::get_position(this);
    if (p.x >= 0 && p.x <= rect.w && p.y >= 0 && p.y <= rect.h)
        mouse::set_cursor(cursor::text);
    if (input_type == 0 && !masked && window && window->ime) {
        math::_vec2<int> const at = calc_absolute_pos();
        ime_attached = true;
        window->ime->attach({at.x + candidate_offset.x, at.y + candidate_offset.y, rect.w, rect.h});
        if (!*token)
            return;
    }
    notify_box(event_type::focus_in);
}

void InputInsidePanel::ime_composition(event_info const& info) {
    auto const token = alive;
    if (selection != 0) {
        delete_selection(true);
        if (!*token)
            return;
        update();
    }
    ui::ime* const method = window ? window->ime.get() : nullptr;
    switch (info.value) {
    case 0: {
        composition_start = caret;
        composition_length = 0;
        composition_cursor = 0;
        std::uint16_t const language =
            method ? static_cast<std::uint16_t>(method->get_language() & primary_language_mask) : 0;
        ime_mode = language == japanese ? 1 : language == korean ? 2 : 0;
        break;
    }
    case 1:
        composition_cursor = method ? method->get_cursor() : 0;
        insert_text(method ? method->get_composition() : wide_string(), true, false);
        break;
    case 2:
        composition_cursor = method ? method->get_cursor() : 0;
        insert_text(method ? method->get_composition() : wide_string(), true, true);
        if (!*token)
            return;
        composition_start = composition_length = composition_cursor = 0;
        ime_mode = 0;
        break;
    default:
        break;
    }
}

} // namespace lxsdk::ui
