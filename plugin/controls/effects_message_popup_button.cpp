/*
 * Paints a caption button entirely from its theme, so whoever creates it sets the look through
 * theme styles and not through members. The background is the same in every state, and hovering,
 * pressing or focus only change the text colour.
 */
#include "plugin/controls/effects_message_popup_button.h"

#include "lxsdk/ui/drawer.h"
#include "lxsdk/ui/theme_font.h"

namespace {

// These are the theme's style names, not font values; set_theme_font looks the values up at each
// draw, so a style changed later shows at the next repaint.
constexpr lxsdk::ui::theme_font caption_font{"button_font_name", "button_font_size",
                                             "button_font_weight", "button_font_style"};

} // namespace

EffectsMessagePopupButton::EffectsMessagePopupButton() : GenericButton(false) {}

EffectsMessagePopupButton::~EffectsMessagePopupButton() = default;

void EffectsMessagePopupButton::draw() {
    lxsdk::ui::drawer* const d = get_drawer();
    if (!d)
        return;
    lxsdk::math::ivec4 const area{0, 0, rect.w, rect.h};

    d->set_brush_color(theme.get_theme_color("button_color_normal"));
    d->draw_rect(area);

    // Each later state wins: the focus shows even under the pointer.
    lxsdk::math::vec4 text_colour = theme.get_theme_color("button_font_color");
    if (hovered)
        text_colour = theme.get_theme_color("button_font_color_hover");
    // A button that is both hovered and pressed takes the pressed colour, unless it also has the
    // focus.
    if (pressed)
        text_colour = theme.get_theme_color("button_font_color_pressed");
    if (has_focus())
        text_colour = theme.get_theme_color("button_font_color_focus");
    d->set_text_color(text_colour);

    lxsdk::ui::set_theme_font(*d, theme, caption_font);
    d->set_text_format(lxsdk::ui::text_align::center, lxsdk::ui::text_valign::center);
    if (!caption.empty())
        d->draw_text(area, caption);
}
