/*
 * Builds the modal Preferences window from a fixed layout and edits the caller's settings and
 * three entry lists in place through pointers. The constructor creates the native window, binds
 * events, creates the controls and applies the colour scheme last, because that step themes the
 * finished controls. Dragging the title area moves the window, and buttons go through on_button.
 * List rows report to on_row_event, which picks a handler by the list that owns the row. Handlers
 * open menus or picker popups, write into the list's vector and return true once a rebuild has
 * destroyed the calling row.
 */
#include "plugin/preferences/preferences_window.h"

#include <string>
#include <utility>

#include "lxsdk/ui/drawer.h"
#include "lxsdk/ui/event_manager.h"
#include "lxsdk/ui/file_browser.h"
#include "lxsdk/ui/mouse.h"
#include "lxsdk/ui/native_window.h"
#include "lxsdk/utils/mapped_cache.h"
#include "plugin/controls/effects_message_popup.h"
#include "plugin/gallery/gallery_popup_window.h"
#include "plugin/preferences/preferences_edit_effect_popup.h"
#include "plugin/preferences/preferences_effect_new.h"
#include "plugin/preferences/preferences_effect_slot.h"
#include "plugin/results/effect_slot_menu_item.h"

namespace {

using lxsdk::filesystem::file_path;
using lxsdk::math::_vec2;
using lxsdk::math::ivec4;
using lxsdk::math::vec4;
using lxsdk::ui::event_info;
using lxsdk::ui::event_type;
using lxsdk::ui::GenericButton;

constexpr std::uint16_t window_flags = lxsdk::ui::window_flags::borderless |
                                       lxsdk::ui::window_flags::popup |
                                       lxsdk::ui::window_flags::caption;
constexpr ivec4 window_area{0, 0, 1000, 568};
constexpr vec4 transparent{0, 0, 0, 0};
constexpr vec4 white{1, 1, 1, 1};
constexpr vec4 check_focus{0.255f, 0.584f, 0.753f, 1.0f};
constexpr std::uint64_t escape_key = 27;
constexpr int version_major = 1;
constexpr int version_minor = 0;
// Width of the strip at the right end of a favourite's row where a left click sets the override
// instead of editing the alias. In a row 470 wide, clicks with x above 318 fall in it.
constexpr int override_cell = 152;
constexpr char const* labels_font = "Arial";

// Ids start at 1 because 0 stands for a dismissed menu or no choice. The values overlap those of
// shortcut_menu_id (3 removes a favourite here but edits a slot there), so compare a choice only
// with the ids of the menu that produced it.
enum menu_id : int {
    title_item = 1,
    separator_item = 2,
    remove_item = 3,
    clear_alias_item = 4,
    add_alias_item = 5,
    edit_alias_item = 6,
    clear_override_item = 7,
};
// A shortcut slot's menu.
enum shortcut_menu_id : int { edit_slot_item = 3, clear_slot_item = 4 };
// The row buttons' application events.
enum row_button : std::uint64_t {
    // These numbers travel in the same event field as mouse buttons: 2 is the right button in a
    // mouse_up event but "clear alias" in an application event. Handlers must therefore test the
    // event type before the value.
    remove_pressed = 1,
    clear_alias_pressed = 2,
    clear_override_pressed = 3
};

struct drawn_label {
    char const* text;
    ivec4 rect;
    // A pointer to member, so a table of labels names a scheme field and draw looks it up in the
    // current scheme at each paint.
    vec4 ColorScheme::*colour;
};

// Only 1 maps to 1; 0, 2 and -1 all give 0. The result indexes the scheme vector without a further
// check, so that vector must hold at least two schemes.
int scheme_index(int index) {
    return index == 1 ? 1 : 0;
}

// Sets the part of a button's look that no scheme changes. It has to run before
// apply_color_scheme, which gives OK a white hover border that this function would turn
// transparent again.
void style_button(GenericButton& b) {
    b.theme.set_theme_style("button_font_name", std::string(labels_font));
    b.theme.set_theme_style("button_font_weight", 0);
    b.theme.set_theme_style("button_font_size", 12.0f);
    b.theme.set_theme_style("button_border_color_hover", transparent);
    b.theme.set_theme_style("button_border_color_focus", transparent);
}

// The resting background is a parameter because it is the one colour here that differs between
// buttons. Border colours are left alone, so the caller sets them separately.
void colour_button(GenericButton& b, ColorScheme const& s, vec4 const& normal) {
    b.theme.set_theme_style("button_font_color", s.button_text);
    b.theme.set_theme_style("button_font_color_hover", s.button_text_hover);
    b.theme.set_theme_style("button_color_normal", normal);
    b.theme.set_theme_style("button_color_hover", s.button_back_hover);
}

} // namespace

