#include "lxsdk/ui/widgets/scroll_bar.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <stdexcept>

#include "lxsdk/ui/drawer.h"
#include "lxsdk/ui/event_manager.h"
#include "lxsdk/ui/mouse.h"
#include "lxsdk/ui/window.h"

namespace lxsdk::ui {

namespace theme_images {
extern unsigned char const scroll_arrows_png[];
extern std::size_t const scroll_arrows_png_size;
} // namespace theme_images

namespace {

constexpr std::uint64_t left_button = 0;
constexpr int grip_gap = 3;
constexpr int grip_inset = 4;
// The arrow image is an 8×8 diamond: each half is one arrow.
constexpr int arrow_size = 8;
constexpr int arrow_half = 4;
// Far beyond any real wheel step, and small enough to convert to int safely.
constexpr double wheel_limit = 1e6;

} // namespace

scroll_thumb layout_scroll_thumb(int bar_length, int thickness, int button_length, int panel_length,
                                 int viewport_length, int position) {
    scroll_thumb thumb;
    thumb.max_position = std::max(panel_length - viewport_length, 0);
    int const track = bar_length - 2 * button_length;
    thumb.length = std::max(thickness, track - thumb.max_position);
    // A bar too short for its thumb gives the thumb no travel, rather than a negative one
    // that would run the content against the drag.
    if (thumb.max_position != 0 && track > thumb.length)
        thumb.ratio =
            static_cast<float>(track - thumb.length) / static_cast<float>(thumb.max_position);
    thumb.start = button_length + static_cast<int>(static_cast<float>(position) * thumb.ratio);
    return thumb;
}

int clamp_scroll_coordinate(int coordinate, int max_position) {
    return std::clamp(coordinate, -max_position, 0);
}

int scroll_position_for(int travel, float ratio) {
    if (ratio == 0)
        return 0;
    return static_cast<int>(static_cast<float>(travel) / ratio);
}

int coordinate_after_viewport_resize(int coordinate, int panel_length, int viewport_length) {
    if (coordinate < 0 && coordinate + panel_length < viewport_length)
        return std::min(viewport_length - panel_length, 0);
    return coordinate;
}

ScrollBar::ScrollBar(scroll_type orientation, bool buttons)
    : type(orientation), has_buttons(buttons) {
    bind_event(this, event_type::create, &ScrollBar::on_create, this);
}

ScrollBar::~ScrollBar() {
    // A bar destroyed mid-drag must not leave the window routing every move to freed memory.
    stop_dragging();
}

void ScrollBar::on_create() {
    bind_event(this, event_type::draw, &ScrollBar::draw, this);
    bind_event(this, event_type::mouse_down, &ScrollBar::mouse_down, this);
    bind_event(this, event_type::mouse_up, &ScrollBar::mouse_up, this);
    bind_event(this, event_type::mouse_move, &ScrollBar::mouse_move, this);
    bind_event(this, event_type::mouse_wheel, &ScrollBar::mouse_wheel, this);
    bind_event(this, event_type::resize, &ScrollBar::resize, this);
    bind_event(this, event_type::capture_lost, &ScrollBar::stop_dragging, this);
    arrows.load_image(theme_images::scroll_arrows_png, theme_images::scroll_arrows_png_size, 1.0f);
    resize();
}

void ScrollBar::set_scroll_panel(widget* panel) {
    if (panel == this)
        throw std::invalid_argument("a scroll bar cannot scroll itself");
    if (panel && !panel->parent)
        throw std::invalid_argument("the scroll panel has no parent to scroll in");
    // The earlier panel stops reaching the bar: its moves must not drive this bar any more.
    drop_panel();
    scroll_panel = panel;
    if (panel) {
        math::ivec4 area = panel->rect;
        (vertical() ? area.y : area.x) = 0;
        panel->set_rect(area);
        panel_connections = {
            bind_event(panel, event_type::resize, &ScrollBar::update_bar, this),
            bind_event(panel, event_type::move, &ScrollBar::update_bar, this),
            bind_event(panel, event_type::mouse_wheel, &ScrollBar::mouse_wheel, this),
            bind_event(panel->parent, event_type::resize, &ScrollBar::scroll_panel_parent_resize,
                       this),
            // The panel may die first, before or after its viewport.
            bind_event(panel, event_type::destroyed, &ScrollBar::panel_destroyed, this),
        };
    }
    update_bar();
}

void ScrollBar::drop_panel() {
    for (std::uint32_t id : panel_connections)
        event_manager::instance().remove_event(id);
    panel_connections.clear();
    scroll_panel = nullptr;
}

void ScrollBar::panel_destroyed() {
    drop_panel();
    update_bar();
}

void ScrollBar::move_panel_to(int coordinate) {
    math::ivec4 area = scroll_panel->rect;
    (vertical() ? area.y : area.x) = clamp_scroll_coordinate(coordinate, max_position);
    scroll_panel->set_rect(area);
}

void ScrollBar::set_value(int value, bool exact) {
    if (!scroll_panel)
        return;
    if (!exact)
        value -= value % step;
    move_panel_to(-value);
}

void ScrollBar::scroll(int delta, bool) {
    if (!scroll_panel)
        return;
    move_panel_to(coordinate_of(*scroll_panel) + delta);
}

int ScrollBar::button_length() const {
    if (!has_buttons)
        return 0;
    return vertical() ? rect.w : rect.h;
}

math::ivec4 ScrollBar::track() const {
    int const b = button_length();
    return vertical() ? math::ivec4{0, b, rect.w, rect.h - 2 * b}
                      : math::ivec4{b, 0, rect.w - 2 * b, rect.h};
}

void ScrollBar::resize() {
    if (has_buttons && vertical()) {
        first_button = {0, 0, rect.w, rect.w};
        second_button = {0, rect.h - rect.w, rect.w, rect.w};
    } else if (has_buttons) {
        first_button = {0, 0, rect.h, rect.h};
        second_button = {rect.w - rect.h, 0, rect.h, rect.h};
    } else {
        first_button = second_button = {};
    }
    bar_rect = track();
    update_bar();
}

void ScrollBar::update_bar() {
    if (!scroll_panel || !scroll_panel->parent) {
        bar_rect = track();
        update();
        return;
    }
    scroll_thumb const thumb = layout_scroll_thumb(
        length_of(*this), vertical() ? rect.w : rect.h, button_length(), length_of(*scroll_panel),
        length_of(*scroll_panel->parent), -coordinate_of(*scroll_panel));
    max_position = thumb.max_position;
    position = -coordinate_of(*scroll_panel);
    ratio = thumb.ratio;
    bar_rect = vertical() ? math::ivec4{0, thumb.start, rect.w, thumb.length}
                          : math::ivec4{thumb.start, 0, thumb.length, rect.h};
    // Content that shrank while scrolled would leave a blank gap past its end; moving the
    // panel comes back here through its move event with the position in range.
    if (position > max_position) {
        set_value(max_position, true);
        return;
    }
    update();
}

void ScrollBar::scroll_panel_parent_resize() {
    if (scroll_panel && scroll_panel->parent) {
        int const coordinate = coordinate_of(*scroll_panel);
        int const moved = coordinate_after_viewport_resize(coordinate, length_of(*scroll_panel),
                                                           length_of(*scroll_panel->parent));
        if (moved != coordinate) {
            math::ivec4 area = scroll_panel->rect;
            (vertical() ? area.y : area.x) = moved;
            scroll_panel->set_rect(area);
        }
    }
    update_bar();
}

void ScrollBar::stop_dragging() {
    if (!dragging)
        return;
    dragging = false;
    // The platform may have taken the capture away already.
    if (mouse::get_captured_widget() == this)
        mouse::release_widget(*this);
}

void ScrollBar::mouse_down(event_info const& info) {
    if (info.value != left_button)
        return;
    math::_vec2<int> const p = mouse::get_position(this);
    if (math::contains_inclusive(bar_rect, p)) {
        int const travel = static_cast<int>(static_cast<float>(position) * ratio);
        drag_offset = {p.x - travel, p.y - travel};
        dragging = true;
        mouse::capture_widget(*this);
        return;
    }
    if (has_buttons &&
        (math::contains_inclusive(first_button, p) || math::contains_inclusive(second_button, p)))
        return;
    int const c = along(p);
    int const start = vertical() ? bar_rect.y : bar_rect.x;
    int const length = vertical() ? bar_rect.h : bar_rect.w;
    if (c < start)
        set_value(scroll_position_for(c, ratio), true);
    else if (c > start + length)
        set_value(scroll_position_for(c - length, ratio), true);
}

void ScrollBar::mouse_move() {
    if (!dragging)
        return;
    int const c = along(mouse::get_position(this)) - along(drag_offset);
    set_value(scroll_position_for(c, ratio), false);
}

void ScrollBar::mouse_up(event_info const& info) {
    if (info.value != left_button)
        return;
    if (dragging) {
        stop_dragging();
        return;
    }
    if (!scroll_panel || !has_buttons)
        return;
    math::_vec2<int> const p = mouse::get_position(this);
    if (math::contains_inclusive(first_button, p))
        scroll(step, true);
    else if (math::contains_inclusive(second_button, p))
        scroll(-step, true);
}

void ScrollBar::mouse_wheel(event_info const& info) {
    double const notches = std::clamp(std::bit_cast<double>(info.value), -wheel_limit, wheel_limit);
    scroll(static_cast<int>(notches), true);
}

void ScrollBar::draw() {
    draw_background(rect);
    draw_bar(bar_rect);
    if (has_buttons) {
        draw_buttons(first_button, true, arrows);
        draw_buttons(second_button, false, arrows);
    }
}

void ScrollBar::draw_background(math::ivec4 const& area) {
    ui::drawer* const d = get_drawer();
    if (!d)
        return;
    d->set_brush_color(theme.get_theme_color("scroll_back_color"));
    d->draw_rect({0, 0, area.w, area.h});
}

void ScrollBar::draw_bar(math::ivec4 const& area) {
    ui::drawer* const d = get_drawer();
    if (!d)
        return;
    d->set_brush_color(theme.get_theme_color("scroll_bar_back_color"));
    d->draw_rect(area);
    d->set_pen_color(theme.get_theme_color("scroll_bar_line_color"), 1.0f);
    for (int offset : {-grip_gap, 0, grip_gap}) {
        if (vertical()) {
            int const y = area.y + area.h / 2 + offset;
            d->draw_line({grip_inset, y}, {area.w - grip_inset, y});
        } else {
            int const x = area.x + area.w / 2 + offset;
            d->draw_line({x, grip_inset}, {x, area.h - grip_inset});
        }
    }
}

void ScrollBar::draw_buttons(math::ivec4 const& area, bool first, bitmap& arrow_image) {
    ui::drawer* const d = get_drawer();
    if (!d)
        return;
    d->set_brush_color(theme.get_theme_color("scroll_button_back_color"));
    d->draw_rect(area);
    d->set_pen_color(theme.get_theme_color("scroll_button_line_color"), 1.0f);
    d->set_pen_style(pen_style::solid);
    if (vertical())
        d->draw_line({area.x, area.y}, {area.x + area.w, area.y});
    else
        d->draw_line({area.x, area.y}, {area.x, area.y + area.h});
    if (!arrow_image.is_loaded())
        return;
    if (vertical())
        d->draw_image({area.x + area.w / 2 - arrow_half, area.y + area.h / 2 - arrow_half / 2},
                      arrow_image, {0, first ? 0 : arrow_half, arrow_size, arrow_half});
    else
        d->draw_image({area.x + area.h / 2 - arrow_half / 2, area.y + area.w / 2 - arrow_half},
                      arrow_image, {first ? 0 : arrow_half, 0, arrow_half, arrow_size});
}

} // namespace lxsdk::ui
