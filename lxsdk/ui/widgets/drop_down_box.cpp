#include "lxsdk/ui/widgets/drop_down_box.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "lxsdk/ui/drawer.h"
#include "lxsdk/ui/event_manager.h"
#include "lxsdk/ui/image_stream.h"
#include "lxsdk/ui/state_border.h"
#include "lxsdk/ui/theme_font.h"
#include "lxsdk/ui/window.h"

namespace lxsdk::ui {

namespace {

constexpr std::uint64_t left_button = 0;
constexpr std::uint64_t space_key = 32;
constexpr std::uint64_t up_key = 38;
constexpr std::uint64_t down_key = 40;
constexpr double button_width_per_height = 1.2;
constexpr state_border border{"dropdown_border_color_normal", "dropdown_border_color_hover",
                              "dropdown_border_color_focus"};
constexpr theme_font text_font{"dropdown_font_name", "dropdown_font_size", "dropdown_font_weight",
                               "dropdown_font_style"};

} // namespace

int drop_down_button_width(int height) {
    return static_cast<int>(height * button_width_per_height);
}

DropDownBox::DropDownBox() {
    focusable = true;
    bind_event(this, event_type::create, &DropDownBox::on_create, this);
}

DropDownBox::~DropDownBox() = default;

void DropDownBox::on_create() {
    // A pointer to the virtual `draw` dispatches through the virtual table, so a derived
    // box's drawing replaces this one.
    bind_event(this, event_type::draw, &DropDownBox::draw, this);
    bind_event(this, event_type::mouse_down, &DropDownBox::mouse_down, this);
    bind_event(this, event_type::mouse_enter, &DropDownBox::mouse_enter, this, true);
    bind_event(this, event_type::mouse_leave, &DropDownBox::mouse_enter, this, false);
    bind_event(this, event_type::key_down, &DropDownBox::key_down, this);
    bind_event(this, event_type::key_up, &DropDownBox::key_up, this);
    bind_event(this, event_type::mouse_wheel, &DropDownBox::mouse_wheel, this);
    bind_event(this, event_type::focus_out, &DropDownBox::focus_changed, this, false);
    bind_event(this, event_type::focus_in, &DropDownBox::focus_changed, this, true);
    // Unbound, a choice would have nowhere to go; a box bound before it was created has
    // somewhere already.
    if (enabled && !pointer)
        enable(false);
}

void DropDownBox::add_item(int id, utils::string_view text) {
    menu.add_item(static_cast<unsigned>(id), -1, text);
    items.push_back({id, text.to_string()});
    int const index = static_cast<int>(items.size()) - 1;
    if (!pointer) {
        if (index == 0)
            select_index(0);
        return;
    }
    // The bound int is the owner's choice, so filling the list must not replace it.
    bool const shows_bound =
        selected != -1 && items[static_cast<std::size_t>(selected)].id == *pointer;
    if (index == 0 || (id == *pointer && !shows_bound))
        show_index(index, false);
}

void DropDownBox::set_pointer(int* value) {
    if (!value)
        return;
    pointer = value;
    if (!enabled)
        enable(true);
    if (int const index = index_of(*value); index != -1)
        select_index(index);
}

void DropDownBox::set_selected(int id) {
    if (int const index = index_of(id); index != -1)
        select_index(index);
}

DropDownBox::item DropDownBox::get_selected() const {
    if (selected == -1)
        return {-1, ""};
    return items[static_cast<std::size_t>(selected)];
}

void DropDownBox::select_index(int index) {
    show_index(index, true);
}

void DropDownBox::show_index(int index, bool write) {
    if (selected != -1)
        menu.check_item(items[static_cast<std::size_t>(selected)].id, false);
    item const& chosen = items[static_cast<std::size_t>(index)];
    menu.check_item(chosen.id, true);
    selected = index;
    if (pointer && write)
        *pointer = chosen.id;
    update();
    event_manager::instance().fire_event(this, event_type::value_changed,
                                         reinterpret_cast<std::uintptr_t>(pointer));
}

int DropDownBox::index_of(int id) const {
    auto const found =
        std::find_if(items.begin(), items.end(), [id](item const& i) { return i.id == id; });
    return found == items.end() ? -1 : static_cast<int>(found - items.begin());
}

void DropDownBox::open_menu() {
    if (!window || !window->native_window)
        return;
    // The bottom-left corner in the client area; track scales it to device pixels and adds
    // the client area's screen position.
    math::_vec2<int> corner = calc_absolute_pos();
    corner.y += rect.h;
    int const chosen = menu.track(*window->native_window, corner, false);
    if (chosen == -1)
        return;
    if (int const index = index_of(chosen); index != -1)
        select_index(index);
}

void DropDownBox::mouse_down(event_info const& info) {
    if (!is_usable() || info.value != left_button)
        return;
    open_menu();
}

void DropDownBox::mouse_enter(bool entered) {
    if (!is_usable())
        return;
    hovered = entered;
    update();
}

void DropDownBox::select_previous() {
    if (selected > 0)
        select_index(selected - 1);
}

void DropDownBox::select_next() {
    if (selected < static_cast<int>(items.size()) - 1)
        select_index(selected + 1);
}

void DropDownBox::key_down(event_info const& info) {
    if (!is_usable())
        return;
    if (info.value == up_key)
        select_previous();
    else if (info.value == down_key)
        select_next();
}

void DropDownBox::key_up(event_info const& info) {
    if (!is_usable() || info.value != space_key)
        return;
    open_menu();
}

void DropDownBox::mouse_wheel(event_info const& info) {
    if (!is_usable())
        return;
    // Turned towards the user (zero or less) moves down the list, as in a scrolled list.
    if (std::bit_cast<double>(info.value) <= 0)
        select_next();
    else
        select_previous();
}

void DropDownBox::focus_changed(bool) {
    if (!is_usable())
        return;
    update();
}

void DropDownBox::draw() {
    ui::drawer* const d = get_drawer();
    if (!d)
        return;
    int const button = drop_down_button_width(rect.h);
    math::ivec4 const text_part{0, 0, rect.w - button, rect.h};
    math::ivec4 const button_part{rect.w - button, 0, button, rect.h};

    if (theme.get_theme_flag("dropdown_gradient_text")) {
        d->draw_gradient_rect(text_part, theme.get_theme_color("dropdown_gradient_text_1"),
                              theme.get_theme_color("dropdown_gradient_text_2"));
        d->draw_gradient_rect(button_part, theme.get_theme_color("dropdown_gradient_button_1"),
                              theme.get_theme_color("dropdown_gradient_button_2"));
    } else {
        // Inverted on purpose: the colour schemes keep the look at rest under the "_hover" keys.
        d->set_brush_color(theme.get_theme_color(hovered ? "dropdown_text_part_color"
                                                         : "dropdown_text_part_color_hover"));
        d->draw_rect(text_part);
        d->set_brush_color(theme.get_theme_color(hovered ? "dropdown_button_part_color"
                                                         : "dropdown_button_part_color_hover"));
        d->draw_rect(button_part);
    }

    if (!arrow.is_loaded()) {
        image_stream const stream = theme.get_theme_image("dropdown_button_image");
        if (stream.size != 0 && arrow.load_image(stream.data, stream.size, stream.scale))
            arrow_strip = image_strip::of(arrow.get_size(), stream);
    }
    if (arrow.is_loaded()) {
        math::_vec2<int> const frame = arrow_strip.frame_size;
        d->draw_image({rect.w - button + (button - frame.x) / 2, (rect.h - frame.y) / 2}, arrow,
                      arrow_strip.frame(hovered && arrow_strip.frames >= 2 ? 1 : 0));
    }

    math::ivec4 const area{0, 0, rect.w, rect.h};
    draw_state_border(*d, theme, border, area, 1.0f, hovered, has_focus());

    d->set_text_color(theme.get_theme_color("dropdown_font_color"));
    set_theme_font(*d, theme, text_font);
    d->set_text_format(static_cast<text_align>(theme.get_theme_int("dropdown_text_align")),
                       text_valign::center);
    if (selected != -1 && !items[static_cast<std::size_t>(selected)].text.empty())
        d->draw_text({text_margin_x, text_margin_y, rect.w - 2 * text_margin_x - button,
                      rect.h - 2 * text_margin_y},
                     items[static_cast<std::size_t>(selected)].text);
}

} // namespace lxsdk::ui
