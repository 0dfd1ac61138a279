#include "lxsdk/ui/widgets/generic_panel.h"

#include "lxsdk/ui/drawer.h"
#include "lxsdk/ui/event_manager.h"
#include "lxsdk/ui/window.h"

namespace lxsdk::ui {

GenericPanel::GenericPanel() {
    // A pointer to a virtual member calls through the virtual table, so a derived panel's
    // drawing replaces this one.
    bind_event(this, event_type::draw, &GenericPanel::draw, this);
}

void GenericPanel::draw() {
    ui::drawer* const d = get_drawer();
    if (!d)
        return;
    d->set_brush_color(theme.get_theme_color("default_back_color"));
    d->draw_rect({0, 0, rect.w, rect.h});
}

} // namespace lxsdk::ui
