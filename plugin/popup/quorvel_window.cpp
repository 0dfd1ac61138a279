/*
 * Runs the effect popup: the host's requests come in through handle_request, show_popup gives the
 * window its size and buttons, and gaining focus moves it to the cursor. Each edit of the search
 * box runs search, which ranks the effects, fills the list with recycled rows and lets
 * update_layout fit the window to them. Enter, a click on a row, a digit or a shortcut button ends
 * in apply_effect, which fires an event and hides the popup. Rows, favourites and events refer to
 * effects by pointer into the one list held by `lists`, so rows are cleared before that list or
 * the user's lists are replaced. Work that needs the host is fired as an event whose handler
 * finishes before the next line runs.
 */
#include "plugin/popup/quorvel_window.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <utility>

#include "lxsdk/filesystem/file_info.h"
#include "lxsdk/filesystem/files.h"
#include "lxsdk/ui/drawer.h"
#include "lxsdk/ui/event_manager.h"
#include "lxsdk/ui/keyboard.h"
#include "lxsdk/ui/mouse.h"
#include "lxsdk/ui/popup_menu.h"
#include "lxsdk/ui/theme.h"
#include "lxsdk/utils/shell.h"
#include "plugin/data/effect_search.h"
#include "plugin/popup/host_request.h"
#include "plugin/preferences/preferences_window.h"

#ifndef QUORVEL_NEWS_HOST
// A bare host name: default_products_url puts the scheme before it and the path after it. A build
// may define its own.
#define QUORVEL_NEWS_HOST "www.lumivex.com"
#endif

using lxsdk::math::ivec4;
using lxsdk::math::vec4;
using lxsdk::ui::event_info;
using lxsdk::ui::event_type;

namespace {

constexpr std::uint16_t popup_flags = lxsdk::ui::window_flags::borderless |
                                      lxsdk::ui::window_flags::popup |
                                      lxsdk::ui::window_flags::caption;
constexpr vec4 transparent{0, 0, 0, 0};

// The header line is drawn at y 44 and the list starts right below it at 45, so changing one of
// the two means changing the other.
constexpr int header_line_y = 44;
constexpr int button_size = 28;
constexpr int news_size = 18;
constexpr int search_left = 51;
constexpr int search_top = 8;
// What the search box leaves of the width for the icon and the header buttons.
constexpr int search_width_taken = 281;
constexpr int search_height = 30;
constexpr int list_top = 45;
// At the full width of 397 the list covers x 1 to 377 and the bar starts at 379, which leaves one
// free pixel between them and two to the right of the bar.
constexpr int scroll_width = 16;
constexpr int header_row_height = 20;
constexpr int effect_row_height = 30;
// The list is w - 20 wide beside the scroll bar and w - 2 without it.
constexpr int list_width_beside_bar = 20;
constexpr int list_width_alone = 2;
// The bar starts on the header line and ends at 44 + 36 = 80. That matches the header height with
// the bar in show_popup, 45 + 35.
constexpr int shortcuts_bar_top = 44;
constexpr int shortcuts_bar_height = 36;

// The flash falls from 1.1 by 0.1 per tick, so it lasts eleven ticks, about 1.1 seconds.
constexpr std::uint32_t flash_period_ms = 100;
constexpr std::uint32_t news_period_ms = 1000;
constexpr float flash_start = 1.1f;
constexpr float flash_step = 0.1f;

// Mouse events carry the button in the same `value` field in which key events carry the key code,
// so a handler bound to both has to look at the event type first.
constexpr std::uint64_t right_button = 2;
constexpr std::uint64_t left_button = 0;
constexpr std::uint64_t enter_key = 13;
constexpr std::uint64_t shift_key = 16;
constexpr std::uint64_t up_key = 38;
constexpr std::uint64_t down_key = 40;
constexpr std::uint64_t f5_key = 116;

// The ids only have to differ from each other and from the -1 that show_export_menu starts with.
constexpr int menu_copy = 3;
constexpr int menu_save = 5;

std::uint64_t value_of(HostRequest request) {
    return static_cast<std::uint64_t>(request);
}

} // namespace

// The count goes down when the scope ends, on an early return or an exception too, so modal_open
// cannot stay true after a dialog has closed. A counter instead of a flag lets one scope open
// inside another.
class QuorvelWindow::modal_scope {
public:
    explicit modal_scope(QuorvelWindow& popup) : count(popup.modal_windows) { ++count; }
    ~modal_scope() { --count; }
    // A copy would count down a second time without having counted up.
    modal_scope(modal_scope const&) = delete;
    modal_scope& operator=(modal_scope const&) = delete;

private:
    int& count;
};

std::string QuorvelWindow::default_products_url() {
    return std::string("https://") + QUORVEL_NEWS_HOST + "/products/recent/";
}

// The defaults of `places` are worked out here, at each call, by its member initialisers.
QuorvelWindow::QuorvelWindow(lxsdk::ui::window* parent, EffectsSettings* record)
    : QuorvelWindow(parent, record, places{}) {}

