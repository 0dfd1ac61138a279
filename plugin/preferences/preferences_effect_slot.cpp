/*
 * Paints one list entry as a row of columns and turns mouse input on it into window requests or
 * drag calls. The row borrows its entry through a pointer into the panel's vector, so it is valid
 * only until that vector changes and the panel rebuilds. A left press captures the mouse, enough
 * movement hands the row to the panel's begin_drag, and the release either ends that drag or
 * counts as a click. Painting, hover and button placement all read the same three column flags,
 * which the panel sets before it creates the row.
 */
#include "plugin/preferences/preferences_effect_slot.h"

#include <cstdlib>
#include <string>

#include "lxsdk/ui/drawer.h"
#include "lxsdk/ui/event_manager.h"
#include "lxsdk/ui/mouse.h"
#include "plugin/controls/color_scheme.h"
#include "plugin/preferences/preferences_alias_popup.h"
#include "plugin/preferences/preferences_effects_scroll_panel.h"
#include "plugin/preferences/preferences_window.h"

namespace {

using lxsdk::math::vec4;
using lxsdk::ui::event_info;
using lxsdk::ui::event_type;
namespace columns = preferences_columns;

constexpr vec4 transparent{0, 0, 0, 0};
constexpr vec4 highlighted_text{1, 1, 1, 1};
constexpr int text_left = 5;
constexpr int numbered_text_left = 35;
constexpr int override_text_inset = 147;
constexpr int override_text_width = 117;
constexpr int alias_text_inset = 96;
constexpr int alias_text_width = 66;
// Names are laid out at this width and cut at their column's edge.
constexpr int layout_width = 200;

} // namespace

// Offsets on the right are taken from `w`, so the columns stay at the right edge when the row
// grows. With w = 500 and every column on, the lines are at x = 30, 348 and 246; without the
// override, the alias line moves to 398.
void preferences_columns::draw_lines(lxsdk::ui::drawer& d, int w, int h, bool number, bool alias,
                                     bool override_column) {
    if (number)
        d.draw_line({number_width, 0}, {number_width, h});
    int const o = override_column ? override_width : 0;
    if (override_column)
        d.draw_line({w - o, 0}, {w - o, h});
    if (alias)
        d.draw_line({w - o - alias_width, 0}, {w - o - alias_width, h});
}

// Call this before draw_lines and before any text: it sets the pen and font that they use, and its
// rectangle covers whatever was painted earlier.
void preferences_columns::begin_row(lxsdk::ui::drawer& d, ColorScheme const& s, vec4 const& back,
                                    bool highlighted, int w, int h) {
    d.set_brush_color(highlighted ? s.prefs_row_highlight : back);
    d.draw_rect({0, 0, w, h});
    d.set_text_color(highlighted ? highlighted_text : s.row_text);
    d.set_text_font("Arial", 12.0f, lxsdk::ui::font_weight::normal, lxsdk::ui::font_style::normal);
    d.set_pen_style(lxsdk::ui::pen_style::solid);
    d.set_pen_color(s.prefs_column_line, 1.0f);
}

// Only the create event is bound here. The other handlers are bound in on_create, once the row has
// a parent and a size for its buttons.
PreferencesEffectSlot::PreferencesEffectSlot(PreferencesEffectsScrollPanel* panel,
                                             PreferencesWindow* opener_window,
                                             std::uint64_t row_index, EffectEntry* shown_entry,
                                             ColorScheme const* scheme)
    : color_scheme(scheme), owner(panel), preferences(opener_window), entry(shown_entry),
      index(row_index) {
    lxsdk::ui::bind_event(this, event_type::create, &PreferencesEffectSlot::on_create, this);
}

PreferencesEffectSlot::~PreferencesEffectSlot() {
    // A row can be destroyed while it holds the mouse, for example by a rebuild. Without the
    // release, the captured widget would be a destroyed one.
    if (lxsdk::ui::mouse::get_captured_widget() == this)
        lxsdk::ui::mouse::release_widget(*this);
}

bool PreferencesEffectSlot::has_alias() const {
    return PreferencesAliasPopup::has_alias(*entry);
}