// Members are initialised in declaration order, and shortcuts_list is declared before the other
// two lists, so they can take its color_scheme. The initialisers read the parameters schemes and
// working_settings because the members color_schemes and settings are declared later and not yet
// set.
PreferencesWindow::PreferencesWindow(PreferencesOpener opener,
                                     std::vector<ColorScheme> const* schemes,
                                     EffectsSettings* working_settings,
                                     std::vector<EffectEntry>* shortcuts,
                                     std::vector<EffectEntry>* favourites,
                                     std::vector<EffectEntry>* blacklist,
                                     std::vector<EffectInfo> const* effect_list)
    : shortcuts_list(
          this, shortcuts, false,
          &(*schemes)[static_cast<std::size_t>(scheme_index(working_settings->ui_color))]),
      favorites_list(this, favourites, true, shortcuts_list.color_scheme),
      blacklist_list(this, blacklist, true, shortcuts_list.color_scheme), color_schemes(schemes),
      settings(working_settings), popup(std::move(opener)), effects(effect_list) {
    // The drop-down could show no item for another value, and OK would keep it.
    settings->ui_color = scheme_index(settings->ui_color);
    if (popup.owner_window)
        create(*popup.owner_window, "Preferences", window_area, window_flags);
    else
        create("Preferences", window_area, window_flags);
    register_events();
    create_controls();
    native_window->center_window();
    // Uses the index already normalised above, and needs the buttons, boxes and lists that
    // create_controls has just made.
    apply_color_scheme(settings->ui_color, true);
}

PreferencesWindow::~PreferencesWindow() = default;

void PreferencesWindow::register_events() {
    using lxsdk::ui::bind_event;
    bind_event(this, event_type::key_down, &PreferencesWindow::on_key_down, this);
    bind_event(&root, event_type::draw, &PreferencesWindow::draw, this);
    bind_event(&root, event_type::mouse_down, &PreferencesWindow::on_mouse_down, this);
    bind_event(&root, event_type::mouse_up, &PreferencesWindow::on_mouse_up, this);
    bind_event(&root, event_type::mouse_move, &PreferencesWindow::on_mouse_move, this);
}

void PreferencesWindow::create_controls() {
    // Holds the button by reference, so one table row ties a member to its place and caption.
    struct button_row {
        GenericButton& button;
        ivec4 rect;
        char const* caption;
    };
    button_row const buttons[] = {
        {ok_button, {325, 31, 140, 20}, "OK"},
        {cancel_button, {325, 58, 140, 20}, "Cancel"},
        {reset_button, {325, 112, 140, 20}, "Reset Settings"},
    };
    // Also used below for "Choose" and "Clear", so all five push buttons share on_button, which
    // tells them apart by the event's sender.
    auto const make_button = [this](button_row const& b) {
        b.button.create(root, b.rect);
        b.button.set_text(b.caption);
        style_button(b.button);
        lxsdk::ui::bind_event(&b.button, event_type::action, &PreferencesWindow::on_button, this);
    };
    for (button_row const& b : buttons)
        make_button(b);

    ui_color_box.create(root, {128, 31, 140, 20});
    ui_color_box.add_item(0, "Dark");
    ui_color_box.add_item(1, "Light");
    // The box gets the address of the setting itself, so the settings object must stay at its
    // address while the window lives. The item ids 0 and 1 double as the indexes that
    // apply_color_scheme expects.
    ui_color_box.set_pointer(&settings->ui_color);
    lxsdk::ui::bind_event(&ui_color_box, event_type::value_changed,
                          &PreferencesWindow::on_color_changed, this);
    shortcut_box.create(root, {128, 58, 140, 20});
    // The ids count up from 0, so Ctrl+Space is 0 and Shift+Tab is 3. The setting holds this id,
    // so reordering the chords would change what an existing value means.
    int id = 0;
    for (char const* chord : {"Ctrl+Space", "Shift+Space", "Ctrl+Tab", "Shift+Tab"})
        shortcut_box.add_item(id++, chord);
    shortcut_box.set_pointer(&settings->shortcut);

    make_button({choose_button, {151, 112, 117, 20}, "Choose"});
    set_location_tooltip();
    make_button({clear_cache_button, {151, 139, 117, 20}, "Clear"});

    full_resolution_box.create(root, {254, 166, 20, 20});
    full_resolution_box.set_type(lxsdk::ui::check_box_type::box_text_left, 10);
    full_resolution_box.theme.set_theme_style("checkbox_border_color_normal", transparent);
    full_resolution_box.theme.set_theme_style("checkbox_border_color_hover", transparent);
    full_resolution_box.theme.set_theme_style("checkbox_border_color_focus", check_focus);
    full_resolution_box.theme.set_theme_style("checkbox_font_name", std::string(labels_font));
    full_resolution_box.theme.set_theme_style("checkbox_font_size", 14.0f);
    full_resolution_box.set_pointer(&settings->full_resolution);

    // The lists' options are set before create, so anything built during creation already sees
    // them.
    favorites_list.show_alias = true;
    favorites_list.show_override = true;
    shortcuts_list.show_number = true;
    shortcuts_list.show_alias = true;
    shortcuts_list.has_scroll_bar = false;
    shortcuts_list.create(root, {10, 288, 303, 270});
    favorites_list.create(root, {510, 62, 480, 496});
    blacklist_list.create(root, {324, 257, 166, 301});
}