// Members are initialised in the order of their declaration, so `where` is ready when `lists` and
// `news` read it. In the body the window comes before the widgets created in its root, and the
// schemes before apply_color_scheme, whose schemes.at would throw on an empty vector.
QuorvelWindow::QuorvelWindow(lxsdk::ui::window* parent, EffectsSettings* record,
                             places popup_places)
    : where(std::move(popup_places)), lists(where.data_folder, [this] { hide(); }),
      settings(record), news(where.news_url) {
    if (parent)
        create(*parent, "Quorvel", window_rect, popup_flags);
    else
        create("Quorvel", window_rect, popup_flags);
    create_widgets();
    register_events();
    build_color_schemes();
    apply_color_scheme(settings->ui_color, true);
    // Polls for the answer of the news check, which runs beside the popup; on_timer removes the
    // timer once there is one.
    root.add_timer(news_timer, news_period_ms, false);
    // Only the settings: the list files have not been read, and writing them now would
    // replace whatever the user keeps there.
    if (!lxsdk::filesystem::file_info(where.data_folder.append("effects_settings")).exists)
        save_settings();
    // Last, once nothing of the construction can fail any more.
    news.start(settings->news_time);
}

// The news check is joined first, so it ends while every member still exists. clear_rows then
// empties the list while flow_panel is alive, which leaves each row among the spares, where the
// loop destroys it.
QuorvelWindow::~QuorvelWindow() {
    news.join();
    clear_rows();
    // The last made first, as the spares keep them: each leaves the end of the window's list.
    for (auto& row : spare_rows)
        row.reset();
}

// The header buttons get only their size here. Their places depend on whether a layer is selected,
// so show_popup sets them each time the popup opens.
void QuorvelWindow::create_widgets() {
    int const w = window_rect.w;
    // Ties a button to its tooltip; a null tooltip, as for the logo, means that none is set.
    struct header_button {
        lxsdk::ui::GenericButton& button;
        char const* tooltip;
    };
    header_button const buttons[] = {
        {screenshot_button, "Take a screenshot (Shift + F5)"},
        {gallery_button, "Open Gallery"},
        {export_button, "Export"},
        {settings_button, "Settings"},
        {logo_button, nullptr},
    };
    for (auto const& b : buttons) {
        b.button.theme.set_theme_style("button_color_normal", transparent);
        b.button.theme.set_theme_style("button_color_hover", transparent);
        b.button.create(root, {0, 0, button_size, button_size});
        if (b.tooltip)
            set_tooltip(&b.button, {0, 0, button_size, button_size}, "", b.tooltip);
    }
    news_button.theme.set_theme_style("button_color_normal", transparent);
    news_button.theme.set_theme_style("button_color_hover", transparent);
    news_button.create(root, {0, 0, news_size, news_size});
    // The badge stays hidden until on_timer sees a news count of at least 1.
    news_button.show(false);

    search_box.theme.set_theme_style("input_font_name", std::string("Arial"));
    search_box.theme.set_theme_style("input_font_size", 20.0f);
    search_box.create(root, {search_left, search_top, w - search_width_taken, search_height});
    list_panel.create(root, {1, list_top, w - list_width_beside_bar, 22});
    // list_panel is the visible part and flow_panel the content inside it, which may be taller;
    // the scroll bar moves flow_panel.
    flow_panel.create(list_panel, {0, 0, list_panel.rect.w, header_row_height});
    scroll_bar.create(root, {w - 18, list_top + 1, scroll_width, 20});
    scroll_bar.set_scroll_panel(&flow_panel);
    shortcuts_bar.create(root, {0, shortcuts_bar_top, w, shortcuts_bar_height});
}

void QuorvelWindow::register_events() {
    using lxsdk::ui::bind_event;
    // show_popup leaves the window at 0, 0; gaining focus is what brings it to the cursor.
    bind_event(this, event_type::focus_in, &QuorvelWindow::place_at_cursor, this);
    bind_event(this, event_type::focus_out, &QuorvelWindow::hide, this);
    bind_event(this, event_type::key_char, &QuorvelWindow::on_key_char, this);
    bind_event(this, event_type::key_down, &QuorvelWindow::on_key_down, this);
    bind_event(&root, event_type::draw, &QuorvelWindow::draw, this);
    bind_event(&root, event_type::timer, &QuorvelWindow::on_timer, this);
    bind_event(&screenshot_button, event_type::action, &QuorvelWindow::take_screenshot, this);
    for (lxsdk::ui::GenericButton* b :
         {&gallery_button, &settings_button, &logo_button, &news_button})
        bind_event(b, event_type::action, &QuorvelWindow::on_button, this);
    // Bound to the press, unlike the other buttons, which react to their action event.
    bind_event(&export_button, event_type::mouse_down, &QuorvelWindow::show_export_menu, this);
    bind_event(&search_box, event_type::value_changed, &QuorvelWindow::search, this);
    bind_event(&search_box, event_type::action, &QuorvelWindow::on_input_action, this);
    bind_event(&search_box, event_type::cancel, &QuorvelWindow::hide, this);
    // The keyboard focus stays in the text field while the user walks through the results, so the
    // arrow keys are picked up from the field and not from the rows.
    bind_event(&search_box.inside, event_type::key_down, &QuorvelWindow::on_list_key, this);
}