void PreferencesEffectSlot::on_create() {
    using lxsdk::ui::bind_event;
    bind_event(this, event_type::draw, &PreferencesEffectSlot::draw, this);
    bind_event(this, event_type::mouse_enter, &PreferencesEffectSlot::on_hover, this);
    bind_event(this, event_type::mouse_leave, &PreferencesEffectSlot::on_hover, this);
    bind_event(this, event_type::mouse_up, &PreferencesEffectSlot::on_mouse_up, this);
    bind_event(this, event_type::mouse_down, &PreferencesEffectSlot::on_mouse_down, this);
    bind_event(this, event_type::mouse_move, &PreferencesEffectSlot::on_mouse_move, this);
    bind_event(this, event_type::capture_lost, &PreferencesEffectSlot::on_capture_lost, this);
    bind_event(this, event_type::resize, &PreferencesEffectSlot::on_resize, this);
    for (lxsdk::ui::GenericButton* b :
         {&remove_button, &clear_alias_button, &clear_override_button}) {
        b->theme.set_theme_style("button_color_normal", transparent);
        b->theme.set_theme_style("button_color_hover", transparent);
        // The x given here is provisional; on_resize puts each button into its column. The buttons
        // are square, as high as the row.
        b->create(*this, {rect.w - 122, 0, rect.h, rect.h});
        bind_event(b, event_type::mouse_up, &PreferencesEffectSlot::on_button, this);
        // The buttons share the row's hover handler, so moving from the row onto one of them keeps
        // the row highlighted.
        bind_event(b, event_type::mouse_enter, &PreferencesEffectSlot::on_hover, this);
        bind_event(b, event_type::mouse_leave, &PreferencesEffectSlot::on_hover, this);
    }
    // An entry without an effect has nothing to remove, so its row gets no remove button.
    remove_button.show(entry->effect != nullptr);
    clear_alias_button.show(false);
    clear_override_button.show(false);
    update_buttons();
}

// The scheme is kept by pointer and read again at each paint, so it must outlive the row. The
// button images come only from here, which is why the panel calls this after building its rows.
void PreferencesEffectSlot::set_color_scheme(ColorScheme const* s) {
    color_scheme = s;
    theme.set_theme_style("default_back_color", s->prefs_row_back);
    remove_button.theme.set_theme_style("button_back_image", s->remove_image);
    clear_alias_button.theme.set_theme_style("button_back_image", s->clear_image);
    clear_override_button.theme.set_theme_style("button_back_image", s->clear_image);
    update();
}

void PreferencesEffectSlot::on_resize() {
    int const w = rect.w;
    int const bw = remove_button.rect.w;
    int const bh = remove_button.rect.h;
    clear_override_button.set_rect({w - bw - 2, 0, bw, bh});
    // Each button sits 2 units inside the right edge of its column, and 154 is the override's 152
    // plus that gap. In a row 500 wide with buttons of 30 and both columns, the override's button
    // is at 468, the alias's at 316 and the remove button at 214.
    int const x = show_override ? w - bw - 154 : w - bw - 2;
    clear_alias_button.set_rect({x, 0, bw, bh});
    remove_button.set_rect({show_alias ? x - columns::alias_width : x, 0, bw, bh});
}

void PreferencesEffectSlot::draw() {
    lxsdk::ui::drawer* const d = get_drawer();
    if (!d)
        return;
    int const w = rect.w;
    int const h = rect.h;
    bool const highlighted = active || hovered;
    columns::begin_row(*d, *color_scheme, theme.get_theme_color("default_back_color"), highlighted,
                       w, h);
    columns::draw_lines(*d, w, h, show_number, show_alias, show_override);

    int x = text_left;
    // `n` is the width left for the name, 35 of it kept free for the remove button. The number
    // column moves the start by 30 and takes 30 off the width, so the right end stays put: at w =
    // 500 with all columns, x = 35 and n = 181 end at 216, as do x = 5 and n = 211 without the
    // number.
    int n = w - 35;
    if (show_number) {
        d->set_text_format(lxsdk::ui::text_align::center, lxsdk::ui::text_valign::center);
        d->draw_text({5, 0, 20, h}, std::to_string(index + 1));
        x = numbered_text_left;
        n -= columns::number_width;
    }
    if (show_override)
        n -= columns::override_width;
    if (show_alias)
        n -= columns::alias_width;
    d->set_text_format(lxsdk::ui::text_align::left, lxsdk::ui::text_valign::center);
    if (!entry->effect) {
        if (highlighted)
            d->draw_text({x, 0, n, h}, "New +");
    } else {
        d->draw_text_clipped({x, 0, layout_width, h}, {x, 0, n, h}, entry->effect->name);
    }

    int o = 0;
    if (show_override) {
        o = columns::override_width;
        // The text starts 5 past the column line and ends 30 before the row's edge, which leaves
        // room for the clear button.
        int const cell_x = w - override_text_inset;
        if (!entry->override_effect) {
            if (highlighted && override_hovered)
                d->draw_text({cell_x, 0, override_text_width, h}, "New Override +");
        } else {
            d->draw_text_clipped({cell_x, 0, layout_width, h}, {cell_x, 0, override_text_width, h},
                                 entry->override_effect->name);
        }
    }
    if (show_alias) {
        // `o` moves the alias cell left of the override when that column is shown. At w = 500 the
        // cell starts at 252 with the override and at 404 without it.
        int const cell_x = w - o - alias_text_inset;
        if (has_alias())
            d->draw_text_clipped({cell_x, 0, layout_width, h}, {cell_x, 0, alias_text_width, h},
                                 entry->name);
        else if (highlighted && alias_hovered)
            d->draw_text({cell_x, 0, alias_text_width, h}, "New Alias +");
    }
    // The entry may have gained or lost its alias or override since the last paint, so the buttons
    // are brought into line here.
    update_buttons();
}

