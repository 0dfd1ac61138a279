/*
 * Shows a vector of entries as a scrolling list of row widgets and reorders that vector by
 * dragging. The vector belongs to the caller, and rows point into it, so a change to its elements
 * has to be followed by rebuild, which makes the rows again. During a drag, row moves and a timer
 * both lead to update_drag, which records the gap under the cursor in `drop_index`; end_drag then
 * moves the entry there. A `drop_index` of -1 means no target, and a drag ended in that state
 * changes nothing.
 */
#include "plugin/preferences/preferences_effects_scroll_panel.h"

#include <algorithm>
#include <utility>

#include "lxsdk/ui/drawer.h"
#include "lxsdk/ui/event_manager.h"
#include "lxsdk/ui/mouse.h"
#include "lxsdk/ui/native_window.h"
#include "plugin/controls/color_scheme.h"
#include "plugin/preferences/preferences_window.h"

namespace {

using lxsdk::math::_vec2;
using lxsdk::math::ivec4;
using lxsdk::ui::event_info;
using lxsdk::ui::event_type;
namespace columns = preferences_columns;

constexpr int scroll_width = 18;
constexpr int marker_height = 4;
constexpr std::uint16_t marker_flags = lxsdk::ui::window_flags::borderless |
                                       lxsdk::ui::window_flags::popup |
                                       lxsdk::ui::window_flags::caption;
constexpr lxsdk::math::vec4 marker_color{0.706f, 0.196f, 0.137f, 1.0f};

} // namespace

PreferencesEffectsScrollPanel::PreferencesEffectsScrollPanel(PreferencesWindow* opener_window,
                                                             std::vector<EffectEntry>* list_entries,
                                                             bool new_row_shown,
                                                             ColorScheme const* first_scheme)
    : color_scheme(first_scheme), entries(list_entries), has_new_row(new_row_shown),
      preferences(opener_window) {
    // The marker is a window of its own, so it can be created before the panel has a parent, and
    // it can reach slightly past the panel's edges.
    marker.create("Marker", {0, 0, 30, marker_height}, marker_flags);
    lxsdk::ui::bind_event(&marker.get_root_widget(), event_type::draw,
                          &PreferencesEffectsScrollPanel::draw_marker, this);
    lxsdk::ui::bind_event(this, event_type::create, &PreferencesEffectsScrollPanel::on_create,
                          this);
    lxsdk::ui::bind_event(this, event_type::timer, &PreferencesEffectsScrollPanel::on_timer, this);
}

PreferencesEffectsScrollPanel::~PreferencesEffectsScrollPanel() {
    // From the back, before the list they are children of.
    new_row.reset();
    while (!rows.empty())
        rows.pop_back();
}

void PreferencesEffectsScrollPanel::on_create() {
    int const w = rect.w;
    int const h = rect.h;
    // A panel 300 wide with a scroll bar leaves 282 for the rows.
    viewport.create(*this, {0, 0, has_scroll_bar ? w - scroll_width : w, h});
    lxsdk::ui::bind_event(&viewport, event_type::draw, &PreferencesEffectsScrollPanel::draw_columns,
                          this);
    list.create(viewport, {0, 0, viewport.rect.w, viewport.rect.h});
    scroll_bar.create(*this, {w - scroll_width, 0, scroll_width, h});
    scroll_bar.set_scroll_panel(&list);
    // The bar is created even when it is not shown, because rebuild and update_drag use its
    // position in either case.
    scroll_bar.show(has_scroll_bar);
    rebuild();
}

// Carries the column lines on through the area that no row covers.
void PreferencesEffectsScrollPanel::draw_columns() {
    lxsdk::ui::drawer* const d = viewport.get_drawer();
    if (!d)
        return;
    int const w = viewport.rect.w;
    int const h = viewport.rect.h;
    d->set_pen_style(lxsdk::ui::pen_style::solid);
    d->set_pen_color(color_scheme->prefs_column_line, 1.0f);
    columns::draw_lines(*d, w, h, show_number, show_alias, show_override);
}

void PreferencesEffectsScrollPanel::draw_marker() {
    lxsdk::ui::widget& root = marker.get_root_widget();
    if (lxsdk::ui::drawer* const d = root.get_drawer()) {
        d->set_brush_color(marker_color);
        d->draw_rect({0, 0, root.rect.w, root.rect.h});
    }
}