void QuorvelWindow::hide() {
    show(false);
}

// No search runs here: the list stays empty until the next one.
void QuorvelWindow::set_effects(std::vector<EffectInfo> list) {
    clear_rows();
    lists.set_effects(std::move(list));
}

// Turns the shown rows into spares in reverse order: rows A, B, C are stored as C, B, A, and
// take_row, taking from the back, hands out A first again. selected_slot is cleared first because
// it points at one of these rows without owning it.
void QuorvelWindow::clear_rows() {
    selected_slot = nullptr;
    flow_panel.remove_children();
    // From the back: the first row ends up last among the spares, to be taken first.
    while (!rows.empty()) {
        std::unique_ptr<EffectSlot> row = std::move(rows.back());
        rows.pop_back();
        forget_widget(row.get());
        // Calls the row's own reset and keeps the widget; with a dot instead of the arrow it would
        // destroy the row.
        row->reset();
        spare_rows.push_back(std::move(row));
    }
    effects_header.reset();
    presets_header.reset();
}

// The reference stays valid while `rows` grows, because the vector moves the pointers and not the
// rows themselves. It refers to a row in use until the next clear_rows.
EffectSlot& QuorvelWindow::take_row() {
    if (spare_rows.empty())
        spare_rows.push_back(make_row());
    rows.push_back(std::move(spare_rows.back()));
    spare_rows.pop_back();
    return *rows.back();
}

// The width of 100 is provisional, as the layout stretches the row later. The event handlers
// capture the popup and not an effect, so a row can show another effect in each search without
// being registered again.
std::unique_ptr<EffectSlot> QuorvelWindow::make_row() {
    auto row = std::make_unique<EffectSlot>(this, true);
    // Later schemes reach the row through apply_color_scheme, in the list or among the spares.
    if (current_scheme) {
        row->set_colors(current_scheme->row_text, current_scheme->row_text_2);
        row->set_background(current_scheme->row_back);
    }
    // Made in the list, which gives it its window, and taken out again: the search puts its
    // rows into the list together.
    row->create(flow_panel, {0, 0, 100, effect_row_height});
    flow_panel.remove_child(row.get());
    // Registered in the row's name: the records go with the row, which lives until the
    // popup goes, whatever searches show it meanwhile.
    auto& events = lxsdk::ui::event_manager::instance();
    auto const on_input = [this](event_info const& info) { on_row_input(info); };
    events.add_event(row.get(), row.get(), event_type::key_down, on_input);
    events.add_event(row.get(), row.get(), event_type::mouse_down, on_input);
    return row;
}

// The popup's own dialogs are counted by modal_scope, while a row's context menu is known by the
// flag on that row, so both have to be asked.
bool QuorvelWindow::modal_open() const {
    return modal_windows > 0 ||
           std::any_of(rows.begin(), rows.end(), [](auto const& row) { return row->menu_open; });
}

// The selection flags are stored before a request can be refused, so they follow the host even
// while a dialog is open.
void QuorvelWindow::handle_request(int& result, char const*, lxsdk::utils::string_view comp_name,
                                   lxsdk::utils::string_view layer_name, PopupRequest code) {
    comp_present = !comp_name.empty();
    layer_selected = !layer_name.empty();
    result = -1;
    // Relies on the codes 1 to 6 being one unbroken range. `show` (0) and `news_count` (7) lie
    // outside it and are carried out even under a dialog; a new code falls on one side or the
    // other by its number alone.
    bool const acts_under_dialog =
        code >= PopupRequest::take_screenshot && code <= PopupRequest::save_settings;
    // A dialog of the popup works on the lists and the selection; nothing may replace them
    // under it.
    if (acts_under_dialog && modal_open())
        return;
    switch (code) {
    case PopupRequest::show:
        show_popup();
        break;
    case PopupRequest::take_screenshot:
        take_screenshot();
        break;
    case PopupRequest::export_menu:
        show_export_menu();
        break;
    case PopupRequest::open_gallery:
        open_gallery();
        break;
    case PopupRequest::open_preferences:
        open_preferences();
        break;
    case PopupRequest::open_products_page:
        open_products_page();
        break;
    case PopupRequest::save_settings:
        save_settings();
        break;
    case PopupRequest::news_count:
        // Still -1 while the check has not answered, the same value the other codes give.
        result = news_count;
        break;
    }
}

