/*
 * Paints an empty row that matches the entry rows above it and turns a left click into a call to
 * on_row_event. Its look depends on two flags: `hovered` follows the cursor, while `active` holds
 * the highlight while the click is being handled. The column flags are plain fields that the
 * owning panel sets.
 */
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
    columns::begin_row(*d, *color_scheme, theme.get_theme_color("default_back_color"), highlighted,
                       w, h);
    columns::draw_lines(*d, w, h, show_number, show_alias, show_override);
    if (!highlighted)
        return;
    d->set_text_format(lxsdk::ui::text_align::left, lxsdk::ui::text_valign::center);
    int const o = show_override ? columns::override_width : 0;
    // The width stops short of the columns to the right: a row 500 wide with both columns leaves
    // 500 - 35 - 152 - 102 = 211.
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
    // A true result ends the handler before it touches a member again, and `active` stays set
    // until the cursor next enters.
    if (preferences->on_row_event(info))
        return;
    lxsdk::math::_vec2<int> const c = lxsdk::ui::mouse::get_position(this);
    // The highlight is worked out afresh from the cursor, which may have moved while the click was
    // handled. The edges count as outside: a row 200 wide takes x from 1 to 199.
    hovered = c.x > 0 && c.x < rect.w && c.y > 0 && c.y < rect.h;
    active = false;
    update();
}