// Runs at creation and after each change of save_location in this window. The old tooltip is
// removed first so that the new text replaces it, and the area is given in the button's own
// coordinates, starting at 0, 0.
void PreferencesWindow::set_location_tooltip() {
    remove_tooltip(&choose_button);
    set_tooltip(&choose_button, {0, 0, choose_button.rect.w, choose_button.rect.h}, "",
                settings->save_location);
}

// Keeps the address of an element of the scheme vector and hands it to the lists, so the vector
// must not be resized while the window is open. Without force, choosing the current scheme again
// does nothing.
void PreferencesWindow::apply_color_scheme(int index, bool force) {
    ColorScheme const* const s = &(*color_schemes)[static_cast<std::size_t>(scheme_index(index))];
    if (s == color_scheme && !force)
        return;
    color_scheme = s;
    // OK rests on the hover background, so its fill does not change under the cursor; the white
    // hover border set below is what shows the hover.
    colour_button(ok_button, *s, s->button_back_hover);
    ok_button.theme.set_theme_style("button_border_color_normal", s->ok_border);
    ok_button.theme.set_theme_style("button_border_color_hover", white);
    colour_button(cancel_button, *s, s->cancel_back);
    for (GenericButton* b : {&clear_cache_button, &reset_button, &choose_button})
        colour_button(*b, *s, s->button_back);
    full_resolution_box.theme.set_theme_style("checkbox_font_color", s->prefs_label);
    full_resolution_box.theme.set_theme_style("checkbox_image", s->checkbox_image);
    ui_color_box.set_color_scheme(*s);
    shortcut_box.set_color_scheme(*s);
    favorites_list.set_color_scheme(s);
    blacklist_list.set_color_scheme(s);
    shortcuts_list.set_color_scheme(s);
    root.update();
}