// With a layer the window opens at 397 by 45, or by 80 with the shortcuts bar, and update_layout
// makes it taller when there are results. Without one it is a fixed 218 by 68 that holds the
// buttons and a line of text.
void QuorvelWindow::show_popup() {
    lxsdk::ui::widget* const layer_widgets[] = {&search_box, &list_panel, &flow_panel, &scroll_bar};
    if (layer_selected) {
        current_size = full_size;
        window_rect = {0, 0, full_size.x, list_top};
    } else {
        current_size = small_size;
        window_rect = {0, 0, small_size.x, small_size.y};
    }
    for (lxsdk::ui::widget* w : layer_widgets)
        w->show(layer_selected);

    shortcuts_bar.show(false);
    header_rect = {0, 0, current_size.x, list_top};
    if (layer_selected && lists.any_shortcut_set()) {
        shortcuts_bar.show(true);
        shortcuts_bar.rebuild(lists.shortcuts(), current_scheme);
        // header_rect.h keeps counting the bar even when a search hides it later; update_layout
        // takes the 35 off again.
        header_rect.h += bar_height;
        window_rect.h = header_rect.h;
    }

    int const w = current_size.x;
    // Measured from the right edge, 43 apart, so the same offsets serve both widths: the first
    // button is at x 188 of 397 or at x 9 of 218. The news badge overlaps the upper right corner
    // of the logo.
    screenshot_button.set_rect({w - 209, 8, button_size, button_size});
    gallery_button.set_rect({w - 166, 8, button_size, button_size});
    export_button.set_rect({w - 123, 8, button_size, button_size});
    settings_button.set_rect({w - 80, 8, button_size, button_size});
    logo_button.set_rect({w - 37, 8, button_size, button_size});
    news_button.set_rect({w - 19, 1, news_size, news_size});

    set_rect(window_rect);
    // A screenshot or an export needs a picture, which either a selected layer or an open
    // composition provides.
    bool const has_frame = layer_selected || comp_present;
    screenshot_button.enable(has_frame);
    export_button.enable(has_frame);
    show(true);
}

// Centres the popup over the cursor with its lower edge on it: for a cursor at 800, 600 and a
// window of 397 by 80 the corner is at 602, 520. fit_to_monitor comes last because that place may
// lie partly off the screen.
void QuorvelWindow::place_at_cursor() {
    if (layer_selected) {
        set_focus(&search_box, lxsdk::ui::focus_cause::program);
        search_box.inside.set_text("");
        scroll_bar.set_value(0, true);
    }
    ivec4 const r = native_window->get_rect();
    lxsdk::math::_vec2<int> const cursor = lxsdk::ui::mouse::get_position(nullptr);
    set_rect({cursor.x - r.w / 2, cursor.y - r.h, r.w, r.h});
    native_window->fit_to_monitor();
}

// Creating the header puts it at the end of flow_panel at once, so it has to be made before the
// rows of its section are added. Until a scheme is applied it keeps its own colours.
void QuorvelWindow::make_header(std::unique_ptr<HeaderSlot>& header, char const* title,
                                vec4 const& bullet) {
    header = std::make_unique<HeaderSlot>(title, bullet);
    if (current_scheme) {
        header->set_text_color(current_scheme->section_text);
        header->set_background(current_scheme->section_back);
    }
    header->create(flow_panel, {0, 0, 100, header_row_height});
}

// Builds the list anew from the text: old rows go to the spares, the hits are ranked, and each
// section gets its header at its first hit and its rows in one go. The first row is selected, so
// Enter applies the best hit without an arrow key.
void QuorvelWindow::search() {
    std::string const query = lower_case_ascii(search_box.get_text());
    // The shortcuts bar gives way to the results as soon as something is typed.
    shortcuts_bar.show(query.empty() && lists.any_shortcut_set() && layer_selected);

    clear_rows();
    std::vector<std::string> const labels = lists.shortcut_labels();

    EffectSearch const found =
        EffectSearch::rank(query, lists.index(), lists.favourites(), lists.blacklist());
    vec4 const effects_bullet = current_scheme ? current_scheme->effects_bullet : transparent;
    vec4 const presets_bullet = current_scheme ? current_scheme->presets_bullet : transparent;

    rows.reserve(lists.effects().size());
    // The rows of a section go into the list together, under their header.
    std::vector<lxsdk::ui::widget*> section;
    section.reserve(std::max(found.effect_hits.size(), found.preset_hits.size()));
    auto const add_row = [&](EffectInfo const* item, bool favourite) {
        EffectSlot& row = take_row();
        row.effect = item;
        row.favourite = favourite;
        row.shortcut_labels = labels;
        section.push_back(&row);
    };
    auto const end_section = [&] {
        flow_panel.add_children(section);
        section.clear();
    };
    for (std::size_t i = 0; i < found.effect_hits.size(); ++i) {
        // A section without hits gets no header, since the header is made inside the loop.
        if (!effects_header)
            make_header(effects_header, "Effects", effects_bullet);
        add_row(found.effect_hits[i], found.is_favourite_effect(i));
    }
    end_section();
    for (std::size_t i = 0; i < found.preset_hits.size(); ++i) {
        if (!presets_header)
            make_header(presets_header, "Presets", presets_bullet);
        add_row(found.preset_hits[i], found.is_favourite_preset(i));
    }
    end_section();
    if (!rows.empty()) {
        rows.front()->set_selected(true);
        selected_slot = rows.front().get();
    }
    // Uses the place of the effects header, so clear_rows removes this line like any other header.
    // An empty query without rows shows nothing.
    if (rows.empty() && !query.empty())
        make_header(effects_header, "No Matches", transparent);

    // The rows are placed once, at the width the list ends with: a list taller than it may
    // grow gets the scroll bar below. Placed at the width of the search before, each of
    // them would be moved twice. A new width lays the list out by itself, its rows
    // stretching across it.
    bool const scrolls = flow_panel.content_length() > max_list_height;
    // Remembered to see whether set_list_width has changed the width and so laid out the rows
    // already; if not, update_layout is called here.
    int const width = flow_panel.rect.w;
    if (scrolls != scroll_bar.shown)
        set_list_width(scrolls);
    if (flow_panel.rect.w == width)
        flow_panel.update_layout();
    search_box.update();
    update_layout();
    root.update();
    scroll_bar.set_value(0, true);
}

