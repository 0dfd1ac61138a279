#include "lxsdk/ui/window_geometry.h"

#include <cstdint>

#include "lxsdk/ui/native_window.h"

namespace lxsdk::ui {

namespace {

int floor_div(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return static_cast<int>(q);
}

int ceil_div(std::int64_t a, std::int64_t b) {
    return -floor_div(-a, b);
}

} // namespace

window_style style_from_flags(std::uint16_t flags) {
    window_style style;
    if (flags & window_flags::popup)
        style = {.popup = true, .caption = false, .system_menu = false};
    if (flags & window_flags::minimize_box)
        style.minimize_box = true;
    if (flags & window_flags::maximize_box)
        style.maximize_box = true;
    if (flags & window_flags::caption)
        style = {.popup = false, .caption = true, .system_menu = false};
    if (flags & window_flags::resizable)
        style.resizable = true;
    if (flags & window_flags::topmost)
        style.topmost = true;
    if (flags & window_flags::borderless)
        style = {
            .popup = true, .caption = false, .system_menu = false, .resizable = style.resizable};
    return style;
}

hit_zone hit_test(math::_vec2<int> p, math::_vec2<int> size, int border) {
    int const b = border;
    if (p.x < b && p.y < b)
        return hit_zone::top_left;
    if (p.x > size.x - b && p.y < b)
        return hit_zone::top_right;
    if (p.x > size.x - b && p.y > size.y - b)
        return hit_zone::bottom_right;
    if (p.x < b)
        return p.y > size.y - b ? hit_zone::bottom_left : hit_zone::left;
    if (p.y < b)
        return hit_zone::top;
    if (p.x > size.x - b)
        return hit_zone::right;
    if (p.y > size.y - b)
        return hit_zone::bottom;
    return hit_zone::client;
}

int mul_div(int value, int numerator, int denominator) {
    if (denominator == 0)
        return -1;
    std::int64_t const product = static_cast<std::int64_t>(value) * numerator;
    std::int64_t const half = (denominator < 0 ? -denominator : denominator) / 2;
    bool const negative = (product < 0) != (denominator < 0);
    std::int64_t const magnitude = (product < 0 ? -product : product) + half;
    std::int64_t const quotient = magnitude / (denominator < 0 ? -denominator : denominator);
    return static_cast<int>(negative ? -quotient : quotient);
}

math::ivec4 pixels_to_units_outward(math::ivec4 const& ltrb, math::_vec2<int> dpi) {
    return {floor_div(std::int64_t{ltrb.x} * 96, dpi.x),
            floor_div(std::int64_t{ltrb.y} * 96, dpi.y), ceil_div(std::int64_t{ltrb.w} * 96, dpi.x),
            ceil_div(std::int64_t{ltrb.h} * 96, dpi.y)};
}

math::ivec4 units_to_pixels_outward(math::ivec4 const& rect, math::_vec2<int> dpi) {
    return {floor_div(std::int64_t{rect.x} * dpi.x, 96),
            floor_div(std::int64_t{rect.y} * dpi.y, 96),
            ceil_div((std::int64_t{rect.x} + rect.w) * dpi.x, 96),
            ceil_div((std::int64_t{rect.y} + rect.h) * dpi.y, 96)};
}

int center_on(int area_start, int area_size, int client, int framed, int work_start, int work_end) {
    int position = area_start + (area_size - client) / 2;
    if (position + framed > work_end)
        position = work_end - framed;
    if (position < work_start)
        position = work_start + 1;
    return position;
}

math::_vec2<int> fit_on_monitor(math::_vec2<int> position, math::_vec2<int> size,
                                math::ivec4 const& monitor_ltrb) {
    if (position.x + size.x > monitor_ltrb.w)
        position.x = monitor_ltrb.w - size.x;
    if (position.x < monitor_ltrb.x)
        position.x = monitor_ltrb.x;
    if (position.y < monitor_ltrb.y)
        position.y = monitor_ltrb.y;
    if (position.y + size.y > monitor_ltrb.h)
        position.y = monitor_ltrb.h - size.y;
    return position;
}

} // namespace lxsdk::ui
