#include "lxsdk/ui/widgets/generic_button.h"

#include <algorithm>
#include <string_view>

#include "lxsdk/ui/drawer.h"
#include "lxsdk/ui/event_manager.h"
#include "lxsdk/ui/event_value.h"
#include "lxsdk/ui/image_stream.h"
#include "lxsdk/ui/theme_font.h"
#include "lxsdk/ui/window.h"

namespace lxsdk::ui {

namespace {

constexpr std::uint64_t left_button = 0;
constexpr std::uint64_t enter_key = 13;
constexpr std::string_view image_key = "button_back_image";
constexpr theme_font caption_font{"button_font_name", "button_font_size", "button_font_weight",
                                  "button_font_style"};

} // namespace

math::ivec4 button_image_rect(math::_vec2<int> image_size, std::uint32_t frames,
                              math::_vec2<int> button_size) {
    // An image that claims no frames is one picture, not a division by zero.
    int const frame_height = image_size.y / static_cast<int>(std::max(frames, 1u));
    return {(button_size.x - image_size.x) / 2, (button_size.y - frame_height) / 2, image_size.x,
            frame_height};
}

std::uint32_t button_frame(bool hovered, bool state, bool usable, bool pressed,
                           std::uint32_t frames) {
    std::uint32_t frame = 0;
    if ((hovered || state) && frames > 1)
        frame = 1;
    if (!usable && frames > 2)
        frame = 2;
    if (pressed && frames > 3)
        frame = 3;
    return frame;
}

GenericButton::GenericButton(bool toggle_mode) : toggle(toggle_mode) {
    focusable = true;
    // A pointer to the virtual `draw` dispatches through the virtual table, so a derived
    // button's drawing replaces this one.
    bind_event(this, event_type::draw, &GenericButton::draw, this);
    bind_event(this, event_type::mouse_enter, &GenericButton::mouse_enter, this);
    bind_event(this, event_type::mouse_leave, &GenericButton::mouse_leave, this);
    bind_event(this, event_type::focus_out, &GenericButton::focus_changed, this, false);
    bind_event(this, event_type::focus_in, &GenericButton::focus_changed, this, true);
    bind_event(this, event_type::mouse_down, &GenericButton::mouse_down, this);
    bind_event(this, event_type::mouse_up, &GenericButton::mouse_up, this);
    bind_event(this, event_type::key_down, &GenericButton::key_down, this);
    bind_event(this, event_type::theme_changed, &GenericButton::theme_changed, this);
}

GenericButton::~GenericButton() = default;

void GenericButton::set_text(utils::string_view text) {
    if (text == utils::string_view(caption))
        return;
    caption = text.to_string();
    update();
}

void GenericButton::mouse_enter() {
    hovered = true;
    update();
}

void GenericButton::mouse_leave() {
    hovered = false;
    pressed = false;
    update();
}

void GenericButton::focus_changed(bool) {
    pressed = false;
    update();
}

void GenericButton::mouse_down() {
    pressed = true;
    update();
}

void GenericButton::mouse_up(event_info const& info) {
    if (info.value != left_button)
        return;
    if (toggle)
        state = !state;
    pressed = false;
    update();
    event_manager::instance().fire_event(this, event_type::action, state ? 1 : 0);
}

void GenericButton::key_down(event_info const& info) {
    if (info.value != enter_key)
        return;
    if (toggle) {
        state = !state;
        update();
    }
    event_manager::instance().fire_event(this, event_type::action, state ? 1 : 0);
}

void GenericButton::theme_changed(event_info const& info) {
    if (!is_theme_key(info, image_key))
        return;
    if (image.is_loaded())
        image.unload();
    update();
}

void GenericButton::draw() {
    ui::drawer* const d = get_drawer();
    if (!d)
        return;
    math::ivec4 const area{0, 0, rect.w, rect.h};

    d->set_brush_color(theme.get_theme_color(state     ? "button_color_toggle"
                                             : hovered ? "button_color_hover"
                                                       : "button_color_normal"));
    d->draw_rect(area);

    if (!image.is_loaded()) {
        image_stream const stream = theme.get_theme_image(image_key);
        // Placed once per load: a later resize leaves the image where it was.
        if (stream.size != 0 && image.load_image(stream.data, stream.size, stream.scale)) {
            strip = image_strip::of(image.get_size(), stream);
            image_rect = button_image_rect(image.get_size(), strip.frames, {rect.w, rect.h});
        }
    }
    if (image.is_loaded())
        d->draw_image(
            {image_rect.x, image_rect.y}, image,
            strip.frame(button_frame(hovered, state, is_usable(), pressed, strip.frames)));

    math::vec4 text_colour = theme.get_theme_color("button_font_color");
    d->set_pen_style(pen_style::solid);
    d->set_pen_color(theme.get_theme_color("button_border_color_normal"), 1.0f);
    if (hovered) {
        d->set_pen_color(theme.get_theme_color("button_border_color_hover"), 1.0f);
        text_colour = theme.get_theme_color("button_font_color_hover");
    }
    if (pressed)
        text_colour = theme.get_theme_color("button_font_color_pressed");
    if (has_focus()) {
        d->set_pen_style(pen_style::dotted);
        d->set_pen_color(theme.get_theme_color("button_border_color_focus"), 1.0f);
    }
    d->set_text_color(text_colour);
    d->draw_rect_border(area);

    set_theme_font(*d, theme, caption_font);
    d->set_text_format(text_align::center, text_valign::center);
    if (!caption.empty())
        d->draw_text(area, caption);
}

} // namespace lxsdk::ui
