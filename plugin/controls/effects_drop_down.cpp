/*
 * Draws a drop-down box flat, from a colour scheme given earlier through set_color_scheme. That
 * call copies the scheme's colours but keeps a pointer to its arrow bitmap, and draw reads both,
 * painting background, arrow and selected text in that order.
 */
#include "plugin/controls/effects_drop_down.h"

#include <cstddef>
#include <string>

#include "lxsdk/ui/drawer.h"
#include "plugin/controls/color_scheme.h"

namespace {

constexpr float text_size = 12.0f;

} // namespace

EffectsDropDown::EffectsDropDown() = default;

EffectsDropDown::~EffectsDropDown() = default;

void EffectsDropDown::set_color_scheme(ColorScheme const& s) {
    set_background(s.button_back);
    hover_back_color = s.button_back_hover;
    text_color = s.button_text;
    hover_text_color = s.button_text_hover;
    arrow_image = &s.dropdown_arrow;
    // The size is only read from a loaded bitmap; draw tests is_loaded again before it uses either
    // one.
    if (arrow_image->is_loaded())
        arrow_size = arrow_image->get_size();
}

void EffectsDropDown::draw() {
    lxsdk::ui::drawer* const d = get_drawer();
    if (!d)
        return;
    int const w = rect.w;
    int const h = rect.h;

    d->set_brush_color(hovered ? hover_back_color : theme.get_theme_color("default_back_color"));
    d->draw_rect({0, 0, w, h});

    int const arrow_width = lxsdk::ui::drop_down_button_width(h);
    // Centres the arrow in the button strip at the right edge: with w 100, arrow_width 20 and an
    // 8-wide arrow, x is 6 + 100 - 20 = 86.
    if (arrow_image && arrow_image->is_loaded())
        d->draw_image({(arrow_width - arrow_size.x) / 2 + w - arrow_width, (h - arrow_size.y) / 2},
                      *arrow_image);

    d->set_text_font("Arial", text_size, lxsdk::ui::font_weight::normal,
                     lxsdk::ui::font_style::normal);
    d->set_text_format(
        static_cast<lxsdk::ui::text_align>(theme.get_theme_int("dropdown_text_align")),
        lxsdk::ui::text_valign::center);
    d->set_text_color(hovered ? hover_text_color : text_color);
    // No selection is -1, which the cast below would turn into a huge index, so this return must
    // come first.
    if (selected == -1)
        return;
    std::string const& text = items[static_cast<std::size_t>(selected)].text;
    if (!text.empty())
        d->draw_text({text_margin_x, text_margin_y, w - 2 * text_margin_x - arrow_width,
                      h - 2 * text_margin_y},
                     text);
}