void PreferencesEffectsScrollPanel::rebuild() {
    while (!rows.empty())
        rows.pop_back();
    for (std::size_t i = 0; i < entries->size(); ++i) {
        // The address is good only while the vector keeps its elements in place. Adding or erasing
        // entries elsewhere without a rebuild would leave rows with stale pointers.
        auto row = std::make_unique<PreferencesEffectSlot>(this, preferences, i, &(*entries)[i],
                                                           color_scheme);
        // The flags must be set before create, since the row's on_create already reads them to
        // decide which buttons to show.
        row->show_alias = show_alias;
        row->show_number = show_number;
        row->show_override = show_override;
        row->create(list, {0, 0, 200, row_height});
        rows.push_back(std::move(row));
    }
    if (has_new_row) {
        // The old row goes and the new one is created after all entry rows, which keeps it the
        // last child of the list. update_drag relies on that order.
        new_row.reset();
        new_row = std::make_unique<PreferencesEffectNew>(this, preferences, color_scheme);
        new_row->show_alias = show_alias;
        new_row->show_number = show_number;
        new_row->show_override = show_override;
        new_row->create(list, {0, 0, 200, row_height});
    }
    list.update_layout();
    set_color_scheme(color_scheme);
    // A shorter list can leave the bar past its end: at position 120 with a new maximum of 80, it
    // goes back to 80. The layout has to be updated first.
    if (scroll_bar.position > scroll_bar.max_position)
        scroll_bar.set_value(scroll_bar.max_position, true);
    update();
}

void PreferencesEffectsScrollPanel::set_color_scheme(ColorScheme const* s) {
    color_scheme = s;
    viewport.theme.set_theme_style("default_back_color", s->prefs_frame);
    viewport.update();
    scroll_bar.set_color_scheme(*s);
    scroll_bar.theme.set_theme_style("default_back_color", s->prefs_scroll_back);
    scroll_bar.update();
    for (auto const& row : rows)
        row->set_color_scheme(s);
    if (new_row) {
        new_row->color_scheme = s;
        new_row->theme.set_theme_style("default_back_color", s->prefs_row_back);
        new_row->update();
    }
}

// A pointer that is not in `rows` is ignored. The entry is found by address, so an equal entry
// elsewhere is not removed in its place. On success `row` is destroyed by the rebuild, and the
// caller must not use it afterwards.
void PreferencesEffectsScrollPanel::remove_row(PreferencesEffectSlot* row) {
    auto const found =
        std::find_if(rows.begin(), rows.end(), [row](auto const& r) { return r.get() == row; });
    if (found == rows.end())
        return;
    auto const entry = std::find_if(entries->begin(), entries->end(),
                                    [row](EffectEntry const& e) { return &e == row->entry; });
    if (entry == entries->end())
        return;
    entries->erase(entry);
    rebuild();
}

void PreferencesEffectsScrollPanel::clear() {
    entries->clear();
    rebuild();
}

// The panel must already belong to a window, as `window` is read without a check.
_vec2<int> PreferencesEffectsScrollPanel::screen_position(lxsdk::ui::widget const& w) const {
    ivec4 const window_rect = window->native_window->get_rect();
    _vec2<int> const at = w.calc_absolute_pos();
    return {window_rect.x + at.x, window_rect.y + at.y};
}

void PreferencesEffectsScrollPanel::begin_drag(PreferencesEffectSlot* row) {
    drag_window.begin(row, row->press_point);
    drag_window.show(true);
    // Until update_drag finds a gap, a release leaves the order as it was.
    drop_index = -1;
    // The timer keeps the list scrolling while the cursor rests outside the panel and sends no
    // moves.
    add_timer(drag_timer, drag_timer_ms, false);
}

void PreferencesEffectsScrollPanel::on_timer(event_info const& info) {
    if (info.value != drag_timer)
        return;
    // A release the row never heard of (outside every window, or the capture taken away):
    // the drag ends without a drop.
    if (!drag_window.row || lxsdk::ui::mouse::get_captured_widget() != drag_window.row) {
        cancel_drag();
        return;
    }
    update_drag(false);
}