// Example without a shortcuts bar: a header and three rows make 20 + 3 * 30 = 110, so the list is
// 110 high, the scroll bar 108 and the window 45 + 110 + 1 = 156. A taller list stops at
// max_list_height, and an empty one adds nothing, not even the extra pixel.
void QuorvelWindow::update_layout() {
    int const h = std::min(max_list_height, flow_panel.rect.h);
    ivec4 const bar = scroll_bar.rect;
    scroll_bar.set_rect({bar.x, bar.y, bar.w, std::max(0, h - 2)});
    ivec4 const list = list_panel.rect;
    list_panel.set_rect({list.x, list.y, list.w, h});

    int height = header_rect.h + h + (h > 0 ? 1 : 0);
    if (!shortcuts_bar.shown && lists.any_shortcut_set())
        height -= bar_height;
    ivec4 const r = native_window->get_rect();
    set_rect({r.x, r.y, r.w, height});

    // max_position is read after the new heights are set. When search has foreseen the scroll bar,
    // set_list_width below sets the width the list already has; otherwise the list is corrected
    // here.
    scroll_bar.update_bar();
    if (scroll_bar.max_position > 0 && !scroll_bar.shown) {
        scroll_bar.show(true);
        set_list_width(true);
    } else if (scroll_bar.max_position <= 0 && scroll_bar.shown) {
        scroll_bar.show(false);
        set_list_width(false);
    }
    native_window->fit_to_monitor();
}

void QuorvelWindow::set_list_width(bool beside_bar) {
    ivec4 const list = list_panel.rect;
    int const taken = beside_bar ? list_width_beside_bar : list_width_alone;
    list_panel.set_rect({list.x, list.y, current_size.x - taken, list.h});
}

// Favourites are compared by address and not by name, so `chosen` must be an element of the
// popup's effect list; a copy would miss its override. The first favourite with an override wins.
void QuorvelWindow::apply_effect(EffectInfo const& chosen) {
    EffectInfo const* effect = &chosen;
    for (EffectEntry const& favourite : lists.favourites()) {
        if (favourite.effect == &chosen && favourite.override_effect) {
            effect = favourite.override_effect;
            break;
        }
    }
    // The event carries the address of the effect and no copy, so it is good only while the effect
    // list stays unchanged.
    lxsdk::ui::event_manager::instance().fire_event(this, event_type::action,
                                                    reinterpret_cast<std::uintptr_t>(effect));
    hide();
}

// With no row selected, Enter just closes the popup.
void QuorvelWindow::on_input_action() {
    if (selected_slot && selected_slot->effect)
        apply_effect(*selected_slot->effect);
    hide();
}

// Applies on Enter or on a press of any button but the right one; other keys do nothing here. The
// cast gives null for a sender that is not a row.
void QuorvelWindow::on_row_input(event_info const& info) {
    if (info.type == event_type::key_down && info.value != enter_key)
        return;
    if (info.type == event_type::mouse_down && info.value == right_button)
        return;
    auto const* const row = dynamic_cast<EffectSlot const*>(info.sender);
    if (row && row->effect)
        apply_effect(*row->effect);
}

void QuorvelWindow::on_key_char(event_info const& info) {
    if (info.value >= '1' && info.value <= '9') {
        // '1' stands for the first shortcut, so '3' gives index 2. A number past the end or an
        // empty slot applies nothing.
        auto const slot = static_cast<std::size_t>(info.value - '1');
        auto const& slots = lists.shortcuts();
        if (slot < slots.size() && slots[slot].effect)
            apply_effect(*slots[slot].effect);
    }
    if (!layer_selected)
        hide();
}

