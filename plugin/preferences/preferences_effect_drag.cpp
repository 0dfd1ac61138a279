/*
 * Keeps a popup window that paints a borrowed list row a second time, from that row's own entry
 * and column flags. begin has to come before the window is shown: it stores the row, the press
 * point and the row's rectangle, and later moves are worked out from the last two. Hiding the
 * window drops the row pointer, so the next show needs a new begin.
 */
#include "plugin/preferences/preferences_effect_drag.h"

#include <string>

#include "lxsdk/ui/drawer.h"
#include "lxsdk/ui/event_manager.h"
#include "lxsdk/ui/native_window.h"
#include "plugin/preferences/preferences_effect_slot.h"

namespace {

using lxsdk::math::ivec4;
using lxsdk::math::vec4;
using lxsdk::ui::event_type;
namespace columns = preferences_columns;

constexpr std::uint16_t drag_flags =
    lxsdk::ui::window_flags::borderless | lxsdk::ui::window_flags::popup |
    lxsdk::ui::window_flags::caption | lxsdk::ui::window_flags::topmost;
constexpr std::uint8_t drag_opacity = 127;
constexpr vec4 drag_back{0.224f, 0.416f, 0.894f, 1.0f};
constexpr vec4 drag_text{1, 1, 1, 1};
constexpr vec4 drag_line{1, 1, 1, 0.4f};
constexpr int text_left = 5;
constexpr int numbered_text_left = 35;

} // namespace

PreferencesEffectDrag::PreferencesEffectDrag(lxsdk::ui::window* owner_window) {
    ivec4 const area{0, 0, 30, 30};
    if (owner_window)
        create(*owner_window, "Quorvel", area, drag_flags);
    else
        create("Quorvel", area, drag_flags);
    lxsdk::ui::bind_event(&root, event_type::draw, &PreferencesEffectDrag::draw, this);
    lxsdk::ui::bind_event(&root, event_type::hide, &PreferencesEffectDrag::on_hide, this);
    native_window->set_alpha(drag_opacity);
}

PreferencesEffectDrag::~PreferencesEffectDrag() = default;

// `dragged` and its window must both exist, as they are read without a check. The row stays owned
// by its list.
void PreferencesEffectDrag::begin(PreferencesEffectSlot* dragged, lxsdk::math::_vec2<int> grab) {
    row = dragged;
    grab_point = grab;
    lxsdk::ui::window const* preferences = dragged->window;
    ivec4 const window_rect = preferences->native_window->get_rect();
    lxsdk::math::_vec2<int> const at = dragged->calc_absolute_pos();
    // The window's origin plus the row's place inside it: a window at (100, 50) with a row at (10,
    // 200) gives (110, 250).
    start_rect = {window_rect.x + at.x, window_rect.y + at.y, dragged->rect.w, dragged->rect.h};
    native_window->set_rect(start_rect);
}

void PreferencesEffectDrag::draw() {
    lxsdk::ui::drawer* const d = root.get_drawer();
    if (!row || !d || !row->entry->effect)
        return;
    int const w = root.rect.w;
    int const h = root.rect.h;
    EffectEntry const& entry = *row->entry;
    d->set_brush_color(drag_back);
    d->draw_rect({0, 0, w, h});
    d->set_text_font("Arial", 12.0f, lxsdk::ui::font_weight::normal, lxsdk::ui::font_style::normal);
    d->set_text_color(drag_text);
    d->set_pen_style(lxsdk::ui::pen_style::solid);
    d->set_pen_color(drag_line, 1.0f);
    int text_x = text_left;
    columns::draw_lines(*d, w, h, row->show_number, row->show_alias, row->show_override);
    if (row->show_number) {
        d->set_text_format(lxsdk::ui::text_align::center, lxsdk::ui::text_valign::center);
        d->draw_text({5, 0, 20, h}, std::to_string(row->index + 1));
        text_x = numbered_text_left;
    }
    d->set_text_format(lxsdk::ui::text_align::left, lxsdk::ui::text_valign::center);
    d->draw_text({text_x, 0, row->show_alias ? w - 193 : w - 10, h}, entry.effect->name);
    int o = 0;
    if (row->show_override) {
        o = columns::override_width;
        if (entry.override_effect)
            d->draw_text({w - 142, 0, 142, h}, entry.override_effect->name);
    }
    // With the override column shown in a row 500 wide, the alias starts at 500 - 152 - 92 = 256
    // and ends at 348, on the override's line.
    if (row->show_alias && row->has_alias())
        d->draw_text({w - o - 92, 0, 92, h}, entry.name);
}

void PreferencesEffectDrag::on_hide() {
    row = nullptr;
}