void PreferencesWindow::draw() {
    lxsdk::ui::drawer* const d = root.get_drawer();
    if (!d)
        return;
    ColorScheme const& s = *color_scheme;
    int const w = root.rect.w;
    int const h = root.rect.h;
    // Headings and column titles are placed relative to the lists, so moving a list in
    // create_controls moves them along. With the shortcuts list at y 288, its title strip covers
    // 257 to 288 and its heading starts at 229.
    int const sy = shortcuts_list.rect.y;
    int const fy = favorites_list.rect.y;
    d->set_brush_color(s.prefs_back);
    d->draw_rect({0, 0, w, h});
    d->set_pen_style(lxsdk::ui::pen_style::solid);
    d->set_pen_color(s.prefs_border, 1.0f);
    d->draw_rect_border({0, 0, w, h});
    d->set_pen_color(s.prefs_separator, 1.0f);
    d->draw_line({296, 24}, {296, 138});

    d->set_text_font(labels_font, 14.0f, lxsdk::ui::font_weight::normal,
                     lxsdk::ui::font_style::normal);
    d->set_text_format(lxsdk::ui::text_align::left, lxsdk::ui::text_valign::center);
    // Draws with whatever font and alignment were set last, so the 14-point font chosen above
    // serves every call until the version text switches to 9.
    auto const draw_labels = [&](std::initializer_list<drawn_label> labels) {
        for (drawn_label const& l : labels) {
            d->set_text_color(s.*l.colour);
            d->draw_text(l.rect, l.text);
        }
    };
    draw_labels({
        {"UI Color:", {34, 31, 90, 20}, &ColorScheme::prefs_label},
        {"Shortcut:", {34, 58, 90, 20}, &ColorScheme::prefs_label},
        {"Save Location:", {34, 112, 100, 20}, &ColorScheme::prefs_label},
        {"Thumbnail Cache:", {34, 139, 120, 20}, &ColorScheme::prefs_label},
        {"Full Resolution Screenshots:", {34, 166, 200, 20}, &ColorScheme::prefs_label},
        {"Shortcuts:", {15, sy - 59, 270, 30}, &ColorScheme::prefs_label},
    });

    d->set_brush_color(s.column_title_back);
    d->draw_rect({10, sy - 31, 303, 31});
    d->set_pen_color(s.prefs_separator, 1.0f);
    d->draw_line({211, sy - 31}, {211, sy});
    draw_labels({
        {"Name", {15, sy - 31, 100, 31}, &ColorScheme::row_text},
        {"Label", {218, sy - 31, 80, 31}, &ColorScheme::row_text},
        {"Favorites:", {515, fy - 59, 270, 30}, &ColorScheme::row_text},
        {"Blacklist:", {329, sy - 59, 270, 30}, &ColorScheme::row_text},
    });

    d->set_brush_color(s.column_title_back);
    // The columns are measured from the right edge: at a width of 1000 the strip is 480 wide, as
    // wide as the favourites list, and the separators fall at x 718 and 820.
    d->draw_rect({510, fy - 31, w - 10 - 510, 31});
    d->set_pen_color(s.prefs_separator, 1.0f);
    d->draw_line({w - 282, fy - 31}, {w - 282, fy});
    d->draw_line({w - 180, fy - 31}, {w - 180, fy});
    draw_labels({
        {"Name", {515, fy - 31, 100, 31}, &ColorScheme::row_text},
        {"Override", {w - 174, fy - 31, 80, 31}, &ColorScheme::row_text},
        {"Alias", {w - 276, fy - 31, 80, 31}, &ColorScheme::row_text},
    });

    d->set_pen_color(s.prefs_frame, 1.0f);
    d->draw_rect_border({10, 10, 480, 197});

    d->set_text_font(labels_font, 9.0f, lxsdk::ui::font_weight::normal,
                     lxsdk::ui::font_style::normal);
    d->set_text_format(lxsdk::ui::text_align::right, lxsdk::ui::text_valign::center);
    d->set_text_color(s.prefs_border);
    d->draw_text({w - 50, 10, 40, 10},
                 "v. " + std::to_string(version_major) + "." + std::to_string(version_minor));
}

// Escape ends the window just as "Cancel" does. Neither undoes anything: the working copies keep
// the edits, and only the modal result of 0 tells the caller that they were not accepted.
void PreferencesWindow::on_key_down(event_info const& info) {
    if (info.value == escape_key)
        end_modal(0);
}

// Starts a window drag when the press lands in the top title_bar_height pixels: y 29 starts one, y
// 30 does not. A maximized window stays where it is.
void PreferencesWindow::on_mouse_down() {
    if (native_window->maximized)
        return;
    _vec2<int> const at = lxsdk::ui::mouse::get_position(&root);
    drag_start_rect = native_window->get_rect();
    if (at.y >= title_bar_height)
        return;
    // Capture is what marks a drag as running: on_mouse_move does nothing unless root holds it,
    // and on_mouse_up ends the drag by releasing it.
    lxsdk::ui::mouse::capture_widget(root);
    drag_start_cursor = lxsdk::ui::mouse::get_position(nullptr);
}

// Computes the position from the start of the drag rather than from the previous move, so no error
// builds up. If the window began at x 200 and the cursor went from 350 to 380, the window goes to
// 230. The size stays that of the start.
void PreferencesWindow::on_mouse_move() {
    if (native_window->maximized || lxsdk::ui::mouse::get_captured_widget() != &root)
        return;
    _vec2<int> const c = lxsdk::ui::mouse::get_position(nullptr);
    native_window->set_rect({drag_start_rect.x + c.x - drag_start_cursor.x,
                             drag_start_rect.y + c.y - drag_start_cursor.y, drag_start_rect.w,
                             drag_start_rect.h});
}

