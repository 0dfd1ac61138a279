/*
 * Shows one modal window in one of two modes, fixed at construction by whether the label is empty:
 * a search box over result rows, or a box that edits a shortcut label. In the picker a text change
 * runs search(), which drops the old rows, builds new ones from the ranked hits and resizes list
 * and window through update_layout(). Arrow keys move the selection among the rows, and Enter or a
 * click leads to choose(). choose() and confirm_label() fill the result before they end the window
 * with 1, so it has a meaning only after run() has returned 1.
 */
#include "plugin/preferences/preferences_edit_effect_popup.h"

#include <algorithm>
#include <string>

#include "lxsdk/ui/drawer.h"
#include "lxsdk/ui/event_manager.h"
#include "lxsdk/ui/native_window.h"
#include "plugin/controls/color_scheme.h"
#include "plugin/data/effect_search.h"
#include "plugin/preferences/preferences_alias_popup.h"

using lxsdk::math::ivec4;
using lxsdk::math::vec4;
using lxsdk::ui::event_info;
using lxsdk::ui::event_type;

namespace {

constexpr ivec4 window_rect{0, 0, 300, 75};
// Caption and system menu.
constexpr std::uint16_t window_flags = 0;
constexpr int margin = 10;
constexpr int box_height = 25;
// The search box starts right of the icon cell (10, 10) to (50, 35).
constexpr int search_left = 40;
constexpr ivec4 icon_cell{10, 10, 40, 25};
constexpr ivec4 icon_rect{10, 10, 25, 25};
constexpr int label_width = 50;
constexpr int list_top = 45;
constexpr int max_list_height = 300;
constexpr int scroll_width = 16;
// The list is the client width less these beside the scroll bar and without it.
constexpr int list_width_beside_bar = 36;
constexpr int list_width_alone = 20;
// What the window adds to the list's height: the search box above, or the label box and the
// buttons.
constexpr int picker_chrome = 55;
// In the picker, 45 units above the list and 10 below it make 55. In label mode the list is empty,
// so 85 is the whole client height: the box from 10 to 35, the buttons from 55 to 75, and 10 below
// them.
constexpr int label_chrome = 85;
constexpr int header_height = 20;
constexpr int row_height = 30;
constexpr vec4 transparent{0, 0, 0, 0};

constexpr std::uint64_t right_button = 2;
constexpr std::uint64_t enter_key = 13;
constexpr std::uint64_t up_key = 38;
constexpr std::uint64_t down_key = 40;

} // namespace

