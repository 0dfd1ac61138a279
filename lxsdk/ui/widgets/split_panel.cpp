#include "lxsdk/ui/widgets/split_panel.h"

#include <algorithm>
#include <cstdint>

#include "lxsdk/ui/drawer.h"
#include "lxsdk/ui/event_manager.h"
#include "lxsdk/ui/event_value.h"
#include "lxsdk/ui/mouse.h"
#include "lxsdk/ui/window.h"

namespace lxsdk::ui {

namespace {

constexpr char const* thickness_key = "splitpanel_split_thickness";
constexpr int half_mark_length = 20;

float ratio_at(int position, int length, int thickness) {
    return static_cast<float>(position + thickness / 2) / static_cast<float>(length);
}

} // namespace

int split_bar_position(int length, float ratio, int thickness) {
    return static_cast<int>(static_cast<float>(length) * ratio) - thickness / 2;
}

split_state clamp_split_position(split_state split, int length, int thickness, int min_first,
                                 int min_second, bool force) {
    if (split.position < min_first)
        split.position = min_first;
    else if (length - min_second - thickness < split.position)
        split.position = length - min_second - thickness;
    else if (!force)
        return split;
    if (length > 0)
        split.ratio = ratio_at(split.position, length, thickness);
    return split;
}

split_state resize_split(split_state split, int length, int previous_length, int thickness,
                         bool first_fixed, bool second_fixed) {
    float const half = static_cast<float>(thickness) * 0.5f;
    if (first_fixed) {
        if (length > 0)
            split.ratio = (static_cast<float>(split.position) + half) / static_cast<float>(length);
    } else if (second_fixed) {
        if (length > 0)
            split.ratio = (static_cast<float>(split.position + length - previous_length) + half) /
                          static_cast<float>(length);
    } else {
        split.position = split_bar_position(length, split.ratio, thickness);
    }
    return split;
}

int drag_split_position(int cursor, int press_offset, int length, int thickness) {
    // Too short a panel for the range leaves the bar at its start limit.
    return std::max(thickness, std::min(cursor - press_offset, length - 2 * thickness));
}

split_panes split_pane_spans(int position, int length, int bar_thickness) {
    return {std::max(0, position), position + bar_thickness,
            std::max(0, length - position - bar_thickness)};
}

SplitPanel::SplitPanel() {
    bind_event(this, event_type::create, &SplitPanel::on_create, this);
}

SplitPanel::~SplitPanel() {
    // Let go while the panel is whole: releasing reports the loss back through the window.
    if (mouse::get_captured_widget() == this)
        mouse::release_widget(*this);
}

int SplitPanel::thickness() const {
    return theme.get_theme_int(thickness_key);
}

void SplitPanel::set_bar_position(int p) {
    if (along_x())
        split_rect.x = p;
    else
        split_rect.y = p;
}

void SplitPanel::centre_bar() {
    int const t = thickness();
    split_rect = along_x() ? math::ivec4{(rect.w - t) / 2, 0, t, rect.h}
                           : math::ivec4{0, (rect.h - t) / 2, rect.w, t};
}

void SplitPanel::on_create() {
    bind_event(this, event_type::resize, &SplitPanel::resize, this);
    bind_event(this, event_type::mouse_down, &SplitPanel::mouse_down, this);
    bind_event(this, event_type::mouse_up, &SplitPanel::mouse_up, this);
    bind_event(this, event_type::mouse_enter, &SplitPanel::mouse_enter, this, true);
    bind_event(this, event_type::mouse_leave, &SplitPanel::mouse_enter, this, false);
    bind_event(this, event_type::mouse_move, &SplitPanel::mouse_move, this);
    bind_event(this, event_type::draw, &SplitPanel::draw, this);
    bind_event(this, event_type::theme_changed, &SplitPanel::theme_changed, this);
    bind_event(this, event_type::capture_lost, &SplitPanel::end_drag, this);

    centre_bar();
    for (GenericPanel* pane : {&pane_a, &pane_b}) {
        pane->create(*this, {0, 0, 0, 0});
        pane->set_background(theme.get_theme_color("default_back_color"));
    }
    update_layout();
}

void SplitPanel::set_ratio(float r) {
    ratio = std::clamp(r, 0.0f, 1.0f);
    set_bar_position(split_bar_position(length(), ratio, thickness()));
    clamp_split(false);
    update_layout();
}

void SplitPanel::swap_panels() {
    std::swap(min_first, min_second);
    std::swap(first, second);
    std::swap(first_fixed, second_fixed);
    ratio = 1.0f - ratio;
    set_bar_position(split_bar_position(length(), ratio, thickness()));
    if (along_x())
        split_rect.h = rect.h;
    else
        split_rect.w = rect.w;
    clamp_split(false);
    update_layout();
}

void SplitPanel::clamp_split(bool force) {
    split_state const clamped = clamp_split_position({bar_position(), ratio}, length(), thickness(),
                                                     min_first, min_second, force);
    set_bar_position(clamped.position);
    ratio = clamped.ratio;
}

void SplitPanel::update_layout() {
    int const p = bar_position();
    if (along_x()) {
        split_panes const panes = split_pane_spans(p, rect.w, split_rect.w);
        first->set_rect({0, 0, panes.first_length, rect.h});
        second->set_rect({panes.second_position, 0, panes.second_length, rect.h});
    } else {
        split_panes const panes = split_pane_spans(p, rect.h, split_rect.h);
        first->set_rect({0, 0, rect.w, panes.first_length});
        second->set_rect({0, panes.second_position, rect.w, panes.second_length});
    }
    update();
    event_manager::instance().fire_event(this, event_type::value_changed,
                                         reinterpret_cast<std::uintptr_t>(&ratio));
}

void SplitPanel::resize(event_info const& info) {
    math::_vec2<int> const previous = unpack_xy(info.value);
    if (previous.x == rect.w && previous.y == rect.h)
        return;
    split_state const resized =
        resize_split({bar_position(), ratio}, length(), along_x() ? previous.x : previous.y,
                     thickness(), *first_fixed, *second_fixed);
    set_bar_position(resized.position);
    ratio = resized.ratio;
    if (along_x())
        split_rect.h = rect.h;
    else
        split_rect.w = rect.w;
    if (*first_fixed || *second_fixed)
        set_ratio(ratio);
    clamp_split(false);
    update_layout();
}

void SplitPanel::mouse_down(event_info const& info) {
    if (info.value != 0)
        return;
    dragging = true;
    math::_vec2<int> const cursor = mouse::get_position(this);
    drag_offset = {cursor.x - split_rect.x, cursor.y - split_rect.y};
    mouse::capture_widget(*this);
    update();
}

void SplitPanel::mouse_up(event_info const& info) {
    if (info.value != 0)
        return;
    if (mouse::get_captured_widget() == this)
        mouse::release_widget(*this);
    end_drag();
}

void SplitPanel::end_drag() {
    dragging = false;
    update();
}

void SplitPanel::mouse_enter(bool entered) {
    if (entered)
        mouse::set_cursor(along_x() ? cursor::size_we : cursor::size_ns);
    else
        mouse::set_cursor(cursor::arrow);
    hovered = entered;
    update();
}

void SplitPanel::mouse_move() {
    if (!dragging)
        return;
    math::_vec2<int> const cursor = mouse::get_position(this);
    int const along = along_x() ? cursor.x : cursor.y;
    int const offset = along_x() ? drag_offset.x : drag_offset.y;
    set_bar_position(drag_split_position(along, offset, length(), thickness()));
    clamp_split(true);
    update_layout();
}

void SplitPanel::draw() {
    ui::drawer* const d = get_drawer();
    if (!d)
        return;
    d->set_brush_color(theme.get_theme_color("default_back_color"));
    d->draw_rect({0, 0, rect.w, rect.h});
    d->set_brush_color(theme.get_theme_color("splitpanel_back_color"));
    d->draw_rect(split_rect);

    int const t = thickness();
    math::vec4 mark = theme.get_theme_color("splitpanel_mark_color");
    if (hovered)
        mark.a = 1.0f;
    d->set_pen_style(pen_style::solid);
    d->set_pen_color(mark, 1.0f);
    math::ivec4 const& bar = split_rect;
    if (along_x())
        d->draw_line({bar.x + t / 2, rect.h / 2 - half_mark_length},
                     {bar.x + t / 2, rect.h / 2 + half_mark_length});
    else
        d->draw_line({rect.w / 2 - half_mark_length, bar.y + t / 2},
                     {rect.w / 2 + half_mark_length, bar.y + t / 2});

    d->set_pen_color(theme.get_theme_color("splitpanel_border_color"), 1.0f);
    if (along_x()) {
        d->draw_line({bar.x, 0}, {bar.x, rect.h});
        d->draw_line({bar.x + bar.w - 1, 0}, {bar.x + bar.w - 1, rect.h});
    } else {
        d->draw_line({0, bar.y}, {rect.w, bar.y});
        d->draw_line({0, bar.y + bar.h - 1}, {rect.w, bar.y + bar.h - 1});
    }
}

void SplitPanel::theme_changed(event_info const& info) {
    if (is_theme_key(info, thickness_key)) {
        centre_bar();
        set_ratio(ratio);
    }
    update();
}

} // namespace lxsdk::ui