void PreferencesWindow::on_mouse_up() {
    if (lxsdk::ui::widget* held = lxsdk::ui::mouse::get_captured_widget())
        lxsdk::ui::mouse::release_widget(*held);
}

void PreferencesWindow::on_button(event_info const& info) {
    if (info.sender == &ok_button)
        end_modal(1);
    else if (info.sender == &cancel_button)
        end_modal(0);
    else if (info.sender == &clear_cache_button)
        clear_cache();
    else if (info.sender == &choose_button)
        choose_folder();
    else if (info.sender == &reset_button)
        reset();
}

// The item's id is the scheme index. force is false, so picking the scheme already in use repaints
// nothing.
void PreferencesWindow::on_color_changed() {
    apply_color_scheme(ui_color_box.get_selected().id, false);
}

void PreferencesWindow::clear_cache() {
    {
        // The cache object lives in its own block, so it is destroyed before the gallery starts to
        // work below.
        lxsdk::utils::mapped_cache cache;
        cache.set_path(popup.cache_file);
        cache.clear();
    }
    if (!popup.gallery)
        return;
    // Thumbnails the gallery already holds are dropped as well, and it scans again at once only if
    // it is on screen.
    popup.gallery->clear_thumbnails();
    if (popup.gallery->native_window->is_shown())
        popup.gallery->rescan();
}

// Changes the setting only after the dialog has returned a folder; an exception or an empty path
// leaves both the setting and the tooltip as they were.
void PreferencesWindow::choose_folder() {
    file_path chosen;
    try {
        chosen = lxsdk::filesystem::file_browser::folder_select_dialog(
            this, "Select Folder", file_path(settings->save_location));
    } catch (...) {
        // The old folder stays; the user hears why through the plug-in's error box, and
        // the window stays open.
        lxsdk::ui::native_window::report_current_exception();
        return;
    }
    if (chosen.empty())
        return;
    settings->save_location = chosen.to_string();
    set_location_tooltip();
}

// Asks first, and changes nothing unless the popup returns 1. Afterwards it restores the settings,
// brings the controls in line and resets all three lists.
void PreferencesWindow::reset() {
    ivec4 const window_rect = native_window->get_rect();
    _vec2<int> const at = reset_button.calc_absolute_pos();
    // Places the question one pixel below the button: with the window at 100, 50 and the button at
    // 325, 112 and 20 high, it opens at 425, 183.
    _vec2<int> const below{window_rect.x + at.x, window_rect.y + at.y + reset_button.rect.h + 1};
    {
        EffectsMessagePopup question(this, below, color_scheme, "Reset Settings",
                                     "Are you sure you want to reset all settings?");
        if (question.show_modal() != 1)
            return;
    }
    // news_time is carried over the reset. The assignment after it overwrites the object in place,
    // so the addresses given to the boxes with set_pointer stay valid.
    std::int64_t const news_time = settings->news_time;
    *settings = EffectsSettings();
    settings->news_time = news_time;
    // The values changed behind the controls' backs, so each one is told its new value.
    ui_color_box.set_selected(settings->ui_color);
    shortcut_box.set_selected(settings->shortcut);
    full_resolution_box.set_selected(settings->full_resolution);
    set_location_tooltip();
    // The slots are blanked one by one rather than erased, because the shortcut list must keep its
    // nine entries; the other two lists may become empty.
    for (EffectEntry& slot : *shortcuts_list.entries)
        slot = EffectEntry{};
    shortcuts_list.rebuild();
    favorites_list.clear();
    blacklist_list.clear();
}

int PreferencesWindow::track_menu(lxsdk::ui::popup_menu& menu) {
    return menu.track(*native_window, lxsdk::ui::mouse::get_position(nullptr), true);
}

// The owner is compared by address, which separates favourites, blacklist and shortcuts although
// their rows have the same type. A sender that is neither kind of row, or no sender at all, gives
// false, as nothing was rebuilt.
bool PreferencesWindow::on_row_event(event_info const& info) {
    if (auto* const row = dynamic_cast<PreferencesEffectSlot*>(info.sender)) {
        if (row->owner == &shortcuts_list)
            return shortcut_event(row, info.type, info.value);
        if (row->owner == &blacklist_list)
            return blacklist_event(row, info.type, info.value);
        if (row->owner == &favorites_list)
            return favorite_event(row, info.type, info.value);
        return false;
    }
    if (auto* const row = dynamic_cast<PreferencesEffectNew*>(info.sender))
        return add_new_effect(row, info.type, info.value);
    return false;
}