void QuorvelWindow::on_key_down(event_info const& info) {
    if (info.value == f5_key) {
        if (lxsdk::ui::keyboard::is_key_down(lxsdk::ui::keyboard::key::left_shift))
            take_screenshot();
        else
            open_gallery();
        return;
    }
    // Shift arrives as a key press of its own before F5. If it hid the popup as other keys do,
    // Shift + F5 would close it before the screenshot.
    if (!layer_selected && info.value != shift_key)
        hide();
}

// Needs an index below rows.size(), and leaves the mark on the row selected before; the caller
// takes that off.
void QuorvelWindow::select_row(std::size_t index) {
    EffectSlot* const row = rows[index].get();
    selected_slot = row;
    row->set_selected(true);
}

// Moves the selection and wraps at both ends: with five rows, down from index 4 gives 0 and up
// from 0 gives 4. Any other key selects the same row again. Without a selection, whatever key
// comes picks the first row.
void QuorvelWindow::on_list_key(event_info const& info) {
    if (rows.empty())
        return;
    auto const current = std::find_if(rows.begin(), rows.end(),
                                      [this](auto const& r) { return r.get() == selected_slot; });
    if (!selected_slot || current == rows.end()) {
        select_row(0);
        scroll_bar.set_value(0, true);
        return;
    }
    selected_slot->set_selected(false);
    auto index = static_cast<std::size_t>(current - rows.begin());
    if (info.value == down_key)
        index = index + 1 == rows.size() ? 0 : index + 1;
    else if (info.value == up_key)
        index = index == 0 ? rows.size() - 1 : index - 1;
    select_row(index);

    EffectSlot const& row = *rows[index];
    int const row_height = row.rect.h;
    // The rows have equal heights, so a row's top follows from its index plus the headers above
    // it. A preset has both headers above it when effects were found too: index 5 gives 5 * 30 +
    // 20 + 20 = 190.
    int y = static_cast<int>(index) * row_height;
    if (effects_header)
        y += effects_header->rect.h;
    if (presets_header && row.effect && row.effect->is_preset)
        y += presets_header->rect.h;
    int const position = scroll_bar.position;
    // Scrolls no further than needed: a row above the view goes to its top, one below to its
    // bottom. With one header, index 7 starts at 230 and ends at 260, so a view of 231 at position
    // 0 moves to 29.
    if (y < position)
        scroll_bar.set_value(y, true);
    else if (y + row_height > position + list_panel.rect.h)
        scroll_bar.set_value(y + row_height - list_panel.rect.h, true);
}

void QuorvelWindow::on_shortcut_button(event_info const& info) {
    if (info.value != left_button)
        return;
    auto const* const button = dynamic_cast<EffectsShorcutButton const*>(info.sender);
    // Button numbers start at 1. A smaller one is turned away before the subtraction, which would
    // make it a huge unsigned index.
    if (!button || button->number < 1)
        return;
    auto const index = static_cast<std::size_t>(button->number - 1);
    auto const& slots = lists.shortcuts();
    if (index < slots.size() && slots[index].effect)
        apply_effect(*slots[index].effect);
}

void QuorvelWindow::on_button(event_info const& info) {
    if (info.sender == &gallery_button)
        open_gallery();
    else if (info.sender == &settings_button)
        open_preferences();
    else if (info.sender == &logo_button || info.sender == &news_button)
        open_products_page();
}

// Both timers arrive here and are told apart by their id. For the news, -1 means no answer yet and
// keeps the timer running; any other count ends the polling, and one of at least 1 shows the
// badge.
void QuorvelWindow::on_timer(event_info const& info) {
    if (info.value == news_timer) {
        news_count = news.get_result();
        if (news_count == -1)
            return;
        root.remove_timer(news_timer);
        if (news_count >= 1 && !news_button.shown)
            news_button.show(true);
    } else if (info.value == flash_timer) {
        flash -= flash_step;
        // Below half a step is the end: repeated float steps from 1.1 miss 0 by a hair.
        if (flash < flash_step / 2) {
            flash = 0;
            root.remove_timer(flash_timer);
        }
        root.update();
    }
}

void QuorvelWindow::take_screenshot() {
    // Cleared before the fire because the handler sets it during the fire; otherwise an earlier
    // success would count for this capture.
    frame_delivered = false;
    lxsdk::ui::event_manager::instance().fire_event(this, event_type::application,
                                                    value_of(HostRequest::capture_frame));
    if (gallery_shown())
        gallery->rescan();
    if (!frame_delivered)
        return;
    root.add_timer(flash_timer, flash_period_ms, false);
    flash = flash_start;
    root.update();
}