// Both modes create all the widgets, and update_layout() decides which of them show, so other
// methods can touch any widget without asking for the mode. The picker opens without rows:
// search() is not called here and first runs when the text changes.
PreferencesEditEffectPopup::PreferencesEditEffectPopup(
    lxsdk::ui::window* owner_window, lxsdk::utils::string_view title,
    lxsdk::utils::string_view effect_name, lxsdk::utils::string_view label,
    std::vector<EffectInfo> const* effect_list, std::vector<EffectEntry> const* favourite_list,
    std::vector<EffectEntry> const* blacklist_list, std::uint64_t row, ColorScheme const* scheme,
    bool only_presets)
    : effects(effect_list), favourites(favourite_list), blacklist(blacklist_list),
      search_index(effect_list ? EffectIndex(*effect_list) : EffectIndex()), index(row),
      picker_mode(label.empty()), presets_only(only_presets) {
    using lxsdk::ui::bind_event;
    std::string const caption =
        picker_mode ? title.to_string() : "Set Label for " + effect_name.to_string();
    if (owner_window)
        create(*owner_window, caption, window_rect, window_flags);
    else
        create(caption, window_rect, window_flags);
    bind_event(&root, event_type::draw, &PreferencesEditEffectPopup::draw, this);

    int const w = window_rect.w;
    set_dialog_box_font(search_box);
    set_dialog_box_font(label_box);
    search_box.create(root, {search_left, margin, w - 110, box_height});
    label_box.create(root, {w - label_width - margin, margin, label_width, box_height});
    label_box.inside.set_text(label);
    label_box.inside.max_length = label_length;
    // A character that takes several bytes still uses up only one of the three places.
    label_box.inside.length_in_code_points = true;
    bind_event(&label_box, event_type::action, &PreferencesEditEffectPopup::on_close, this);
    bind_event(&label_box, event_type::cancel, &PreferencesEditEffectPopup::on_close, this);

    if (picker_mode) {
        bind_event(&search_box, event_type::value_changed, &PreferencesEditEffectPopup::search,
                   this);
        bind_event(&search_box, event_type::action, &PreferencesEditEffectPopup::choose, this);
        bind_event(&search_box, event_type::cancel, &PreferencesEditEffectPopup::on_close, this);
        // The arrow keys are taken from the inner text panel, so the user can walk the rows while
        // the focus stays in the search box.
        bind_event(&search_box.inside, event_type::key_down,
                   &PreferencesEditEffectPopup::on_key_down, this);
        search_box.enable(true);
        set_focus(&search_box, lxsdk::ui::focus_cause::program);
    } else {
        search_box.enable(false);
        search_box.show(false);
        set_focus(&label_box, lxsdk::ui::focus_cause::program);
        lxsdk::ui::InputInsidePanel& field = label_box.inside;
        if (!field.text.empty()) {
            // Selects the whole label: the caret goes to the end and the selection reaches back
            // from it, so a text of size 2 gets caret 2 and selection -2.
            field.caret = static_cast<int>(field.text.size());
            field.selection = -field.caret;
            field.update_caret();
        }
    }

    create_dialog_buttons(root, w, ok_button, cancel_button);
    for (lxsdk::ui::GenericButton* button : {&ok_button, &cancel_button})
        bind_event(button, event_type::action, &PreferencesEditEffectPopup::on_close, this);

    // The viewport runs from 10 to 274, and the scroll bar starts at 300 - 26 = 274, directly
    // beside it.
    viewport.create(root, {margin, list_top, w - list_width_beside_bar, max_list_height});
    list.create(viewport, {0, 0, viewport.rect.w, header_height});
    scroll_bar.create(root, {w - 26, list_top, scroll_width, max_list_height});
    scroll_bar.set_scroll_panel(&list);

    set_color_scheme(scheme);
    // Empty, the list takes no height.
    list.update_layout();
    update_layout();
}

PreferencesEditEffectPopup::~PreferencesEditEffectPopup() {
    // The rows were given a pointer to this popup, so they are removed while the whole object
    // still exists, before its members are destroyed.
    clear_rows();
}

int PreferencesEditEffectPopup::run() {
    return run_preferences_dialog(*this);
}

void PreferencesEditEffectPopup::set_color_scheme(ColorScheme const* s) {
    if (!s)
        return;
    // Kept because search() colours the headers and rows it builds later from it, and draw()
    // paints the frame with it. Rows that already exist are not touched here. A null scheme leaves
    // the earlier one in place.
    color_scheme = s;
    root.set_background(s->prefs_back);
    // The window draws the search box's border, round the icon cell too.
    color_dialog_box(search_box, *s, transparent, "Fx");
    color_dialog_box(label_box, *s, s->input_back, "Label");
    color_dialog_buttons(*s, ok_button, cancel_button);
    viewport.set_background(s->list_back);
    scroll_bar.set_color_scheme(*s);
    root.update();
}

void PreferencesEditEffectPopup::clear_rows() {
    // This pointer owns nothing, so it is cleared before the row it refers to is destroyed.
    selected_slot = nullptr;
    while (!rows.empty())
        rows.pop_back();
    effects_header.reset();
    presets_header.reset();
}

