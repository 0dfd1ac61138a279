#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "lxsdk/base/string_view.h"
#include "lxsdk/math/ivec4.h"
#include "lxsdk/math/vec2.h"
#include "lxsdk/math/vec4.h"
#include "lxsdk/ui/event_object.h"
#include "lxsdk/ui/theme.h"

namespace lxsdk::ui {

class drawer;
class window;

// One edge kept at a fixed distance from the same edge of the parent.
struct anchor_margin {
    bool on = false;
    int margin = 0;
};

struct anchors {
    anchor_margin top, bottom, left, right;
};

// The rectangle that anchoring gives a widget inside a parent of the given size; edges
// without an anchor keep their position and the size stays unless both opposite edges are
// anchored.
math::ivec4 anchored_rect(math::ivec4 rect, anchors const& edges, math::_vec2<int> parent_size);

// A rectangle (96-dpi units, relative to the parent) in a tree of widgets inside one window.
// A widget draws nothing itself: drawing and input are handlers registered through the event
// manager. Neither the parent nor the window owns a widget.
class widget : public event_object {
public:
    widget();
    ~widget() override;

    // Joins the parent's tree and window, becomes shown and fires create (16).
    void create(widget& parent_widget, math::ivec4 const& area);
    // A window's root: covers {0, 0, area width, area height}.
    void create(ui::window& owner_window, math::ivec4 const& area);

    void add_child(widget* child);
    void remove_child(widget* child);
    // What add_child and remove_child do to the tree, without telling this widget: for a
    // container that keeps its own account of its children and moves many at once.
    void attach_child(widget* child);
    void detach_child(widget* child);

    void show(bool s);
    void set_parent_visibility(bool v);
    virtual bool is_visible() const;
    void enable(bool e);
    void set_parent_enable(bool v);
    // Enabled itself and through every ancestor.
    bool is_usable() const { return enabled && parent_enabled; }

    void set_rect(math::ivec4 const& area);
    void update_anchor(math::_vec2<int> parent_size);
    math::_vec2<int> calc_absolute_pos() const;
    // Asks for a repaint of the widget's rectangle; nothing while it has no window.
    void update();

    void set_background(math::vec4 const& colour);
    void set_name(utils::string_view text);

    void focus();
    bool has_focus() const;

    // The window's drawer, through which the widget paints and measures text; null while
    // the widget has no window or the window has no drawer yet.
    ui::drawer* get_drawer() const;

    // A (widget, key) pair that already has a timer keeps its first one.
    void add_timer(std::uint32_t key, std::uint32_t milliseconds, bool once);
    void remove_timer(std::uint32_t key);

    ui::theme theme{this};
    bool created = false;
    widget* parent = nullptr;
    ui::window* window = nullptr;
    std::vector<widget*> children;
    std::string name = "Widget";
    bool shown = false;
    bool parent_visible = true;
    bool focusable = false;
    bool enabled = true;
    bool parent_enabled = true;
    math::ivec4 rect;
    anchor_margin anchor_top, anchor_bottom, anchor_left, anchor_right;
    bool shadow = false;
    math::_vec2<int> shadow_offset;
    int shadow_size = 20;
    // The axis (0 down, 1 across) along which both edges of the children, in child order,
    // never go back, as the panel that placed them found it; -1 when nothing is known. The
    // paint walk then finds the children that meet a region by bisection instead of
    // looking at every one. Adding, removing or moving a child forgets it; a shadow set on
    // a child afterwards is drawn once the panel places its children again.
    int ordered_axis = -1;

private:
    void create(math::ivec4 const& area);
    void repaint(math::ivec4 const& absolute) const;
    bool has_child(widget const* child) const;
};

} // namespace lxsdk::ui
