#pragma once

#include <span>
#include <vector>

#include "lxsdk/ui/event_info.h"
#include "lxsdk/ui/widget.h"

namespace lxsdk::ui {

// One item along a flow panel's axis: a fixed gap, or a widget with its current length.
struct flow_slot {
    int length = 0;
    bool gap = false;
    bool visible = true;
    bool expand = false;
};

struct flow_span {
    int position = 0;
    int length = 0;

    friend bool operator==(flow_span const&, flow_span const&) = default;
};

// Where each slot lies along the axis of a panel `axis_length` long. Every slot's length
// counts in the free length, hidden widgets included, but only gaps and visible widgets
// take room; expanding widgets share the free length equally. `end` is where the content
// stops. Gaps and hidden widgets get a span of no meaning.
struct flow_layout_result {
    std::vector<flow_span> spans;
    int end = 0;
};
flow_layout_result layout_flow(std::vector<flow_slot> const& slots, int axis_length);

// The length each of `expanding` items gains from `free_length`: nothing when there is no
// such item or no free length (content longer than the panel shrinks no widget).
int flow_share(int free_length, int expanding);

// Stacks its children along one axis in the order they were added, with optional fixed
// gaps; it can follow its parent's size, stretch its children across the other axis and
// take the length of its content. Owners call update_layout after adding children.
class FlowPanel : public widget {
public:
    static constexpr int widget_item = 0;
    static constexpr int gap_item = 2;

    struct item {
        union {
            widget* child = nullptr;
            int length; // of a gap
        };
        int kind = widget_item;
        bool expand = false;
    };

    // Orientation 0 stacks children one under another, 1 side by side.
    FlowPanel(int orientation, bool fit_parent, bool fit_content, bool fill_cross);
    ~FlowPanel() override;

    // Appends a fixed gap; the next update_layout places it.
    void add_space();
    // Every child out at once (the gaps stay), and rows back in at the end at once, as
    // remove_child and add_child would do one by one but without their events, which only
    // the panel itself hears: for an owner that keeps the rows of a long list for later.
    // Rows that come back belong to the panel's window, have no parent and are no flow
    // panels: they never expand.
    void remove_children();
    void add_children(std::span<widget* const> rows);
    void update_layout();
    // How long update_layout would make the content along the axis, without placing anything.
    int content_length() const;

    int orientation;
    bool fill_cross;
    bool fit_parent;
    bool fit_content;
    bool has_expanding = false;
    std::vector<item> items;

private:
    void on_create();
    item item_of(widget* child) const;
    void child_added(event_info const& info);
    void child_removed(event_info const& info);
    void resize(event_info const& info);
    void fit_to_parent();
    std::vector<flow_slot> layout_slots() const;
    void draw();
};

} // namespace lxsdk::ui
