/*
 * Runs one row of the results list: it paints the effect's name, highlights itself under the
 * cursor and opens a context menu on a right click. Hovering reports the row to the owning
 * QuorvelInterface, which keeps at most one selected slot and switches off the previous one. The
 * menu's choice is passed to the owner as a new favourite, blacklist entry or shortcut. Because
 * the row may be destroyed or reset while its menu is open, a shared alive flag tells the waiting
 * code whether it may still touch the row.
 */
#include "plugin/results/effect_slot.h"

#include <cstdint>

#include "lxsdk/ui/drawer.h"
#include "lxsdk/ui/event_manager.h"
#include "lxsdk/ui/mouse.h"
#include "lxsdk/ui/popup_menu.h"
#include "lxsdk/ui/window.h"
#include "plugin/results/effect_slot_menu_item.h"

using lxsdk::math::vec4;
using lxsdk::ui::event_info;
using lxsdk::ui::event_type;

namespace {

constexpr std::uint64_t right_button = 2;
// The highlight's colour says which section a row belongs to, whatever the scheme.
constexpr vec4 preset_highlight{0.753f, 0.09f, 0.082f, 1.0f};
constexpr vec4 effect_highlight{0.0f, 0.443f, 0.737f, 1.0f};
constexpr vec4 highlighted_text{1.0f, 1.0f, 1.0f, 1.0f};
constexpr float font_size = 14.0f;
// The name starts past the room the popup leaves for its icons.
constexpr int text_left = 42;
constexpr int text_top = 2;
constexpr int text_inset = 4;

} // namespace

// Only the old slot's highlight is changed here; the new slot has already set its own in on_hover.
// Passing null deselects the old slot and leaves none.
void QuorvelInterface::set_selected_slot(EffectSlot* slot) {
    if (selected_slot && selected_slot != slot)
        selected_slot->set_selected(false);
    selected_slot = slot;
}

EffectSlot::EffectSlot(QuorvelInterface* owner_, bool context_menu_)
    : owner(owner_), context_menu(context_menu_) {
    using lxsdk::ui::bind_event;
    bind_event(this, event_type::draw, &EffectSlot::draw, this);
    bind_event(this, event_type::mouse_enter, &EffectSlot::on_hover, this);
    bind_event(this, event_type::mouse_leave, &EffectSlot::on_hover, this);
    bind_event(this, event_type::mouse_up, &EffectSlot::open_context_menu, this);
}

// The flag exists only once a menu has been opened. Clearing it tells an open_context_menu still
// waiting further up the stack that its row is gone.
EffectSlot::~EffectSlot() {
    if (alive)
        *alive = false;
}

void EffectSlot::set_selected(bool s) {
    selected = s;
    update();
}

// Prepares the row for another effect. An open menu belongs to the old one, so its flag is set to
// false as in the destructor, then dropped so that the next menu gets a new one.
void EffectSlot::reset() {
    if (alive) {
        *alive = false;
        alive.reset();
    }
    effect = nullptr;
    favourite = false;
    selected = false;
    menu_open = false;
}

// Does not repaint; the colours show at the next draw.
void EffectSlot::set_colors(vec4 const& text, vec4 const& second) {
    text_color = text;
    second_color = second;
}

void EffectSlot::draw() {
    lxsdk::ui::drawer* const d = get_drawer();
    if (!d)
        return;
    // menu_open keeps the highlight while the cursor is over the menu, when mouse_leave may
    // already have cleared selected.
    bool const highlighted = selected || menu_open;
    bool const preset = effect && effect->is_preset;
    d->set_brush_color(highlighted ? (preset ? preset_highlight : effect_highlight)
                                   : theme.get_theme_color("default_back_color"));
    d->draw_rect({0, 0, rect.w, rect.h});
    d->set_text_font("Arial", font_size, lxsdk::ui::font_weight::normal,
                     lxsdk::ui::font_style::normal);
    d->set_text_color(highlighted ? highlighted_text : text_color);
    d->set_text_format(lxsdk::ui::text_align::left, lxsdk::ui::text_valign::center);
    if (effect && !effect->name.empty())
        d->draw_text({text_left, text_top, rect.w - text_inset, rect.h - text_inset}, effect->name);
}

void EffectSlot::on_hover(event_info const& info) {
    bool const entered = info.type == event_type::mouse_enter;
    set_selected(entered);
    if (entered && owner)
        owner->set_selected_slot(this);
}

void EffectSlot::open_context_menu(event_info const& info) {
    if (info.value != right_button || !context_menu || !effect || !window)
        return;
    using item = EffectSlotMenuItem;
    lxsdk::ui::popup_menu menu;
    for (item const& line : effect_slot_menu(effect->name, favourite, shortcut_labels)) {
        if (line.separator) {
            menu.add_separator(line.id, line.parent);
            continue;
        }
        menu.add_item(line.id, line.parent, line.text);
        if (!line.enabled)
            menu.enable_item(static_cast<int>(line.id), false);
    }

    menu_open = true;
    update();
    // The row's position plus the cursor's offset in it: a row at 10, 90 with the cursor at 30, 5
    // opens the menu at 40, 95.
    lxsdk::math::_vec2<int> const origin = calc_absolute_pos();
    lxsdk::math::_vec2<int> const cursor = lxsdk::ui::mouse::get_position(this);
    // The menu's modal loop dispatches whatever the host sends meanwhile, which may rebuild
    // the list and take this row with it.
    if (!alive)
        alive = std::make_shared<bool>(true);
    // This local copy keeps the flag itself alive after the row is destroyed; reading the member
    // then would be reading freed memory.
    auto const token = alive;
    int const chosen =
        menu.track(*window->native_window, {origin.x + cursor.x, origin.y + cursor.y}, false);
    if (!*token)
        return;
    menu_open = false;
    lxsdk::math::_vec2<int> const now = lxsdk::ui::mouse::get_position(this);
    // Restores the highlight if the cursor is back over the row. The borders at 0 and at the full
    // width or height count as outside.
    if (0 < now.x && now.x < rect.w && 0 < now.y && now.y < rect.h)
        selected = true;
    update();

    // Adding an entry runs the search again, which destroys this row: nothing of it is
    // touched once the owner has been called.
    QuorvelInterface* const target = owner;
    EffectInfo const& chosen_effect = *effect;
    if (!target)
        return;
    // Slot items have consecutive ids, so subtracting first_slot gives a slot number from 0. An id
    // that fits no branch does nothing.
    if (chosen == static_cast<int>(item::add_favourite))
        target->add_entry(chosen_effect, false);
    else if (chosen == static_cast<int>(item::add_blacklist))
        target->add_entry(chosen_effect, true);
    else if (chosen == static_cast<int>(item::create_shortcut))
        target->create_shortcut(chosen_effect);
    else if (chosen >= static_cast<int>(item::first_slot) &&
             chosen < static_cast<int>(item::first_slot + item::slot_count))
        target->replace_shortcut(chosen_effect, static_cast<unsigned>(chosen) - item::first_slot);
}
