/*
 * Replaces the painting of a scroll bar's thumb and track and leaves its other behaviour to the
 * base class. set_color_scheme copies the colours, so the scheme need not outlive the bar.
 */
#include "plugin/controls/effects_scroll_bar.h"

#include "lxsdk/ui/drawer.h"
#include "plugin/controls/color_scheme.h"

namespace {

constexpr int grip_gap = 3;
constexpr int grip_inset = 4;

} // namespace

EffectsScrollBar::EffectsScrollBar(lxsdk::ui::scroll_type orientation)
    : ScrollBar(orientation, false) {}

EffectsScrollBar::~EffectsScrollBar() = default;

void EffectsScrollBar::set_color_scheme(ColorScheme const& s) {
    bar_color = s.scroll_thumb;
    grip_color = s.scroll_grip;
    set_background(s.list_body);
}

void EffectsScrollBar::draw_bar(lxsdk::math::ivec4 const& r) {
    lxsdk::ui::drawer* const d = get_drawer();
    if (!d)
        return;
    d->set_brush_color(bar_color);
    d->draw_rect(r);
    d->set_pen_color(grip_color, 1.0f);
    // Three lines around the thumb's middle: for a vertical thumb with r.y 10 and r.h 40 they lie
    // at y 27, 30 and 33.
    for (int offset : {-grip_gap, 0, grip_gap}) {
        if (type == lxsdk::ui::scroll_type::vertical) {
            int const y = r.y + r.h / 2 + offset;
            // The ends are counted from 0 and not from r.x, so the line fits a thumb that starts
            // at the widget's left edge.
            d->draw_line({grip_inset, y}, {r.w - grip_inset, y});
        } else {
            int const x = r.x + r.w / 2 + offset;
            d->draw_line({x, grip_inset}, {x, r.h - grip_inset});
        }
    }
}

void EffectsScrollBar::draw_background(lxsdk::math::ivec4 const& r) {
    lxsdk::ui::drawer* const d = get_drawer();
    if (!d)
        return;
    d->set_brush_color(theme.get_theme_color("default_back_color"));
    d->draw_rect({0, 0, r.w, r.h});
}
