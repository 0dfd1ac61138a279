#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "lxsdk/base/string_view.h"
#include "lxsdk/math/ivec4.h"
#include "lxsdk/math/vec2.h"
#include "lxsdk/ui/event_info.h"
#include "lxsdk/ui/event_object.h"
#include "lxsdk/ui/native_window.h"
#include "lxsdk/ui/widget.h"

namespace lxsdk::ui {

class drawer;
class ime;
class Tooltip;

// Why a widget got or lost the keyboard focus (the value of focus_in and focus_out).
enum class focus_cause : std::uint64_t { mouse = 0, keyboard = 1, program = 2 };

struct tooltip_entry {
    math::ivec4 area; // in the widget's own coordinates
    std::string title;
    std::string text;
};

// A top-level window: a root widget "BaseWidget" covering the client area, the platform
// window that reports input, paints and timers, and the routing of those to the widgets.
// Application windows derive from it and hold their widgets as members.
class window : public event_object {
public:
    window();
    ~window() override;

    void create(utils::string_view title, math::ivec4 const& rect, std::uint16_t flags);
    void create(window& owner_window, utils::string_view title, math::ivec4 const& rect,
                std::uint16_t flags);

    void show(bool s);
    void show_no_focus();
    int show_modal();
    void end_modal(int result);

    void set_rect(math::ivec4 const& rect);
    void update_rect(math::ivec4 const& rect);
    void center_window();
    void capture_mouse();
    void release_mouse();

    widget& get_root_widget() { return root; }
    void add_widget(widget* w);
    void remove_widget(widget* w);
    // Lets go of `w` as the hovered and focused widget and as the tooltip's, as when it leaves
    // the window: for a widget taken out of the tree to be used again later, so that the next
    // mouse move enters whatever lies under the cursor.
    void forget_widget(widget* w);
    void set_focus(widget* w, focus_cause cause);
    void focus_next_widget();
    void focus_previous_widget();
    // `p` is relative to the root; null outside it.
    widget* get_widget_at_pos(math::_vec2<int> p);

    void set_tooltip(widget* w, math::ivec4 const& area, utils::string_view title,
                     utils::string_view text);
    void remove_tooltip(widget* w);
    void process_tooltip_timer();

    // Platform input, already in 96-dpi units, routed to the widgets; always true.
    bool process_event(event_type type, std::uint64_t value);
    // Paints `w` and its subtree where it meets `clip` ({left, top, right, bottom}, window
    // units).
    void process_draw(widget* w, math::ivec4 const& clip);

    std::unique_ptr<ui::native_window> native_window;
    std::unique_ptr<ui::drawer> drawer;
    std::unique_ptr<ui::ime> ime; // after the drawer, so it goes first
    window* owner = nullptr;
    widget* focused = nullptr;
    widget* hovered = nullptr;
    std::vector<widget*> widgets;
    std::unique_ptr<Tooltip> tooltip;
    std::unordered_map<widget*, std::vector<tooltip_entry>> tooltip_map;
    float tooltip_time = 0;
    widget* tooltip_widget = nullptr;
    math::ivec4 tooltip_area;
    int modal_result = 0;
    math::_vec2<int> draw_offset;
    // Counts widgets joining or leaving the window and children joining or leaving a parent,
    // so the paint walk can tell in constant time that its pointers still hold.
    std::uint64_t tree_changes = 0;
    bool mouse_tracking = false;

private:
    bool is_registered(widget const* w) const;
    // Fires on a widget of this window and answers whether it still exists afterwards.
    bool fire_on(widget* w, event_type type, std::uint64_t value);
    // The paint walk below `process_draw`; `region` is the part of `clip` inside every
    // ancestor of `w`.
    void draw_subtree(widget* w, math::ivec4 const& clip, math::ivec4 const& region);
    void route_mouse_move(std::uint64_t value);
    void route_key_char(std::uint64_t value);
    void move_focus(widget* next);
    void hide_tooltip();

    // Cleared by the destructor: routing checks it after each handler, since a handler may
    // destroy the window that is routing.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);

public:
    widget root; // last, so it is destroyed first
};

} // namespace lxsdk::ui
