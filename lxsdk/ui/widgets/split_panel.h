#pragma once

#include "lxsdk/math/ivec4.h"
#include "lxsdk/math/vec2.h"
#include "lxsdk/ui/event_info.h"
#include "lxsdk/ui/widget.h"
#include "lxsdk/ui/widgets/generic_panel.h"

namespace lxsdk::ui {

// The split arithmetic along the split axis: the bar's position (its leading edge) and the
// ratio (bar position + half the thickness) / panel length. A panel without length keeps its
// ratio, since no ratio can be measured on it.
struct split_state {
    int position = 0;
    float ratio = 0.5f;
};

// (int)(length × ratio) − half the thickness.
int split_bar_position(int length, float ratio, int thickness);

// Keeps the bar from making the first pane shorter than `min_first` or the second shorter
// than `min_second`. The ratio follows the bar when it had to move, or always with `force`.
split_state clamp_split_position(split_state split, int length, int thickness, int min_first,
                                 int min_second, bool force);

// The bar position and ratio after the panel's length changed from `previous_length`: a
// fixed first pane keeps its length, a fixed second pane keeps its length, otherwise the
// ratio places the bar. Limiting comes afterwards.
split_state resize_split(split_state split, int length, int previous_length, int thickness,
                         bool first_fixed, bool second_fixed);

// Where a dragged bar goes: the cursor less the press offset, kept a thickness away from
// the panel's start and two from its end.
int drag_split_position(int cursor, int press_offset, int length, int thickness);

// The panes' extents along the axis for a bar at `position`; lengths are never negative.
struct split_panes {
    int first_length = 0;
    int second_position = 0;
    int second_length = 0;
};
split_panes split_pane_spans(int position, int length, int bar_thickness);

// Two panes separated by a draggable bar. The split is held as a ratio of the panel's
// length; a fixed pane keeps its length when the panel is resized, each pane has a minimum
// length, and the panes can be exchanged. Every layout fires value_changed (26) with the
// address of `ratio`. Owners put their widgets into `first` and `second`.
class SplitPanel : public widget {
public:
    SplitPanel();
    ~SplitPanel() override;

    void set_ratio(float r);
    void swap_panels();
    void clamp_split(bool force);
    void update_layout();

    // 1: side by side with a vertical bar, split along x; 0: stacked, split along y.
    int orientation = 1;
    GenericPanel pane_a;
    GenericPanel pane_b;
    widget* first = &pane_a;
    widget* second = &pane_b;
    int min_first = 0;
    int min_second = 0;
    bool hovered = false;
    bool fixed_a = false;
    bool fixed_b = false;
    bool* first_fixed = &fixed_a;
    bool* second_fixed = &fixed_b;
    math::ivec4 split_rect;
    math::_vec2<int> drag_offset;
    bool dragging = false;
    float ratio = 0.5f;

private:
    void on_create();
    void resize(event_info const& info);
    void mouse_down(event_info const& info);
    void mouse_up(event_info const& info);
    void end_drag();
    void mouse_enter(bool entered);
    void mouse_move();
    void draw();
    void theme_changed(event_info const& info);

    bool along_x() const { return orientation == 1; }
    int thickness() const;
    int length() const { return along_x() ? rect.w : rect.h; }
    int bar_position() const { return along_x() ? split_rect.x : split_rect.y; }
    void set_bar_position(int p);
    void centre_bar();
};

} // namespace lxsdk::ui
