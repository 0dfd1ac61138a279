#include "lxsdk/ui/widgets/flow_panel.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <iterator>
#include <limits>
#include <vector>

#include "lxsdk/ui/drawer.h"
#include "lxsdk/ui/event_manager.h"
#include "lxsdk/ui/event_value.h"
#include "lxsdk/ui/window.h"

namespace lxsdk::ui {

namespace {

constexpr int vertical = 0;
constexpr int horizontal = 1;
constexpr int space_length = 9;

widget* widget_of(event_info const& info) {
    return reinterpret_cast<widget*>(static_cast<std::uintptr_t>(info.value));
}

// Whether the walk of a paint may bisect the children along the axis: both of their edges
// never go back in child order (hidden children included, since showing one moves nothing),
// and no shadow, which reaches beyond its child, has to be drawn for a child out of view.
bool children_in_order(std::vector<widget*> const& children, bool along_x) {
    int start = std::numeric_limits<int>::min();
    int end = std::numeric_limits<int>::min();
    for (widget const* c : children) {
        int const s = along_x ? c->rect.x : c->rect.y;
        int const e = s + (along_x ? c->rect.w : c->rect.h);
        if (c->shadow || s < start || e < end)
            return false;
        start = s;
        end = e;
    }
    return true;
}

} // namespace

int flow_share(int free_length, int expanding) {
    if (expanding <= 0)
        return 0;
    return std::max(0, free_length / expanding);
}

flow_layout_result layout_flow(std::vector<flow_slot> const& slots, int axis_length) {
    int used = 0;
    int expanding = 0;
    for (flow_slot const& s : slots) {
        used += s.length;
        if (s.expand)
            ++expanding;
    }
    int const share = flow_share(axis_length - used, expanding);

    flow_layout_result result;
    result.spans.resize(slots.size());
    int position = 0;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        flow_slot const& s = slots[i];
        if (s.gap) {
            position += s.length;
            continue;
        }
        if (!s.visible)
            continue;
        int const length = s.length + (s.expand ? share : 0);
        result.spans[i] = {position, length};
        position += length;
    }
    result.end = position;
    return result;
}

FlowPanel::FlowPanel(int orientation_, bool fit_parent_, bool fit_content_, bool fill_cross_)
    : orientation(orientation_), fill_cross(fill_cross_), fit_parent(fit_parent_),
      fit_content(fit_content_) {
    bind_event(this, event_type::create, &FlowPanel::on_create, this);
    // Transparent, so a list shows whatever lies behind it.
    set_background({0, 0, 0, 0});
}

FlowPanel::~FlowPanel() = default;

void FlowPanel::on_create() {
    bind_event(this, event_type::child_added, &FlowPanel::child_added, this);
    bind_event(this, event_type::child_removed, &FlowPanel::child_removed, this);
    bind_event(this, event_type::resize, &FlowPanel::resize, this);
    bind_event(this, event_type::draw, &FlowPanel::draw, this);
    if (fit_parent) {
        bind_event(this, event_type::parent_resize, &FlowPanel::fit_to_parent, this);
        fit_to_parent();
        update_layout();
    }
}

void FlowPanel::add_space() {
    item gap;
    gap.length = space_length;
    gap.kind = gap_item;
    items.push_back(gap);
}

void FlowPanel::remove_children() {
    // From the back, as remove_child finds its children fastest.
    while (!children.empty())
        detach_child(children.back());
    std::erase_if(items, [](item const& i) { return i.kind == widget_item; });
    has_expanding = false;
}

void FlowPanel::add_children(std::span<widget* const> rows) {
    children.reserve(children.size() + rows.size());
    items.reserve(items.size() + rows.size());
    for (widget* row : rows) {
        assert(!dynamic_cast<FlowPanel const*>(row) && "add_children takes rows, not panels");
        attach_child(row);
        item added;
        added.child = row;
        items.push_back(added);
    }
}

FlowPanel::item FlowPanel::item_of(widget* child) const {
    // A cross-running panel that follows this one's size is a column or row meant to take
    // the room that is left.
    auto const* const flow = dynamic_cast<FlowPanel const*>(child);
    item made;
    made.child = child;
    made.expand = flow && flow->orientation != orientation && flow->fit_parent;
    return made;
}

void FlowPanel::child_added(event_info const& info) {
    items.push_back(item_of(widget_of(info)));
    has_expanding = has_expanding || items.back().expand;
}

