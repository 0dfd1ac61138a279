/*
 * A widget that binds its draw event to itself on construction and then paints through the drawer
 * of the window it was given.
 */
#pragma once

#include "lxsdk/ui/drawer.h"
#include "lxsdk/ui/event_manager.h"
#include "lxsdk/ui/window.h"

namespace tools {

// The demo's widget: it fills itself with its background colour and draws its name.
class demo_panel : public lxsdk::ui::widget {
public:
    explicit demo_panel(lxsdk::ui::window& owner) : w(owner) {
        lxsdk::ui::bind_event(this, lxsdk::ui::event_type::draw, &demo_panel::draw, this);
    }

private:
    void draw() {
        // Looked up at each draw, since demo_window builds its panels before it creates the
        // window.
        lxsdk::ui::drawer& d = *w.drawer;
        d.set_brush_color(theme.get_theme_color("default_back_color"));
        d.draw_rect({0, 0, rect.w, rect.h});
        d.set_text_color({1, 1, 1, 1});
        d.set_text_font("tahoma", 12, lxsdk::ui::font_weight::normal,
                        lxsdk::ui::font_style::normal);
        d.set_text_format(lxsdk::ui::text_align::center, lxsdk::ui::text_valign::center);
        d.draw_text({0, 0, rect.w, rect.h}, name);
    }

    // The window must outlive the panel; demo_window sees to that by declaring w first.
    lxsdk::ui::window& w;
};
} // namespace tools