void PreferencesEditEffectPopup::search() {
    std::string const query = lower_case_ascii(search_box.get_text());
    clear_rows();
    // Favourites and blacklist are dereferenced here, so a picker needs both to be non-null. A
    // null effect list is allowed and gave an empty index in the constructor.
    EffectSearch const found = EffectSearch::rank(query, search_index, *favourites, *blacklist);

    auto const make_header = [this](std::unique_ptr<HeaderSlot>& header, char const* title,
                                    vec4 const& bullet) {
        header = std::make_unique<HeaderSlot>(title, bullet);
        if (color_scheme) {
            header->set_text_color(color_scheme->section_text);
            header->set_background(color_scheme->section_back);
        }
        header->create(list, {0, 0, 100, header_height});
    };
    auto const add_row = [this](EffectInfo const* item) {
        auto row = std::make_unique<EffectSlot>(this, false);
        row->effect = item;
        if (color_scheme) {
            row->set_colors(color_scheme->row_text, color_scheme->row_text_2);
            row->set_background(color_scheme->row_back);
        }
        row->create(list, {0, 0, 100, row_height});
        // The first row is selected at once, so Enter without any arrow key takes the top hit.
        // Effects are added before presets, so a preset leads only when no effect is listed.
        if (rows.empty()) {
            row->set_selected(true);
            selected_slot = row.get();
        }
        // Registered in the row's name, so the records go with the row.
        auto& events = lxsdk::ui::event_manager::instance();
        auto const on_input = [this](event_info const& info) { on_row_event(info); };
        events.add_event(row.get(), row.get(), event_type::key_down, on_input);
        events.add_event(row.get(), row.get(), event_type::mouse_up, on_input);
        rows.push_back(std::move(row));
    };
    vec4 const effects_bullet = color_scheme ? color_scheme->effects_bullet : transparent;
    vec4 const presets_bullet = color_scheme ? color_scheme->presets_bullet : transparent;
    // An override is applied in place of an effect, so only presets may be one.
    if (!presets_only) {
        for (EffectInfo const* hit : found.effect_hits) {
            if (!effects_header)
                make_header(effects_header, "Effects", effects_bullet);
            add_row(hit);
        }
    }
    for (EffectInfo const* hit : found.preset_hits) {
        if (!presets_header)
            make_header(presets_header, "Presets", presets_bullet);
        add_row(hit);
    }
    // This tests the rows and not the hits: with presets_only, a query that finds only effects
    // ends here too. An empty query without rows shows no header. The notice borrows
    // effects_header, whose height on_key_down() would count, but that method returns early while
    // there are no rows.
    if (rows.empty() && !query.empty())
        make_header(effects_header, "No Matches", transparent);

    // The order matters: the list takes its new height first, update_layout() reads that height to
    // size the window and the bar, and then the bar goes back to the top.
    list.update_layout();
    search_box.update();
    update_layout();
    root.update();
    scroll_bar.set_value(0, true);
}

void PreferencesEditEffectPopup::update_layout() {
    // Twelve rows under two headers are 12 * 30 + 2 * 20 = 400 units, cut to 300, which makes the
    // picker's client height 355. Four rows under one header are 140 and make it 195.
    int const h = std::min(list.rect.h, max_list_height);
    for (lxsdk::ui::widget* w :
         {static_cast<lxsdk::ui::widget*>(&scroll_bar), static_cast<lxsdk::ui::widget*>(&viewport)})
        w->set_rect({w->rect.x, w->rect.y, w->rect.w, h});

    // The top left corner is kept, so the window grows and shrinks at its lower edge while the
    // user types.
    ivec4 const placed = native_window->get_rect();
    int const cw = native_window->get_client_rect().w;
    int const ch = h + (picker_mode ? picker_chrome : label_chrome);
    set_rect({placed.x, placed.y, cw, ch});

    // Whether the bar is needed is read only after it and the viewport have their new height,
    // which is why the viewport is sized a second time. At a client width of 300 it gets 264
    // beside the bar (two margins of 10 and the bar's 16) or 280 without it.
    scroll_bar.update_bar();
    bool const scrolls = scroll_bar.max_position != 0;
    scroll_bar.show(scrolls);
    viewport.set_rect({viewport.rect.x, viewport.rect.y,
                       cw - (scrolls ? list_width_beside_bar : list_width_alone), h});

    ok_button.show(!picker_mode);
    cancel_button.show(!picker_mode);
    label_box.show(!picker_mode);
    search_box.show(picker_mode);
    if (picker_mode)
        search_box.set_rect({search_left, margin, cw - 50, box_height});
    else
        label_box.set_rect({margin, margin, cw - 2 * margin, box_height});
    for (lxsdk::ui::GenericButton* button : {&ok_button, &cancel_button})
        button->set_rect(
            {button->rect.x, ch - button->rect.h - margin, button->rect.w, button->rect.h});
}

