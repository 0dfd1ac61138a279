#pragma once

#include <cstdint>
#include <vector>

#include "lxsdk/math/ivec4.h"
#include "lxsdk/math/vec2.h"
#include "lxsdk/ui/bitmap.h"
#include "lxsdk/ui/event_info.h"
#include "lxsdk/ui/widget.h"

namespace lxsdk::ui {

enum class scroll_type : int { vertical = 0, horizontal = 1 };

// The thumb of a bar, along the bar's axis.
struct scroll_thumb {
    int max_position = 0; // how far the content can scroll, never below 0
    float ratio = 0;      // thumb travel per unit of content position; 0 when nothing scrolls
    int start = 0;        // from the bar's start, arrow button included
    int length = 0;
};

// `bar_length` and `thickness` are the bar's size along and across its axis, `button_length`
// the length of each arrow button (0 without buttons); the panel and viewport lengths and the
// scroll position are along the axis. The thumb is never shorter than the bar is thick.
scroll_thumb layout_scroll_thumb(int bar_length, int thickness, int button_length, int panel_length,
                                 int viewport_length, int position);

// A panel coordinate kept where the content still covers the viewport: [-max_position, 0].
int clamp_scroll_coordinate(int coordinate, int max_position);

// The content position that puts the thumb at `travel` units into its travel; 0 when the
// thumb cannot travel (ratio 0).
int scroll_position_for(int travel, float ratio);

// The panel coordinate after its viewport changed length: a scrolled panel whose end came
// inside the viewport moves so that its end meets the viewport's end, or back to 0 when it
// now fits; any other panel stays.
int coordinate_after_viewport_resize(int coordinate, int panel_length, int viewport_length);

// Scrolls a content panel inside its parent (the viewport) by moving it to zero or a negative
// offset along one axis. The bar fires nothing itself: others watch the panel's move event.
// Derived bars replace the three drawing operations.
class ScrollBar : public widget {
public:
    ScrollBar(scroll_type type, bool has_buttons);
    ~ScrollBar() override;

    // Null detaches the bar, as the panel's destruction does. Throws std::invalid_argument for the
    // bar itself or a panel without a parent (it has no viewport), leaving the bar as it was.
    void set_scroll_panel(widget* panel);
    // Unless exact, the value is first cut down to a multiple of `step`.
    void set_value(int value, bool exact);
    void scroll(int delta, bool exact);

    void update_bar();
    void resize();
    void scroll_panel_parent_resize();

    scroll_type type;
    bool has_buttons;
    bitmap arrows;
    math::ivec4 bar_rect;
    math::ivec4 first_button;
    math::ivec4 second_button;
    bool dragging = false;
    math::_vec2<int> drag_offset;
    int position = 0;
    int max_position = 0;
    int step = 10;
    float ratio = 0;
    widget* scroll_panel = nullptr;

protected:
    virtual void draw_buttons(math::ivec4 const& rect, bool first, bitmap& arrow_image);
    virtual void draw_bar(math::ivec4 const& rect);
    virtual void draw_background(math::ivec4 const& rect);

private:
    void on_create();
    void draw();
    void mouse_down(event_info const& info);
    void mouse_up(event_info const& info);
    void mouse_move();
    void mouse_wheel(event_info const& info);

    bool vertical() const { return type == scroll_type::vertical; }
    int along(math::_vec2<int> p) const { return vertical() ? p.y : p.x; }
    int length_of(widget const& w) const { return vertical() ? w.rect.h : w.rect.w; }
    int coordinate_of(widget const& w) const { return vertical() ? w.rect.y : w.rect.x; }
    int button_length() const;
    math::ivec4 track() const;
    void drop_panel();
    void panel_destroyed();
    void move_panel_to(int coordinate);
    void stop_dragging();

    std::vector<std::uint32_t> panel_connections;
};

} // namespace lxsdk::ui
