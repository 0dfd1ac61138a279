#include "lxsdk/ui/widget.h"

#include <algorithm>
#include <cassert>
#include <iterator>

#include "lxsdk/ui/event_manager.h"
#include "lxsdk/ui/event_value.h"
#include "lxsdk/ui/mouse.h"
#include "lxsdk/ui/native_window.h"
#include "lxsdk/ui/window.h"

namespace lxsdk::ui {

namespace {

void fire(widget* target, event_type type, std::uint64_t value) {
    event_manager::instance().fire_event(target, type, value);
}

} // namespace

math::ivec4 anchored_rect(math::ivec4 rect, anchors const& edges, math::_vec2<int> parent_size) {
    if (edges.right.on) {
        if (edges.left.on) {
            rect.x = edges.left.margin;
            rect.w = parent_size.x - edges.right.margin - rect.x;
        } else {
            rect.x = parent_size.x - edges.right.margin - rect.w;
        }
    } else if (edges.left.on) {
        rect.x = edges.left.margin;
    }
    if (edges.bottom.on) {
        if (edges.top.on) {
            rect.y = edges.top.margin;
            rect.h = parent_size.y - edges.bottom.margin - rect.y;
        } else {
            rect.y = parent_size.y - edges.bottom.margin - rect.h;
        }
    } else if (edges.top.on) {
        rect.y = edges.top.margin;
    }
    return rect;
}

widget::widget() = default;

widget::~widget() {
    // A destroyed widget must leave nothing behind that could reach it later: a timer entry
    // would fire on freed memory and a held capture would route every move to it.
    if (mouse::get_captured_widget() == this)
        mouse::release_widget(*this);
    if (window)
        window->remove_widget(this);
    if (parent)
        parent->remove_child(this);
    for (widget* child : children)
        child->parent = nullptr;
}

void widget::create(widget& parent_widget, math::ivec4 const& area) {
    assert(!parent_widget.has_child(this) && "Double create?");
    window = parent_widget.window;
    parent = &parent_widget;
    create(area);
    parent_widget.add_child(this);
    fire(this, event_type::create, 0);
}

void widget::create(ui::window& owner_window, math::ivec4 const& area) {
    window = &owner_window;
    parent = nullptr;
    create({0, 0, area.w, area.h});
    fire(this, event_type::create, 0);
}

void widget::create(math::ivec4 const& area) {
    rect = area;
    if (!enabled)
        enable(true);
    if (!shown)
        show(true);
    if (window)
        window->add_widget(this);
    created = true;
}

void widget::add_child(widget* child) {
    attach_child(child);
    fire(this, event_type::child_added, reinterpret_cast<std::uintptr_t>(child));
}

void widget::attach_child(widget* child) {
    if (window)
        ++window->tree_changes;
    ordered_axis = -1;
    child->parent = this;
    child->set_parent_enable(enabled);
    child->set_parent_visibility(shown);
    children.push_back(child);
}

void widget::remove_child(widget* child) {
    detach_child(child);
    fire(this, event_type::child_removed, reinterpret_cast<std::uintptr_t>(child));
}

void widget::detach_child(widget* child) {
    if (window)
        ++window->tree_changes;
    ordered_axis = -1;
    // Looked for from the back: lists are emptied from their end, which makes each removal
    // take constant time.
    if (auto const found = std::find(children.rbegin(), children.rend(), child);
        found != children.rend())
        children.erase(std::next(found).base());
    child->parent = nullptr;
    child->parent_enabled = true;
    for (widget* grandchild : child->children)
        grandchild->set_parent_enable(child->enabled);
    child->parent_visible = true;
    for (widget* grandchild : child->children)
        grandchild->set_parent_visibility(child->shown);
}

void widget::show(bool s) {
    if (s == shown)
        return;
    // Fired before the flag changes, so a hide handler still sees the widget shown.
    fire(this, s ? event_type::show : event_type::hide, 0);
    shown = s;
    for (widget* child : children)
        child->set_parent_visibility(s);
    update();
}

void widget::set_parent_visibility(bool v) {
    parent_visible = v;
    for (widget* child : children)
        child->set_parent_visibility(v && shown);
}

bool widget::is_visible() const {
    return shown && parent_visible;
}

void widget::enable(bool e) {
    if (e == enabled)
        return;
    enabled = e;
    for (widget* child : children)
        child->set_parent_enable(e);
    update();
}

void widget::set_parent_enable(bool v) {
    parent_enabled = v;
    for (widget* child : children)
        child->set_parent_enable(v && enabled);
}

void widget::set_rect(math::ivec4 const& area) {
    // Layouts place every child again, most of them where they already are.
    if (area == rect)
        return;
    math::ivec4 const old = rect;
    rect = area;
    if (parent && old != rect)
        parent->ordered_axis = -1;
    if (!created)
        return;
    // The old absolute rectangle is taken before any handler runs: handlers may move the
    // parent, and the area to clear is where the widget was painted.
    math::_vec2<int> const position = calc_absolute_pos();
    math::ivec4 const old_absolute{position.x - rect.x + old.x, position.y - rect.y + old.y, old.w,
                                   old.h};

    // Handlers may create or destroy children, so each step walks a copy and skips the
    // children that have left in the meantime. Only a change to the window's tree can have
    // taken one away: until then none is looked for, which keeps a long list linear.
    auto const tree_state = [this] { return window ? window->tree_changes : 0; };
    auto const still_child = [this, &tree_state](widget const* child, std::uint64_t before) {
        return (window && tree_state() == before) || has_child(child);
    };
    if (old.w != rect.w || old.h != rect.h) {
        std::uint64_t const old_size = pack_xy(old.w, old.h);
        fire(this, event_type::resize, old_size);
        std::uint64_t const before = tree_state();
        for (widget* child : std::vector<widget*>(children)) {
            if (!still_child(child, before))
                continue;
            fire(child, event_type::parent_resize, old_size);
            if (still_child(child, before))
                child->update_anchor({rect.w, rect.h});
        }
    }
    if (old.x != rect.x || old.y != rect.y) {
        std::uint64_t const old_position = pack_xy(old.x, old.y);
        fire(this, event_type::move, old_position);
        std::uint64_t const before = tree_state();
        for (widget* child : std::vector<widget*>(children)) {
            if (still_child(child, before))
                fire(child, event_type::parent_move, old_position);
        }
    }
    if (old != rect) {
        repaint(old_absolute);
        update();
    }
}

void widget::update_anchor(math::_vec2<int> parent_size) {
    math::ivec4 const anchored =
        anchored_rect(rect, {anchor_top, anchor_bottom, anchor_left, anchor_right}, parent_size);
    // Unmoved, the widget lies inside the parent whose resize asked, and that repaints itself.
    if (anchored == rect)
        return;
    if (parent)
        parent->ordered_axis = -1;
    rect = anchored;
    update();
}

math::_vec2<int> widget::calc_absolute_pos() const {
    math::_vec2<int> position;
    for (widget const* w = this; w; w = w->parent) {
        position.x += w->rect.x;
        position.y += w->rect.y;
    }
    return position;
}

void widget::update() {
    math::_vec2<int> const position = calc_absolute_pos();
    repaint({position.x, position.y, rect.w, rect.h});
}

void widget::repaint(math::ivec4 const& absolute) const {
    if (window)
        window->update_rect(absolute);
}

void widget::set_background(math::vec4 const& colour) {
    theme.set_theme_style("default_back_color", colour);
    if (is_visible())
        update();
}

void widget::set_name(utils::string_view text) {
    name = text.to_string();
}

void widget::focus() {
    if (window)
        window->set_focus(this, focus_cause::program);
}

ui::drawer* widget::get_drawer() const {
    return window ? window->drawer.get() : nullptr;
}

bool widget::has_focus() const {
    return window && window->focused == this;
}

void widget::add_timer(std::uint32_t key, std::uint32_t milliseconds, bool once) {
    if (window)
        window->native_window->set_timer_event(*this, key, milliseconds, once);
}

void widget::remove_timer(std::uint32_t key) {
    if (window)
        window->native_window->unset_timer_event(*this, key);
}

bool widget::has_child(widget const* child) const {
    return std::find(children.begin(), children.end(), child) != children.end();
}

} // namespace lxsdk::ui