// A left click acts at once, while the right-click menu and the row's small buttons are both
// turned into a menu id, so one switch carries out either. An event that sets no id leaves choice
// at 0 and changes nothing.
bool PreferencesWindow::favorite_event(PreferencesEffectSlot* row, event_type type,
                                       std::uint64_t value) {
    EffectEntry& entry = *row->entry;
    int choice = 0;
    if (type == event_type::mouse_up && value == 0) {
        bool const in_override =
            favorites_list.show_override &&
            lxsdk::ui::mouse::get_position(row).x > row->rect.w - override_cell;
        if (in_override)
            set_override(row);
        else
            row->edit_alias();
        return false;
    }
    if (type == event_type::mouse_up && value == 2) {
        if (!entry.effect)
            return false;
        lxsdk::ui::popup_menu menu;
        menu.add_item(title_item, -1, menu_caption(entry.effect->name));
        menu.enable_item(title_item, false);
        menu.add_separator(separator_item, -1);
        menu.add_item(remove_item, -1, "Remove Favorite");
        if (row->has_alias()) {
            menu.add_item(edit_alias_item, -1, "Edit Alias");
            menu.add_item(clear_alias_item, -1, "Clear Alias");
        } else {
            menu.add_item(add_alias_item, -1, "Add Alias");
        }
        if (entry.override_effect)
            menu.add_item(clear_override_item, -1, "Clear Override");
        choice = track_menu(menu);
    } else if (type == event_type::application) {
        // Button values and menu ids are numbered differently (clear alias is 2 as a button but 4
        // as a menu item), hence the translation.
        switch (value) {
        case remove_pressed:
            choice = remove_item;
            break;
        case clear_alias_pressed:
            choice = clear_alias_item;
            break;
        case clear_override_pressed:
            choice = clear_override_item;
            break;
        default:
            break;
        }
    }
    switch (choice) {
    case remove_item:
        // Destroys the row and the entry that the reference above is bound to, so neither may be
        // used after this call.
        favorites_list.remove_row(row);
        return true;
    case clear_alias_item:
        // An entry without an alias carries the effect's lower_name, the same value add_new_effect
        // stores, so clearing the alias means putting that back.
        if (entry.effect)
            entry.name = entry.effect->lower_name;
        row->update();
        return false;
    case add_alias_item:
    case edit_alias_item:
        row->edit_alias();
        return false;
    case clear_override_item:
        entry.override_effect = nullptr;
        row->update();
        return false;
    default:
        return false;
    }
}

// Lets the user pick an effect and stores it as the override of the entry the picker names. The
// entry is looked up again by index after the popup closes, and a result with only a label, no
// effect or an index past the end is dropped.
void PreferencesWindow::set_override(PreferencesEffectSlot* row) {
    PreferencesEditEffectPopup picker(this, "Set Override", "", "", effects, favorites_list.entries,
                                      blacklist_list.entries, row->index, color_scheme, true);
    if (picker.run() != 1)
        return;
    PreferencesEditEffectPopup::result_record const result = picker.get_result();
    if (result.label_only || !result.effect || result.index >= favorites_list.entries->size())
        return;
    (*favorites_list.entries)[result.index].override_effect = result.effect;
}

// Removal is the only action here, by the row's button or by its menu. A left click does nothing,
// and a row without an effect has no menu.
bool PreferencesWindow::blacklist_event(PreferencesEffectSlot* row, event_type type,
                                        std::uint64_t value) {
    if (type == event_type::application && value == remove_pressed) {
        blacklist_list.remove_row(row);
        return true;
    }
    if (type != event_type::mouse_up || value != 2 || !row->entry->effect)
        return false;
    lxsdk::ui::popup_menu menu;
    menu.add_item(title_item, -1, menu_caption(row->entry->effect->name));
    menu.enable_item(title_item, false);
    menu.add_separator(separator_item, -1);
    menu.add_item(remove_item, -1, "Remove");
    if (track_menu(menu) != remove_item)
        return false;
    blacklist_list.remove_row(row);
    return true;
}