void PreferencesEffectSlot::update_buttons() {
    // Numbered rows get no clear buttons, even where they show an alias or an override.
    bool const editable = !show_number;
    bool const override_shown = show_override && editable && entry->override_effect;
    bool const alias_shown = show_alias && editable && has_alias();
    // Only a change: showing invalidates the row, which would draw it again.
    if (clear_override_button.shown != override_shown)
        clear_override_button.show(override_shown);
    if (clear_alias_button.shown != alias_shown)
        clear_alias_button.show(alias_shown);
}

void PreferencesEffectSlot::on_hover(event_info const& info) {
    hovered = info.type == event_type::mouse_enter;
    // `active` outlives a click that the window took over. The next entry of the cursor clears it,
    // so that the highlight follows the cursor again.
    if (hovered)
        active = false;
    update();
}

void PreferencesEffectSlot::on_mouse_down(event_info const& info) {
    // Rows without an effect cannot be dragged, and button 0 is the left one.
    if (!entry->effect || info.value != 0)
        return;
    // Taken in the same coordinates as the drag window's rectangle, not relative to the row,
    // because begin_drag passes it on as the grab point.
    press_point = lxsdk::ui::mouse::get_position(nullptr);
    // Capture keeps the moves and the release coming to this row after the cursor has left it.
    lxsdk::ui::mouse::capture_widget(*this);
    dragging = false;
}

void PreferencesEffectSlot::on_mouse_move() {
    if (lxsdk::ui::mouse::get_captured_widget() == this) {
        if (dragging) {
            owner->update_drag(true);
        } else {
            lxsdk::math::_vec2<int> const c = lxsdk::ui::mouse::get_position(nullptr);
            // Either axis is enough on its own: from a press at (100, 100), a move to (107, 107)
            // is still a click, while (108, 100) starts the drag.
            if (std::abs(c.x - press_point.x) >= drag_distance ||
                std::abs(c.y - press_point.y) >= drag_distance) {
                dragging = true;
                owner->begin_drag(this);
            }
        }
    }
    int const x = lxsdk::ui::mouse::get_position(this).x;
    int const w = rect.w;
    int const o = show_override ? columns::override_width : 0;
    bool const was_override = override_hovered;
    bool const was_alias = alias_hovered;
    if (show_override)
        override_hovered = x > w - columns::override_width;
    if (show_alias)
        alias_hovered = w - o - columns::alias_width < x && x < w - columns::override_width;
    // Repaints only when the cursor crosses into or out of a cell, as the hints for a new alias or
    // override depend on these two flags.
    if (override_hovered != was_override || alias_hovered != was_alias)
        update();
}

void PreferencesEffectSlot::on_mouse_up(event_info const& info) {
    if (info.value == 0 && lxsdk::ui::mouse::get_captured_widget() == this) {
        lxsdk::ui::mouse::release_widget(*this);
        if (dragging) {
            dragging = false;
            // The drop rebuilds the list, which destroys this row.
            owner->end_drag(this);
            return;
        }
    }
    // Reached by a release of any button that did not end a drag, so the window gets other buttons
    // too and has to look at info.value itself.
    active = true;
    // On true, nothing of the row is touched any more; `active` keeps it highlighted.
    if (preferences->on_row_event(info))
        return;
    lxsdk::math::_vec2<int> const c = lxsdk::ui::mouse::get_position(this);
    if (c.x > 0 && c.x < rect.w && c.y > 0 && c.y < rect.h)
        hovered = true;
    active = false;
    update();
}

// A press that never became a drag has nothing to undo. Otherwise the flag is cleared first and
// the panel closes the drag without moving the entry.
void PreferencesEffectSlot::on_capture_lost() {
    if (!dragging)
        return;
    dragging = false;
    owner->cancel_drag();
}

void PreferencesEffectSlot::on_button(event_info const& info) {
    if (info.value != 0)
        return;
    std::uint64_t code = 0;
    if (info.sender == &remove_button)
        code = 1;
    else if (info.sender == &clear_alias_button)
        code = 2;
    else if (info.sender == &clear_override_button)
        code = 3;
    // The window receives the row as sender, not the button, and tells the presses apart by code:
    // 1 removes, 2 clears the alias, 3 clears the override. The call comes last because it may
    // lead to this row's removal.
    preferences->on_row_event({this, event_type::application, code});
}

void PreferencesEffectSlot::edit_alias() {
    if (!entry->effect)
        return;
    PreferencesAliasPopup::edit(preferences, *entry, color_scheme);
    update();
}