void PreferencesEffectsScrollPanel::update_drag(bool from_mouse_move) {
    _vec2<int> const c = lxsdk::ui::mouse::get_position(nullptr);
    ivec4 const& start = drag_window.start_rect;
    // Worked out from the start each time, so no error builds up: with the start at (110, 250) and
    // the grab at (150, 260), a cursor at (150, 300) puts the window at (110, 290).
    drag_window.native_window->set_rect({start.x + c.x - drag_window.grab_point.x,
                                         start.y + c.y - drag_window.grab_point.y, start.w,
                                         start.h});

    std::vector<lxsdk::ui::widget*> const& targets = list.children;
    int d = -1;
    for (std::size_t k = 0; k < targets.size(); ++k) {
        int const t = screen_position(*targets[k]).y;
        int const h = targets[k]->rect.h;
        // The upper half of a row means the gap before it, the lower half the gap after it. For
        // row k at y = 100 with a height of 20, 100 to 109 gives k and 110 to 119 gives k + 1.
        if (t <= c.y && c.y < t + h / 2) {
            d = static_cast<int>(k);
            break;
        }
        if (t + h / 2 <= c.y && c.y < t + h) {
            d = static_cast<int>(k) + 1;
            break;
        }
    }

    int const p = screen_position(*this).y;
    int const ph = rect.h;
    // Only the timer scrolls, so the speed does not depend on how many mouse moves arrive. The
    // step is the distance past the edge: 15 above the panel scrolls up by 15 per tick.
    if (!from_mouse_move) {
        if (c.y < p) {
            scroll_bar.set_value(scroll_bar.position + (c.y - p), true);
            if (scroll_bar.position == 0)
                d = 0;
        } else if (c.y > p + ph) {
            int const old = scroll_bar.position;
            scroll_bar.set_value(old + (c.y - p - ph), true);
            if (scroll_bar.max_position <= old + (c.y - p))
                d = static_cast<int>(targets.size());
        }
    }

    // With the cursor over no row, the last gap and its marker stay as they are.
    if (targets.empty() || d == -1)
        return;
    int const n = static_cast<int>(rows.size());
    lxsdk::ui::widget const* const below =
        d < n ? rows[static_cast<std::size_t>(d)].get() : (n > 0 ? rows.back().get() : nullptr);
    if (below) {
        _vec2<int> const at = screen_position(*below);
        // The marker is centred on the gap: the top edge of row d, or the bottom edge of the last
        // row when d lies past it. A row at y = 100 with a height of 20 puts it at 98 or 118.
        int const y = d < n ? at.y - marker_height / 2 : at.y + below->rect.h - marker_height / 2;
        marker.native_window->set_rect({at.x, y, below->rect.w, marker_height});
        // Rows scrolled out of view still have positions, so the marker is hidden once it lies
        // more than 2 units outside the panel.
        marker.show(y >= p - 2 && y <= p + ph + 2);
    }
    drop_index = d;
}

void PreferencesEffectsScrollPanel::cancel_drag() {
    // Cleared before end_drag, which then closes both windows and stops the timer but moves
    // nothing.
    drop_index = -1;
    end_drag(drag_window.row);
}

void PreferencesEffectsScrollPanel::end_drag(PreferencesEffectSlot* row) {
    // Hiding the window clears its row pointer. `row` is a copy of that pointer, so it can still
    // be used below.
    drag_window.show(false);
    marker.show(false);
    drag_window.row = nullptr;
    remove_timer(drag_timer);
    if (drop_index == -1 || !row)
        return;
    // The lower half of the "New +" row gives a gap one past the end of the entries, hence the
    // limit.
    std::size_t target = std::min<std::size_t>(static_cast<std::size_t>(drop_index), rows.size());
    drop_index = -1;
    // The row's own entry: equal entries elsewhere in the list stay where they are.
    std::size_t const s = static_cast<std::size_t>(row->entry - entries->data());
    if (s >= entries->size())
        return;
    // The gap was counted with the row still in place, and erasing an earlier entry moves the
    // later ones down. Moving A in A B C D to gap 3 gives target 2 and the order B C A D. The gaps
    // on either side of the row both come out as its own index, so nothing moves.
    if (s < target)
        --target;
    if (s == target)
        return;
    EffectEntry moved = std::move((*entries)[s]);
    entries->erase(entries->begin() + static_cast<std::ptrdiff_t>(s));
    entries->insert(entries->begin() + static_cast<std::ptrdiff_t>(target), std::move(moved));
    // Entries without an effect go back to the end and the others keep their order: A dropped
    // behind the empty entry in A, B, empty gives B, A, empty.
    std::stable_partition(entries->begin(), entries->end(),
                          [](EffectEntry const& e) { return e.effect != nullptr; });
    rebuild();
}