// Left click edits the slot, right click opens a menu that depends on whether the slot is filled,
// and the row's remove button empties it. The return value is true only on the paths that rebuild
// the list.
bool PreferencesWindow::shortcut_event(PreferencesEffectSlot* row, event_type type,
                                       std::uint64_t value) {
    if (type == event_type::application) {
        if (value == remove_pressed)
            remove_shortcut(row);
        return value == remove_pressed;
    }
    if (type != event_type::mouse_up)
        return false;
    if (value == 0)
        return edit_shortcut(row);
    if (value != 2)
        return false;
    EffectEntry const& entry = *row->entry;
    lxsdk::ui::popup_menu menu;
    if (entry.effect) {
        menu.add_item(title_item, -1, menu_caption(entry.effect->name));
        menu.enable_item(title_item, false);
        menu.add_separator(separator_item, -1);
        menu.add_item(edit_slot_item, -1, "Edit Label");
    } else {
        menu.add_item(edit_slot_item, -1, "New Shortcut");
    }
    menu.add_item(clear_slot_item, -1, "Clear");
    switch (track_menu(menu)) {
    case edit_slot_item:
        return edit_shortcut(row);
    case clear_slot_item:
        remove_shortcut(row);
        return true;
    default:
        return false;
    }
}

// Opens the picker filled with the slot's present effect and label, and writes the result back.
// Cancelling, an empty label or an index outside the list changes nothing.
bool PreferencesWindow::edit_shortcut(PreferencesEffectSlot* row) {
    std::vector<EffectEntry>& slots = *shortcuts_list.entries;
    EffectEntry const& entry = *row->entry;
    // Copied before the popup runs. A name that is not an alias is passed as an empty label, so
    // the picker does not show it as one the user typed.
    std::string const label = row->has_alias() ? entry.name : std::string();
    std::string const name = entry.effect ? entry.effect->name : std::string();
    PreferencesEditEffectPopup picker(this, "Set Shortcut", name, label, effects,
                                      favorites_list.entries, blacklist_list.entries, row->index,
                                      color_scheme, false);
    if (picker.run() != 1)
        return false;
    PreferencesEditEffectPopup::result_record const result = picker.get_result();
    if (result.label.empty() || result.index >= slots.size())
        return false;
    std::size_t j = result.index;
    // A shortcut made in an empty slot goes to the first empty one instead: with slots 0 to 2
    // filled, a click on slot 6 fills slot 3. A filled slot is edited where it is.
    if (!slots[j].effect) {
        for (std::size_t k = 0; k < slots.size(); ++k) {
            if (!slots[k].effect) {
                j = k;
                break;
            }
        }
    }
    slots[j].name = result.label;
    // With only the label changed the rows are left standing, so the result is false and the
    // caller may go on using its row.
    if (result.label_only)
        return false;
    slots[j].effect = result.effect;
    shortcuts_list.rebuild();
    return true;
}

// Closes the gap and adds a blank entry at the end, so the count stays at nine. Removing slot 2
// moves slots 3 to 8 down to 2 to 7 and leaves slot 8 empty, which renumbers the shortcuts behind
// it. The rebuild destroys row.
void PreferencesWindow::remove_shortcut(PreferencesEffectSlot* row) {
    std::vector<EffectEntry>& slots = *shortcuts_list.entries;
    std::size_t const i = row->index;
    if (i >= slots.size())
        return;
    slots.erase(slots.begin() + static_cast<std::ptrdiff_t>(i));
    slots.push_back(EffectEntry{});
    shortcuts_list.rebuild();
}

// Serves favourites and blacklist alike, since both show a "New +" row; the row's owner decides
// which vector grows. The new entry starts with the effect's lower_name and no override.
bool PreferencesWindow::add_new_effect(PreferencesEffectNew* row, event_type type,
                                       std::uint64_t value) {
    if (type != event_type::mouse_up || value != 0)
        return false;
    PreferencesEditEffectPopup picker(this, "Add New Effect", "", "", effects,
                                      favorites_list.entries, blacklist_list.entries,
                                      PreferencesEditEffectPopup::no_row, color_scheme, false);
    if (picker.run() != 1)
        return false;
    PreferencesEditEffectPopup::result_record const result = picker.get_result();
    if (!result.effect)
        return false;
    // Taken from the row before the rebuild, after which row must not be read.
    PreferencesEffectsScrollPanel& list = *row->owner;
    list.entries->push_back({result.effect->lower_name, result.effect, nullptr});
    list.rebuild();
    return true;
}
