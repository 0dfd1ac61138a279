#include "lxsdk/ui/widgets/check_box.h"

#include <string_view>

#include "lxsdk/ui/drawer.h"
#include "lxsdk/ui/event_manager.h"
#include "lxsdk/ui/event_value.h"
#include "lxsdk/ui/image_stream.h"
#include "lxsdk/ui/state_border.h"
#include "lxsdk/ui/theme_font.h"
#include "lxsdk/ui/window.h"

namespace lxsdk::ui {

namespace {

constexpr std::uint64_t space_key = 32;
constexpr std::string_view image_key = "checkbox_image";
constexpr state_border box_border{"checkbox_border_color_normal", "checkbox_border_color_hover",
                                  "checkbox_border_color_focus"};
constexpr theme_font caption_font{"checkbox_font_name", "checkbox_font_size",
                                  "checkbox_font_weight", "checkbox_font_style"};
constexpr float enabled_text_alpha = 1.0f;
constexpr float disabled_text_alpha = 0.5f;

} // namespace

check_box_layout layout_check_box(check_box_type type, math::_vec2<int> widget_size,
                                  math::_vec2<int> box_size, math::_vec2<int> text_size,
                                  int spacing) {
    int const w = widget_size.x;
    int const box = box_size.x;
    int const text = text_size.x;
    int const centred = (w - box - spacing - text) / 2;
    int box_x = 0;
    int text_x = box + spacing;
    switch (type) {
    case check_box_type::box_text_left:
        break;
    case check_box_type::box_text_right:
        box_x = w - box - spacing - text;
        text_x = w - text;
        break;
    case check_box_type::box_text_center:
        box_x = centred;
        text_x = centred + box + spacing;
        break;
    case check_box_type::box_left_text_right:
        text_x = w - text;
        break;
    case check_box_type::text_box_left:
        box_x = text + spacing;
        text_x = 0;
        break;
    case check_box_type::text_box_right:
        box_x = w - box;
        text_x = w - box - spacing - text;
        break;
    case check_box_type::text_box_center:
        box_x = centred + text + spacing;
        text_x = centred;
        break;
    case check_box_type::text_left_box_right:
        box_x = w - box;
        text_x = 0;
        break;
    }
    return {{box_x, (widget_size.y - box_size.y) / 2, box_size.x, box_size.y},
            {text_x, (widget_size.y - text_size.y) / 2, text_size.x, text_size.y}};
}

std::uint32_t check_box_frame(bool hovered, bool state, bool usable, std::uint32_t frames) {
    std::uint32_t frame = 0;
    if (hovered && frames >= 4)
        frame += 2;
    if (state && usable && frames >= 2)
        frame += 1;
    return frame;
}

CheckBox::CheckBox() {
    set_name("CheckBox");
    focusable = true;
    bind_event(this, event_type::create, &CheckBox::on_create, this);
}

CheckBox::~CheckBox() = default;

void CheckBox::on_create() {
    // A pointer to the virtual `draw` dispatches through the virtual table, so a derived
    // box's drawing replaces this one.
    bind_event(this, event_type::draw, &CheckBox::draw, this);
    bind_event(this, event_type::mouse_up, &CheckBox::mouse_released, this);
    bind_event(this, event_type::mouse_enter, &CheckBox::mouse_enter, this, true);
    bind_event(this, event_type::mouse_leave, &CheckBox::mouse_enter, this, false);
    bind_event(this, event_type::focus_out, &CheckBox::focus_changed, this, false);
    bind_event(this, event_type::focus_in, &CheckBox::focus_changed, this, true);
    bind_event(this, event_type::key_up, &CheckBox::key_released, this);
    bind_event(this, event_type::theme_changed, &CheckBox::theme_changed, this);
    set_type(check_box_type::box_text_center, spacing);
    // Unbound, a toggle would have nowhere to go; a box bound before it was created has
    // somewhere already.
    if (enabled && !pointer)
        enable(false);
}

void CheckBox::set_pointer(bool* value) {
    if (!value)
        return;
    pointer = value;
    if (!enabled)
        enable(true);
    state = *value;
    update();
}

void CheckBox::set_selected(bool value) {
    if (value == state && (!pointer || *pointer == value))
        return;
    state = value;
    if (pointer)
        *pointer = value;
    update();
}

void CheckBox::set_text(utils::string_view text) {
    if (text == utils::string_view(caption))
        return;
    caption = text.to_string();
    // Re-measures and repaints.
    set_type(type, spacing);
}

void CheckBox::set_type(check_box_type layout, int gap) {
    spacing = gap;
    type = layout;
    // Measuring needs the window's drawer; create measures again.
    ui::drawer* const d = get_drawer();
    if (!d)
        return;
    set_theme_font(*d, theme, caption_font);
    d->set_text_format(text_align::left, text_valign::top);
    math::_vec2<int> const text_size = d->calc_text_size(caption, {0, 0});
    load_bmp();
    check_box_layout const placed = layout_check_box(type, {rect.w, rect.h}, frame_size, text_size,
                                                     caption.empty() ? 0 : spacing);
    box_rect = placed.box;
    text_rect = placed.text;
    update();
}

void CheckBox::load_bmp() {
    image_stream const stream = theme.get_theme_image(image_key);
    if (stream.size == 0 || image.is_loaded())
        return;
    if (!image.load_image(stream.data, stream.size, stream.scale))
        return;
    strip = image_strip::of(image.get_size(), stream);
    frame_size = strip.frame_size;
}

void CheckBox::toggle() {
    state = !state;
    if (pointer)
        *pointer = state;
    update();
    event_manager::instance().fire_event(this, event_type::value_changed, 0);
}

void CheckBox::mouse_released() {
    toggle();
}

void CheckBox::key_released(event_info const& info) {
    // On release, so that a held key, which repeats its presses, toggles once.
    if (info.value == space_key)
        toggle();
}

void CheckBox::mouse_enter(bool entered) {
    hovered = entered;
    update();
}

void CheckBox::focus_changed(bool) {
    update();
}

void CheckBox::theme_changed(event_info const& info) {
    if (is_theme_key(info, image_key))
        image.unload();
    set_type(type, spacing);
    update();
}

void CheckBox::draw() {
    ui::drawer* const d = get_drawer();
    if (!d)
        return;

    d->set_brush_color(theme.get_theme_color("checkbox_back_color"));
    d->draw_rect({0, 0, rect.w, rect.h});

    if (image.is_loaded()) {
        d->draw_image({box_rect.x, box_rect.y}, image,
                      strip.frame(check_box_frame(hovered, state, is_usable(), strip.frames)));
    }

    draw_state_border(*d, theme, box_border, box_rect,
                      theme.get_theme_float("checkbox_border_width"), hovered, has_focus());

    math::vec4 text_colour = theme.get_theme_color("checkbox_font_color");
    text_colour.a = is_usable() ? enabled_text_alpha : disabled_text_alpha;
    d->set_text_color(text_colour);
    set_theme_font(*d, theme, caption_font);
    d->set_text_format(text_align::left, text_valign::center);
    if (!caption.empty())
        d->draw_text(text_rect, caption);
}

} // namespace lxsdk::ui
