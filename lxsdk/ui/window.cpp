#include "lxsdk/ui/window.h"

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

#include "lxsdk/ui/drawer.h"
#include "lxsdk/ui/event_manager.h"
#include "lxsdk/ui/event_value.h"
#include "lxsdk/ui/ime.h"
#include "lxsdk/ui/keyboard.h"
#include "lxsdk/ui/mouse.h"
#include "lxsdk/ui/native_window.h"
#include "lxsdk/ui/widgets/tooltip.h"

namespace lxsdk::ui {

namespace {

constexpr float tooltip_step = 0.1f;
constexpr float tooltip_delay = 0.75f;
constexpr float tooltip_lifetime = 6.0f;
constexpr math::_vec2<int> tooltip_cursor_offset{5, 20};

bool fire(event_object* target, event_type type, std::uint64_t value) {
    return event_manager::instance().fire_event(target, type, value);
}

} // namespace

window::window() : native_window(std::make_unique<ui::native_window>()) {
    mouse::set_cursor(cursor::arrow);
}

window::~window() {
    // Detached before any part goes: destroying the parts sends platform messages (focus
    // loss, activation) and fires events that must not reach a half-destroyed window.
    *alive = false;
    event_manager::instance().remove_events(this);
    native_window->detach();
}

void window::create(utils::string_view title, math::ivec4 const& rect, std::uint16_t flags) {
    native_window->create(owner ? owner->native_window.get() : nullptr, this, rect, flags);
    native_window->set_title(title);
    root.set_name("BaseWidget");
    root.create(*this, rect);
    focused = &root;
    drawer = native_window->make_drawer();
    ime = std::make_unique<ui::ime>(*native_window);
}

void window::create(window& owner_window, utils::string_view title, math::ivec4 const& rect,
                    std::uint16_t flags) {
    owner = &owner_window;
    create(title, rect, flags);
}

void window::show(bool s) {
    bool const before = native_window->is_shown();
    native_window->show(s);
    if (native_window->is_shown() != before)
        fire(this, s ? event_type::show : event_type::hide, 0);
}

void window::show_no_focus() {
    native_window->show_no_focus();
}

int window::show_modal() {
    modal_result = 0;
    fire(this, event_type::show, 0);
    auto const token = alive;
    native_window->show_modal();
    return *token ? modal_result : 0;
}

void window::end_modal(int result) {
    modal_result = result;
    auto const token = alive;
    fire(this, event_type::hide, 0);
    if (*token)
        native_window->end_modal();
}

void window::set_rect(math::ivec4 const& rect) {
    native_window->set_rect(rect);
}

void window::update_rect(math::ivec4 const& rect) {
    native_window->update_rect(rect);
}

void window::center_window() {
    native_window->center_window();
}

void window::capture_mouse() {
    native_window->capture_mouse();
}

void window::release_mouse() {
    native_window->release_mouse();
}

void window::add_widget(widget* w) {
    ++tree_changes;
    widgets.push_back(w);
}

void window::remove_widget(widget* w) {
    ++tree_changes;
    remove_tooltip(w);
    // A widget joins once, when it is created; looked for from the back, since lists of
    // rows are emptied from their end.
    if (auto const found = std::find(widgets.rbegin(), widgets.rend(), w); found != widgets.rend())
        widgets.erase(std::next(found).base());
    forget_widget(w);
    if (tooltip && tooltip->style_source == w)
        tooltip->style_source = &root;
    native_window->unset_timer_events(*w);
}

void window::forget_widget(widget* w) {
    if (hovered == w)
        hovered = nullptr;
    if (focused == w)
        focused = nullptr;
    if (tooltip_widget == w) {
        tooltip_widget = nullptr;
        hide_tooltip();
    }
}

bool window::is_registered(widget const* w) const {
    return std::find(widgets.begin(), widgets.end(), w) != widgets.end();
}

bool window::fire_on(widget* w, event_type type, std::uint64_t value) {
    fire(w, type, value);
    return *alive && is_registered(w);
}

void window::set_focus(widget* w, focus_cause cause) {
    if (w == focused)
        return;
    auto const token = alive;
    bool const was_registered = is_registered(w);
    if (focused)
        fire(focused, event_type::focus_out, static_cast<std::uint64_t>(cause));
    if (!*token || (was_registered && !is_registered(w)))
        return;
    focused = w;
    if (w && w->is_usable())
        fire(w, event_type::focus_in, static_cast<std::uint64_t>(cause));
}

void window::move_focus(widget* next) {
    auto const token = alive;
    if (focused)
        fire(focused, event_type::focus_out, static_cast<std::uint64_t>(focus_cause::keyboard));
    if (!*token || !is_registered(next))
        return;
    focused = next;
    if (next->is_usable())
        fire(next, event_type::focus_in, static_cast<std::uint64_t>(focus_cause::keyboard));
}

namespace {

bool takes_tab_focus(widget const* w) {
    return w->focusable && w->is_usable() && w->is_visible();
}

} // namespace

// Both walks visit each other widget at most once, so a window without a focusable widget
// leaves the focus where it is.
void window::focus_next_widget() {
    if (!focused)
        focused = &root;
    auto const n = static_cast<std::ptrdiff_t>(widgets.size());
    if (n == 0)
        return;
    auto const found = std::find(widgets.begin(), widgets.end(), focused);
    std::ptrdiff_t const start = found == widgets.end() ? -1 : found - widgets.begin();
    std::ptrdiff_t const steps = found == widgets.end() ? n : n - 1;
    for (std::ptrdiff_t step = 1; step <= steps; ++step) {
        widget* const candidate = widgets[static_cast<std::size_t>((start + step + n) % n)];
        if (takes_tab_focus(candidate)) {
            move_focus(candidate);
            return;
        }
    }
}

void window::focus_previous_widget() {
    if (!focused)
        focused = &root;
    auto const n = static_cast<std::ptrdiff_t>(widgets.size());
    if (n == 0)
        return;
    auto const at = [&](std::ptrdiff_t i) {
        return widgets[static_cast<std::size_t>((i % n + n) % n)];
    };
    auto const found = std::find(widgets.begin(), widgets.end(), focused);
    std::ptrdiff_t start = found == widgets.end() ? n : found - widgets.begin();
    std::ptrdiff_t steps = found == widgets.end() ? n : n - 1;
    // From a widget outside the cycle (the root) the walk starts before the last focusable
    // widget, so Shift+Tab does not land on the widget that Tab would reach last.
    if (found != widgets.end() && !focused->focusable) {
        for (std::ptrdiff_t step = 1; step < n; ++step) {
            if (at(start - step)->focusable) {
                start -= step;
                break;
            }
        }
    }
    for (std::ptrdiff_t step = 1; step <= steps; ++step) {
        widget* const candidate = at(start - step);
        if (takes_tab_focus(candidate)) {
            move_focus(candidate);
            return;
        }
    }
}

widget* window::get_widget_at_pos(math::_vec2<int> p) {
    if (!root.is_visible() || p.x < 0 || p.y < 0 || p.x >= root.rect.w || p.y >= root.rect.h)
        return nullptr;
    widget* current = &root;
    for (;;) {
        widget* inside = nullptr;
        for (auto child = current->children.rbegin(); child != current->children.rend(); ++child) {
            widget* const c = *child;
            if (!c->is_visible())
                continue;
            if (c->rect.x <= p.x && p.x < c->rect.x + c->rect.w && c->rect.y <= p.y &&
                p.y < c->rect.y + c->rect.h) {
                inside = c;
                break;
            }
        }
        if (!inside)
            return current;
        p = {p.x - inside->rect.x, p.y - inside->rect.y};
        current = inside;
    }
}

bool window::process_event(event_type type, std::uint64_t value) {
    auto const token = alive;
    auto const under_cursor = [this] { return get_widget_at_pos(mouse::get_position(&root)); };
    auto const usable = [](widget const* w) { return w && w->is_usable(); };

    switch (type) {
    case event_type::mouse_up: {
        widget* target = mouse::get_captured_widget();
        if (!usable(target))
            target = under_cursor();
        if (usable(target))
            fire(target, type, value);
        break;
    }
    case event_type::mouse_down:
    case event_type::mouse_double_click: {
        widget* const target = under_cursor();
        if (!usable(target))
            break;
        set_focus(target, focus_cause::mouse);
        if (*token && is_registered(target))
            fire(target, type, value);
        break;
    }
    case event_type::mouse_wheel: {
        widget* target = under_cursor();
        if (!usable(target))
            break;
        // Bubbles to the first ancestor that listens, whatever its state.
        while (target) {
            bool const heard = fire(target, type, value);
            if (heard || !*token || !is_registered(target))
                break;
            target = target->parent;
        }
        break;
    }
    case event_type::mouse_leave:
        if (usable(hovered))
            fire(hovered, type, value);
        if (*token)
            hovered = nullptr;
        break;
    case event_type::mouse_move:
        route_mouse_move(value);
        break;
    case event_type::key_down:
    case event_type::key_up:
        if (usable(focused))
            fire(focused, type, value);
        if (*token)
            fire(this, type, value);
        break;
    case event_type::key_char:
        route_key_char(value);
        break;
    case event_type::resize: {
        math::_vec2<int> const size = unpack_xy(value);
        root.set_rect({0, 0, size.x, size.y});
        if (*token)
            fire(this, event_type::resize, 0);
        break;
    }
    case event_type::focus_in:
    case event_type::focus_out:
        if (usable(focused))
            fire(focused, type, 0);
        if (*token)
            fire(this, type, 0);
        break;
    case event_type::files_dropped:
        if (widget* const target = under_cursor(); usable(target))
            fire(target, type, value);
        break;
    case event_type::ime_composition:
        if (usable(focused))
            fire(focused, type, value);
        break;
    case event_type::capture_lost:
        // Heard even by a disabled holder: a drag must end whatever the widget's state.
        if (widget* const holder = mouse::get_captured_widget(); holder && holder->window == this) {
            mouse::capture_lost();
            fire(holder, event_type::capture_lost, 0);
        }
        break;
    default:
        break;
    }
    return true;
}

void window::route_mouse_move(std::uint64_t value) {
    if (widget* const captured = mouse::get_captured_widget()) {
        if (captured->is_usable())
            fire(captured, event_type::mouse_move, value);
        return;
    }
    widget* const target = get_widget_at_pos(mouse::get_position(&root));
    if (target == hovered) {
        if (target && target->is_usable())
            fire(target, event_type::mouse_move, value);
        return;
    }
    auto const token = alive;
    if (hovered && hovered->is_usable())
        fire(hovered, event_type::mouse_leave, value);
    if (!*token)
        return;
    // A leave handler may have destroyed the widget that is being entered.
    if (target && !is_registered(target)) {
        hovered = nullptr;
        return;
    }
    hovered = target;
    if (target && target->is_usable())
        fire(target, event_type::mouse_enter, value);
}

void window::route_key_char(std::uint64_t value) {
    auto const token = alive;
    if (value == '\t') {
        if (keyboard::is_key_down(keyboard::key::shift))
            focus_previous_widget();
        else
            focus_next_widget();
    } else if (focused && focused->is_usable()) {
        fire(focused, event_type::key_char, value);
    }
    if (*token)
        fire(this, event_type::key_char, value);
}

namespace {

// One widget's turn in the paint walk: its origin is on the window's draw offset and its
// drawing is open. Both are undone however the turn ends, so that an exception from a draw
// handler leaves neither the drawer open nor the offset shifted for every later paint.
class draw_turn {
public:
    draw_turn(drawer* painter, math::_vec2<int>& offset, math::_vec2<int> origin)
        : d(painter), draw_offset(offset), shift(origin) {
        draw_offset = {draw_offset.x + shift.x, draw_offset.y + shift.y};
    }
    draw_turn(draw_turn const&) = delete;
    draw_turn& operator=(draw_turn const&) = delete;
    ~draw_turn() {
        if (done)
            return;
        draw_offset = {draw_offset.x - shift.x, draw_offset.y - shift.y};
        if (open) {
            try {
                d->end_draw();
            } catch (...) {
                // Already unwinding from a draw handler; that exception is the one to report.
            }
        }
    }