void PreferencesEditEffectPopup::draw() {
    lxsdk::ui::drawer* const d = drawer.get();
    if (!d)
        return;
    d->set_brush_color(root.theme.get_theme_color("default_back_color"));
    d->draw_rect({0, 0, root.rect.w, root.rect.h});
    if (!picker_mode || !color_scheme)
        return;
    ColorScheme const& s = *color_scheme;
    d->set_brush_color(s.button_back);
    d->draw_rect(icon_cell);
    d->set_pen_style(lxsdk::ui::pen_style::solid);
    d->set_pen_color(s.button_text, 1.0f);
    // The frame lies one unit outside the icon cell and the search box together. With the box 250
    // wide it spans 9 to 291 across and 9 to 36 down, around an area of 10 to 290 by 10 to 35.
    d->draw_rect_border({icon_cell.x - 1, icon_cell.y - 1, search_box.rect.w + 32, 27});
    if (s.picker_search_icon.is_loaded())
        d->draw_image(icon_rect, s.picker_search_icon, true);
}

void PreferencesEditEffectPopup::on_key_down(event_info const& info) {
    if (rows.empty() || (info.value != up_key && info.value != down_key))
        return;
    auto const current = std::find_if(rows.begin(), rows.end(),
                                      [this](auto const& r) { return r.get() == selected_slot; });
    std::size_t at = 0;
    if (current != rows.end()) {
        at = static_cast<std::size_t>(current - rows.begin());
        // Both ends wrap: with five rows, Down on row 4 goes to 0 and Up on row 0 goes to 4. If no
        // row is selected, either key selects row 0.
        if (info.value == down_key)
            at = at + 1 == rows.size() ? 0 : at + 1;
        else
            at = at == 0 ? rows.size() - 1 : at - 1;
    }
    EffectSlot* const row = rows[at].get();
    set_selected_slot(row);
    row->set_selected(true);

    // The row's top is calculated, not read from the widget, so it relies on the fixed heights and
    // on effects standing before presets. After three effects, with both headers shown, the first
    // preset has index 3 and its top at 90 + 20 + 20 = 130.
    int y = static_cast<int>(at) * row_height;
    if (effects_header)
        y += header_height;
    if (presets_header && row->effect && row->effect->is_preset)
        y += header_height;
    int const position = scroll_bar.position;
    // Scrolls only as far as needed to show the whole row. A row at 320 in a viewport 300 high,
    // seen from position 0, ends at 350, so the position becomes 50.
    if (y < position)
        scroll_bar.set_value(y, true);
    else if (y + row_height > position + viewport.rect.h)
        scroll_bar.set_value(y + row_height - viewport.rect.h, true);
}

void PreferencesEditEffectPopup::on_row_event(event_info const& info) {
    // One handler serves both events, and the value is a key in one and a mouse button in the
    // other, so each test checks the type first. Keys other than Enter and the right button are
    // ignored.
    if (info.type == event_type::key_down && info.value != enter_key)
        return;
    if (info.type == event_type::mouse_up && info.value == right_button)
        return;
    auto* const row = dynamic_cast<EffectSlot*>(info.sender);
    if (!row)
        return;
    set_selected_slot(row);
    row->set_selected(true);
    choose();
}

void PreferencesEditEffectPopup::choose() {
    // Enter in the search box leads here even when there are no results; the popup then stays open
    // and the result is unchanged.
    if (!selected_slot || !selected_slot->effect)
        return;
    EffectInfo const& effect = *selected_slot->effect;
    // A name such as "CC Radial Blur" would give a label ending in a blank.
    result = {index, &effect, storable_name(shortcut_label(effect.name)), 0};
    end_modal(1);
}

void PreferencesEditEffectPopup::on_close(event_info const& info) {
    // The search box sends its action to choose(), so confirm_label() is reached from label mode,
    // through "OK" or Enter in the label box. "Cancel" sends action as well and is told apart by
    // its sender.
    if (info.type == event_type::action && info.sender != &cancel_button)
        confirm_label();
    else
        end_modal(0);
}

void PreferencesEditEffectPopup::confirm_label() {
    // An emptied box still counts as confirmed: the caller gets 1 and an empty label. A typed "=G
    // " is stored as "G".
    result = {index, nullptr, storable_name(label_box.get_text()), 1};
    end_modal(1);
}