void FlowPanel::child_removed(event_info const& info) {
    widget* const child = widget_of(info);
    // From the back, as lists are emptied, so that clearing a long list is linear.
    auto const found = std::find_if(items.rbegin(), items.rend(), [child](item const& i) {
        return i.kind == widget_item && i.child == child;
    });
    if (found == items.rend())
        return;
    bool const expanded = found->expand;
    items.erase(std::next(found).base());
    if (expanded)
        has_expanding =
            std::any_of(items.begin(), items.end(), [](item const& i) { return i.expand; });
}

void FlowPanel::resize(event_info const& info) {
    // Stretched children follow the cross length and expanding ones the axis length; a list
    // that only took the length of its content places nothing anew.
    math::_vec2<int> const old = unpack_xy(info.value);
    bool const along_x = orientation == horizontal;
    bool const cross_changed = along_x ? old.y != rect.h : old.x != rect.w;
    bool const axis_changed = along_x ? old.x != rect.w : old.y != rect.h;
    if ((fill_cross && cross_changed) || (has_expanding && axis_changed))
        update_layout();
}

void FlowPanel::fit_to_parent() {
    if (parent && (orientation == vertical || orientation == horizontal)) {
        math::ivec4 area = rect;
        if (orientation == vertical) {
            area.w = parent->rect.w - rect.x;
            if (has_expanding)
                area.h = parent->rect.h - rect.y;
        } else {
            area.h = parent->rect.h - rect.y;
            if (has_expanding)
                area.w = parent->rect.w - rect.x;
        }
        // A new size lays the children out again where they depend on it (resize); the
        // same size places nothing anew.
        set_rect(area);
    }
}

std::vector<flow_slot> FlowPanel::layout_slots() const {
    bool const along_x = orientation == horizontal;
    std::vector<flow_slot> slots;
    slots.reserve(items.size());
    for (item const& i : items) {
        if (i.kind == gap_item)
            slots.push_back({i.length, true, false, false});
        else
            slots.push_back({along_x ? i.child->rect.w : i.child->rect.h, false,
                             i.child->is_visible(), i.expand});
    }
    return slots;
}

int FlowPanel::content_length() const {
    return std::max(0,
                    layout_flow(layout_slots(), orientation == horizontal ? rect.w : rect.h).end);
}

void FlowPanel::update_layout() {
    bool const along_x = orientation == horizontal;
    int const axis_length = along_x ? rect.w : rect.h;
    int const cross_length = along_x ? rect.h : rect.w;

    std::vector<flow_slot> const slots = layout_slots();
    flow_layout_result const placed = layout_flow(slots, axis_length);

    // Placing a child fires its handlers, which may add or remove children of this panel;
    // the walk goes over a copy and skips children that have left.
    std::vector<item> const placing = items;
    // Only a change to the window's tree can have taken a child away, so the children are
    // searched only once one happened.
    auto const tree_state = [this] { return window ? window->tree_changes : ~std::uint64_t{0}; };
    std::uint64_t const unchanged = tree_state();
    for (std::size_t n = 0; n < placing.size(); ++n) {
        item const& i = placing[n];
        if (i.kind != widget_item || !slots[n].visible)
            continue;
        if ((!window || tree_state() != unchanged) &&
            std::find(children.begin(), children.end(), i.child) == children.end())
            continue;
        widget& c = *i.child;
        flow_span const span = placed.spans[n];
        if (along_x)
            c.set_rect(
                {span.position, c.rect.y, span.length, fill_cross ? cross_length : c.rect.h});
        else
            c.set_rect(
                {c.rect.x, span.position, fill_cross ? cross_length : c.rect.w, span.length});
    }

    if (fit_content && placed.end != axis_length) {
        int const length = std::max(0, placed.end);
        set_rect(along_x ? math::ivec4{rect.x, rect.y, length, rect.h}
                         : math::ivec4{rect.x, rect.y, rect.w, length});
    }
    // Checked last: the handlers of every move above may have moved children again.
    ordered_axis = children_in_order(children, along_x) ? (along_x ? 1 : 0) : -1;
}

void FlowPanel::draw() {
    ui::drawer* const d = get_drawer();
    if (!d)
        return;
    d->set_brush_color(theme.get_theme_color("default_back_color"));
    d->draw_rect({0, 0, rect.w, rect.h});
}

} // namespace lxsdk::ui