// A request from the host can open this menu while the popup is hidden. The export button then has
// no place on the screen, so the menu opens at the cursor.
void QuorvelWindow::show_export_menu() {
    if (!layer_selected && !comp_present)
        return;
    modal_scope const open(*this);
    lxsdk::ui::popup_menu menu;
    menu.add_item(menu_copy, -1, "Copy to Clipboard");
    menu.add_item(menu_save, -1, "Save to PNG");
    int chosen = -1;
    if (native_window->is_shown()) {
        lxsdk::math::_vec2<int> const at = export_button.calc_absolute_pos();
        chosen = menu.track(*native_window, {at.x, at.y + button_size}, false);
    } else {
        chosen = menu.track(*native_window, lxsdk::ui::mouse::get_position(nullptr), true);
    }
    if (chosen != menu_copy && chosen != menu_save)
        return;
    // The save dialog runs inside this fire, so the scope still counts it.
    lxsdk::ui::event_manager::instance().fire_event(
        this, event_type::application,
        value_of(chosen == menu_copy ? HostRequest::copy_frame : HostRequest::save_png));
    end_modal(0);
}

// The scheme is passed at each opening, since apply_color_scheme hands a change only to a gallery
// that is shown.
void QuorvelWindow::open_gallery() {
    if (!gallery)
        gallery = std::make_unique<GalleryPopupWindow>(this, current_scheme, settings,
                                                       where.data_folder.append("effects_cache"));
    gallery->show_gallery(current_scheme);
}

bool QuorvelWindow::gallery_shown() const {
    return gallery && gallery->native_window->is_shown();
}

void QuorvelWindow::open_preferences() {
    // Comes before the copies are taken: a rescan may replace the effect list, and entries copied
    // earlier would point into the old one.
    lxsdk::ui::event_manager::instance().fire_event(this, event_type::application,
                                                    value_of(HostRequest::rescan_effects));
    std::vector<EffectEntry> favourite_copy = favourites();
    std::vector<EffectEntry> blacklist_copy = blacklist();
    std::vector<EffectEntry> shortcut_copy = shortcuts();
    EffectsSettings settings_copy = *settings;
    PreferencesOpener const opener{owner, where.data_folder.append("effects_cache"), gallery.get()};
    int result = 0;
    {
        modal_scope const open(*this);
        PreferencesWindow preferences(opener, &schemes, &settings_copy, &shortcut_copy,
                                      &favourite_copy, &blacklist_copy, &effects());
        result = preferences.show_modal();
    }
    // The dialog has worked on copies alone, so leaving here drops every change.
    if (result != 1)
        return;
    // The rows of the last search may point into the old lists.
    clear_rows();
    lists.take_lists(std::move(favourite_copy), std::move(blacklist_copy),
                     std::move(shortcut_copy));
    // A changed scheme reaches a shown gallery through apply_color_scheme.
    bool const refresh_gallery = gallery_shown() &&
                                 settings_copy.save_location != settings->save_location &&
                                 settings_copy.ui_color == settings->ui_color;
    *settings = settings_copy;
    apply_color_scheme(settings->ui_color, false);
    save_settings();
    if (refresh_gallery)
        gallery->show_gallery(current_scheme);
}

void QuorvelWindow::open_products_page() {
    lxsdk::utils::shell_open(where.products_url);
    if (news_button.shown)
        news_button.show(false);
    // The time of this visit, in seconds since the epoch. The constructor hands the stored value
    // to the news check, so it is saved at once.
    settings->news_time = std::chrono::duration_cast<std::chrono::seconds>(
                              std::chrono::system_clock::now().time_since_epoch())
                              .count();
    save_settings();
}

// Each step stands to the left of its &&, so it runs even after an earlier one has failed: if the
// settings cannot be written, the folder and the list files are still tried, and the result is
// false.
bool QuorvelWindow::save_settings() {
    bool saved = settings->save(where.data_folder.append("effects_settings"));
    saved = make_dir(lxsdk::filesystem::file_path(settings->save_location)) && saved;
    return lists.save_lists() && saved;
}

// A new favourite or blacklist entry changes the ranking, so the search runs again with the same
// text.
void QuorvelWindow::add_entry(EffectInfo const& effect, bool to_blacklist) {
    lists.add_entry(effect, to_blacklist);
    // Destroys every row, the one whose menu asked for this among them.
    search();
}

// Nothing is rebuilt here: show_popup reads the shortcuts afresh for the bar, and search does so
// for the labels on the rows.
void QuorvelWindow::create_shortcut(EffectInfo const& effect) {
    lists.create_shortcut(effect);
}

void QuorvelWindow::replace_shortcut(EffectInfo const& effect, unsigned index) {
    lists.replace_shortcut(effect, index);
}

// The swap replaces the storage current_scheme points into, so apply_color_scheme has to follow
// before anything is drawn, as in the constructor. The new schemes are filled first, so an
// exception there leaves the old ones in place.
void QuorvelWindow::build_color_schemes() {
    std::vector<ColorScheme> built(2);
    built[0].fill(0);
    built[1].fill(1);
    schemes.swap(built);
}

