/*
 * Paints a flat push button and tracks whether the mouse is over it. The constructor binds the
 * widget's draw and mouse events to the private handlers; the mouse handlers store a border colour
 * and ask for an update, and draw turns the stored state into pixels.
 */
#include "installer/installer_button.h"

#include "lxsdk/ui/drawer.h"
#include "lxsdk/ui/event_manager.h"

namespace {

using lxsdk::math::vec4;

// Same value as the header's initializer of border_color, so an untouched button matches one the
// mouse has left; change both together.
constexpr vec4 normal_border{0.4f, 0.4f, 0.4f, 1.0f};
constexpr vec4 hover_border{0.6f, 0.6f, 0.6f, 1.0f};
constexpr vec4 enabled_fill{0.212f, 0.212f, 0.212f, 1.0f};
constexpr vec4 disabled_fill{0.157f, 0.157f, 0.157f, 1.0f};
constexpr vec4 enabled_text{0.831f, 0.831f, 0.831f, 1.0f};
constexpr vec4 disabled_text{0.831f, 0.831f, 0.831f, 0.5f};
constexpr float caption_size = 11.0f;

} // namespace

InstallerButton::InstallerButton() {
    using lxsdk::ui::event_type;
    lxsdk::ui::bind_event(this, event_type::draw, &InstallerButton::draw, this);
    lxsdk::ui::bind_event(this, event_type::mouse_enter, &InstallerButton::mouse_enter, this);
    lxsdk::ui::bind_event(this, event_type::mouse_leave, &InstallerButton::mouse_leave, this);
}

InstallerButton::~InstallerButton() = default;

void InstallerButton::set_text(lxsdk::utils::string_view text) {
    // Kept as an owned copy, since a string_view does not own its characters and draw needs them
    // later.
    caption = text.to_string();
    update();
}

void InstallerButton::mouse_enter() {
    border_color = hover_border;
    update();
}

void InstallerButton::mouse_leave() {
    border_color = normal_border;
    update();
}

void InstallerButton::draw() {
    lxsdk::ui::drawer* const d = get_drawer();
    if (!d)
        return;
    lxsdk::math::ivec4 const area{0, 0, rect.w, rect.h};
    bool const usable = is_usable();
    // A button disabled under the mouse hears no leave: it drops its hover border here.
    if (!usable)
        border_color = normal_border;

    // The fill covers the whole area, so it has to come before the border on the same rectangle.
    d->set_brush_color(usable ? enabled_fill : disabled_fill);
    d->draw_rect(area);
    d->set_pen_style(lxsdk::ui::pen_style::solid);
    d->set_pen_color(border_color, 1.0f);
    d->draw_rect_border(area);

    d->set_text_color(usable ? enabled_text : disabled_text);
    d->set_text_font("Tahoma", caption_size, lxsdk::ui::font_weight::normal,
                     lxsdk::ui::font_style::normal);
    d->set_text_format(lxsdk::ui::text_align::center, lxsdk::ui::text_valign::center);
    if (!caption.empty())
        d->draw_text(area, caption);
}
