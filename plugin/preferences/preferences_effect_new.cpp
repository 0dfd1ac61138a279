#include "plugin/preferences/preferences_effect_new.h"

#include "lxsdk/ui/drawer.h"
#include "lxsdk/ui/event_manager.h"
#include "lxsdk/ui/mouse.h"
#include "plugin/controls/color_scheme.h"
#include "plugin/preferences/preferences_effect_slot.h"
#include "plugin/preferences/preferences_window.h"

namespace {

using lxsdk::ui::event_info;
using lxsdk::ui::event_type;
namespace columns = preferences_columns;

constexpr lxsdk::math::vec4 highlighted_text{1, 1, 1, 1};

} // namespace

PreferencesEffectNew::PreferencesEffectNew(PreferencesEffectsScrollPanel* panel,
                                           PreferencesWindow* opener_window,
                                           ColorScheme const* scheme)
    : color_scheme(scheme), owner(panel), preferences(opener_window) {
    lxsdk::ui::bind_event(this, event_type::create, &PreferencesEffectNew::on_create, this);
}

PreferencesEffectNew::~PreferencesEffectNew() = default;

void PreferencesEffectNew::on_create() {
    using lxsdk::ui::bind_event;
    bind_event(this, event_type::draw, &PreferencesEffectNew::draw, this);
    bind_event(this, event_type::mouse_enter, &PreferencesEffectNew::on_hover, this);
    bind_event(this, event_type::mouse_leave, &PreferencesEffectNew::on_hover, this);
    bind_event(this, event_type::mouse_up, &PreferencesEffectNew::on_mouse_up, this);
}

void PreferencesEffectNew::draw() {
    lxsdk::ui::drawer* const d = get_drawer();
    if (!d)
        return;
    int const w = rect.w;
    int const h = rect.h;
    bool const highlighted = active || hovered;
    d->set_brush_color(highlighted ? color_scheme->prefs_row_highlight
                                   : theme.get_theme_color("default_back_color"));
    d->draw_rect({0, 0, w, h});
    d->set_text_font("Arial", 12.0f, lxsdk::ui::font_weight::normal, lxsdk::ui::font_style::normal);
    d->set_text_color(highlighted ? highlighted_text : color_scheme->row_text);
    d->set_pen_style(lxsdk::ui::pen_style::solid);
    d->set_pen_color(color_scheme->prefs_column_line, 1.0f);
    if (show_number)
        d->draw_line({columns::number_width, 0}, {columns::number_width, h});
    int const o = show_override ? columns::override_width : 0;
    if (show_override)
        d->draw_line({w - o, 0}, {w - o, h});
    if (show_alias)
        d->draw_line({w - o - columns::alias_width, 0}, {w - o - columns::alias_width, h});
    if (!highlighted)
        return;
    d->set_text_format(lxsdk::ui::text_align::left, lxsdk::ui::text_valign::center);
    d->draw_text({5, 0, w - 35 - o - (show_alias ? columns::alias_width : 0), h}, "New +");
}

void PreferencesEffectNew::on_hover(event_info const& info) {
    hovered = info.type == event_type::mouse_enter;
    if (hovered)
        active = false;
    update();
}

void PreferencesEffectNew::on_mouse_up(event_info const& info) {
    if (info.value != 0)
        return;
    active = true;
    if (preferences->on_row_event(info))
        return;
    lxsdk::math::_vec2<int> const c = lxsdk::ui::mouse::get_position(this);
    hovered = c.x > 0 && c.x < rect.w && c.y > 0 && c.y < rect.h;
    active = false;
    update();
}