void QuorvelWindow::apply_color_scheme(int index, bool force) {
    if (index != 0 && index != 1)
        index = 0;
    ColorScheme const& s = schemes.at(static_cast<std::size_t>(index));
    // Choosing the scheme in use again costs nothing unless `force` is set.
    if (current_scheme == &s && !force)
        return;
    current_scheme = &s;

    // Replaces the whole map, so an entry that is not listed here is gone afterwards.
    lxsdk::ui::theme::plugin_map = {
        {"tooltip_back_color", {{}, s.tooltip_back}},
        {"tooltip_border_color", {{}, s.header_line}},
        {"tooltip_font_color", {{}, s.tooltip_text}},
        {"tooltip_border_color_1", {{}, transparent}},
        {"button_border_color_hover", {{}, transparent}},
        {"button_border_color_focus", {{}, transparent}},
    };
    root.set_background(s.header_back);

    screenshot_button.theme.set_theme_style("button_back_image", s.screenshot_image);
    export_button.theme.set_theme_style("button_back_image", s.export_image);
    gallery_button.theme.set_theme_style("button_back_image", s.gallery_image);
    settings_button.theme.set_theme_style("button_back_image", s.settings_image);
    logo_button.theme.set_theme_style("button_back_image", s.logo_image);
    news_button.theme.set_theme_style("button_back_image", s.news_image);

    search_box.set_background(s.input_back);
    search_box.theme.set_theme_style("input_border_color", s.input_back);
    search_box.theme.set_theme_style("input_font_color", s.input_text);
    search_box.theme.set_theme_style("input_font_default_text_color", s.input_placeholder);
    search_box.inside.set_default_text("Fx", true);

    shortcuts_bar.set_background(s.bar_back);
    shortcuts_bar.theme.set_theme_style("other_border_color", s.bar_top_line);
    shortcuts_bar.theme.set_theme_style("separator_line_color", s.bar_separator);

    list_panel.set_background(s.list_back);

    for (HeaderSlot* header : {effects_header.get(), presets_header.get()}) {
        if (!header)
            continue;
        header->set_text_color(s.section_text);
        header->set_background(s.section_back);
    }
    // The spares are coloured too, because take_row hands them out as they are.
    for (auto const* list : {&rows, &spare_rows}) {
        for (auto const& row : *list) {
            row->set_colors(s.row_text, s.row_text_2);
            row->set_background(s.row_back);
        }
    }
    scroll_bar.set_color_scheme(s);
    root.update();
    if (gallery_shown())
        gallery->show_gallery(current_scheme);
}

// Later shapes cover earlier ones, so the backgrounds come first and the flash border last, over
// the normal window border.
void QuorvelWindow::draw() {
    lxsdk::ui::drawer* const d = get_root_widget().get_drawer();
    if (!d || !current_scheme)
        return;
    ColorScheme const& s = *current_scheme;
    int const w = root.rect.w;
    int const h = root.rect.h;

    d->set_brush_color(s.header_back);
    d->draw_rect({0, 0, w, header_line_y});
    d->set_brush_color(s.logo_back);
    d->draw_rect({w - 45, 0, 44, header_line_y});
    if (layer_selected) {
        d->set_brush_color(s.list_body);
        d->draw_rect({0, header_line_y, w, h - header_line_y});
    } else {
        d->set_brush_color(s.section_back);
        // 44 + 24 = 68, the height of the small window.
        d->draw_rect({0, header_line_y, w, 24});
    }
    d->set_pen_style(lxsdk::ui::pen_style::solid);
    d->set_pen_color(s.header_line, 1.0f);
    d->draw_line({1, header_line_y}, {w - 1, header_line_y});
    d->set_pen_color(s.window_border, 1.0f);
    d->draw_rect_border({0, 0, w, h});

    if (layer_selected) {
        if (s.search_icon.is_loaded())
            d->draw_image({12, 10}, s.search_icon);
        // A lone "No Matches" line is 20 high, not more, so it gets no separator. The separator is
        // drawn over the header line in its own colour.
        if (!search_box.get_text().empty() && list_panel.rect.h > header_row_height) {
            d->set_pen_color(s.list_separator, 1.0f);
            d->draw_line({1, header_line_y}, {w - 1, header_line_y});
        }
    } else {
        d->set_text_font("Arial", 10.0f, lxsdk::ui::font_weight::normal,
                         lxsdk::ui::font_style::normal);
        d->set_text_color(s.section_text);
        d->set_text_format(lxsdk::ui::text_align::left, lxsdk::ui::text_valign::center);
        d->draw_text({15, h - 27, w - 30, 27}, "No layer is selected.");
    }
    if (flash > 0) {
        // `flash` serves as the opacity, so the border fades as on_timer counts it down.
        d->set_pen_color({s.flash_color.r, s.flash_color.g, s.flash_color.b, flash}, 1.0f);
        d->draw_rect_border({0, 0, w, h});
    }
}