    void start(widget const& w, math::ivec4 const& clip) {
        if (d) {
            d->start_draw(w, clip);
            open = true;
        }
    }
    void finish() {
        done = true;
        draw_offset = {draw_offset.x - shift.x, draw_offset.y - shift.y};
        if (open)
            d->end_draw();
    }
    // The window (with its drawer and offset) went away during the turn.
    void abandon() { done = true; }

private:
    drawer* d;
    math::_vec2<int>& draw_offset;
    math::_vec2<int> shift;
    bool open = false;
    bool done = false;
};

// Both rectangles are {left, top, right, bottom}; touching edges count as meeting.
bool meets(math::ivec4 const& a, math::ivec4 const& b) {
    return a.x <= b.w && b.x <= a.w && a.y <= b.h && b.y <= a.h;
}

using child_range =
    std::pair<std::vector<widget*>::const_iterator, std::vector<widget*>::const_iterator>;

// The children of `w` that may meet `region` ({left, top, right, bottom} relative to `w`):
// all of them, unless their panel keeps them in order along one axis, where those whose
// span misses the region's are a run at each end (no child there casts a shadow either).
child_range children_along(widget const& w, math::ivec4 const& region) {
    auto const& children = w.children;
    if (w.ordered_axis != 0 && w.ordered_axis != 1)
        return {children.begin(), children.end()};
    bool const along_x = w.ordered_axis == 1;
    int const low = along_x ? region.x : region.y;
    int const high = along_x ? region.w : region.h;
    auto const start = [along_x](widget const* c) { return along_x ? c->rect.x : c->rect.y; };
    auto const end = [along_x](widget const* c) {
        return along_x ? c->rect.x + c->rect.w : c->rect.y + c->rect.h;
    };
    auto const first = std::partition_point(children.begin(), children.end(),
                                            [&](widget const* c) { return end(c) < low; });
    auto const last = std::partition_point(first, children.end(),
                                           [&](widget const* c) { return start(c) <= high; });
    return {first, last};
}

} // namespace

void window::process_draw(widget* w, math::ivec4 const& clip) {
    draw_subtree(w, clip, clip);
}

void window::draw_subtree(widget* w, math::ivec4 const& clip, math::ivec4 const& region) {
    if (!w->is_visible())
        return;
    auto const token = alive;
    draw_turn turn(drawer.get(), draw_offset, {w->rect.x, w->rect.y});
    math::ivec4 const area{draw_offset.x, draw_offset.y, draw_offset.x + w->rect.w,
                           draw_offset.y + w->rect.h};
    if (meets(region, area)) {
        turn.start(*w, clip);
        std::uint64_t changes = tree_changes;
        fire(w, event_type::draw, 0);
        // The counter saves searching the registry after every handler: only a change to
        // the tree can have destroyed the widget.
        if (*token && (tree_changes == changes || is_registered(w))) {
            // Whatever of a child lies outside this widget is clipped away, so children that
            // miss the part of the clip inside it (rows scrolled out of a viewport) are not
            // even opened. They are chosen before any child draws: a sibling moved during
            // the paint asks for its own repaint.
            math::ivec4 const inside{std::max(region.x, area.x), std::max(region.y, area.y),
                                     std::min(region.w, area.w), std::min(region.h, area.h)};
            auto const [first, last] = children_along(
                *w, {inside.x - area.x, inside.y - area.y, inside.w - area.x, inside.h - area.y});
            std::vector<widget*> meeting;
            for (auto child_at = first; child_at != last; ++child_at) {
                widget* const child = *child_at;
                if (drawer && child->shadow)
                    drawer->draw_shadow(child->rect, child->shadow_offset,
                                        static_cast<unsigned>(child->shadow_size));
                math::ivec4 const r = child->rect;
                if (meets(inside,
                          {area.x + r.x, area.y + r.y, area.x + r.x + r.w, area.y + r.y + r.h}) &&
                    child->is_visible())
                    meeting.push_back(child);
            }
            // Handlers may add or destroy children, or destroy this widget or the window;
            // once the tree has changed, each child is looked up again before it is used.
            changes = tree_changes;
            for (widget* child : meeting) {
                if (!*token)
                    break;
                if (tree_changes != changes) {
                    if (!is_registered(w))
                        break;
                    if (std::find(w->children.begin(), w->children.end(), child) ==
                        w->children.end())
                        continue;
                }
                draw_subtree(child, clip, inside);
            }
        }
    }
    if (!*token) {
        turn.abandon();
        return;
    }
    turn.finish();
}

void window::set_tooltip(widget* w, math::ivec4 const& area, utils::string_view title,
                         utils::string_view text) {
    if (title.empty() && text.empty())
        return;
    if (tooltip_map.empty()) {
        tooltip.reset();
        tooltip = std::make_unique<Tooltip>(this, w);
        native_window->start_tooltip_timer();
    }
    tooltip_map[w].push_back({area, title.to_string(), text.to_string()});
}

void window::remove_tooltip(widget* w) {
    if (tooltip_map.erase(w) && tooltip_widget == w)
        hide_tooltip();
}

void window::hide_tooltip() {
    if (tooltip)
        tooltip->hide();
}

void window::process_tooltip_timer() {
    if (hovered != tooltip_widget) {
        tooltip_time = 0;
        tooltip_widget = hovered;
        hide_tooltip();
    } else if (hovered) {
        if (auto const entries = tooltip_map.find(hovered); entries != tooltip_map.end()) {
            math::_vec2<int> const p = mouse::get_position(hovered);
            auto const entry = std::find_if(
                entries->second.begin(), entries->second.end(),
                [p](tooltip_entry const& e) { return math::contains_inclusive(e.area, p); });
            if (entry == entries->second.end()) {
                tooltip_time = 0;
                hide_tooltip();
            } else if (entry->area == tooltip_area) {
                if (tooltip_time >= tooltip_lifetime) {
                    hide_tooltip();
                } else if (tooltip_time > tooltip_delay && tooltip &&
                           !tooltip->native_window->is_shown()) {
                    math::_vec2<int> const screen = mouse::get_position(nullptr);
                    tooltip->show(
                        {screen.x + tooltip_cursor_offset.x, screen.y + tooltip_cursor_offset.y},
                        entry->title, entry->text);
                }
            } else {
                tooltip_time = 0;
                tooltip_area = entry->area;
                hide_tooltip();
            }
        }
    }
    tooltip_time += tooltip_step;
}

} // namespace lxsdk::ui
