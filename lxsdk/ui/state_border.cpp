/*
 * Takes its colours from the theme and draws one or two borders on the same rectangle. The
 * drawer's pen is not put back afterwards.
 */
#include "lxsdk/ui/state_border.h"

#include "lxsdk/ui/drawer.h"
#include "lxsdk/ui/theme.h"

namespace lxsdk::ui {

void draw_state_border(drawer& d, theme const& look, state_border const& keys,
                       math::ivec4 const& area, float width, bool hovered, bool focused) {
    d.set_pen_style(pen_style::solid);
    d.set_pen_color(look.get_theme_color(hovered ? keys.hover : keys.normal), width);
    d.draw_rect_border(area);
    if (focused && !hovered) {
        d.set_pen_style(pen_style::dotted);
        // Stays 1 wide whatever `width` the solid border has.
        d.set_pen_color(look.get_theme_color(keys.focus), 1.0f);
        d.draw_rect_border(area);
    }
}

} // namespace lxsdk::ui
