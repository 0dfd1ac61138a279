#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "lxsdk/math/ivec4.h"
#include "lxsdk/math/vec2.h"

// The arithmetic of the drawer, apart from any graphics interface so that every platform
// shares it and it can be checked without one.
namespace lxsdk::ui::drawer_geometry {

// A rectangle by its edges, as the graphics interfaces take it.
struct edges {
    float left = 0, top = 0, right = 0, bottom = 0;

    friend constexpr bool operator==(edges const&, edges const&) = default;
};

inline constexpr edges to_edges(math::ivec4 const& r) {
    return {static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.x + r.w),
            static_cast<float>(r.y + r.h)};
}

// Clip rectangles arrive as {left, top, right, bottom}.
inline constexpr edges clip_edges(math::ivec4 const& ltrb) {
    return {static_cast<float>(ltrb.x), static_cast<float>(ltrb.y), static_cast<float>(ltrb.w),
            static_cast<float>(ltrb.h)};
}

// The stroke of a border runs on its centre line, so the rectangle is inset by half the
// pen to keep the whole stroke inside `r` (a 1-unit pen lands on pixel centres).
edges border_edges(math::ivec4 const& r, float pen_width);

// The shift that puts a line of `pen_width` on pixel centres: the fractional part of half
// the width (0.5 for 1, 0 for 2).
float line_shift(float pen_width);

// The shadow's fall-off: `shadow_stop_count` stops at i / 21 with black at alpha
// 3^(-(m - 1)^2 / 0.72), m = 1 - 0.1 i: opaque at the inner side, fading outward.
inline constexpr int shadow_stop_count = 21;
struct gradient_stop {
    float position = 0;
    float alpha = 0;
};
std::array<gradient_stop, shadow_stop_count> shadow_stops();

// One piece of a drop shadow. Corners are radial fills centred on `from` with radius
// `radius`; strips are linear fills from `from` (the inner side) to `to` (the outer side);
// the inner box is a solid fill.
struct shadow_piece {
    enum kind_type { corner, strip, inner } kind = inner;
    edges area;
    float from_x = 0, from_y = 0, to_x = 0, to_y = 0;
    float radius = 0;
};

// The shadow of `rect` moved by `offset`: the box reaches k = size * 7 / 10 (integer)
// beyond it on every side; four size x size corners, four strips of width `size` between
// them and the solid rest. The pieces tile the box without overlapping, also when it is
// narrower than two bands. Nothing for a size of 0.
std::vector<shadow_piece> shadow_layout(math::ivec4 const& rect, math::_vec2<int> const& offset,
                                        unsigned size);

// The size of an image in 96-dpi units: trunc(pixels / scale).
math::_vec2<int> image_units(math::_vec2<int> const& pixel_size, float scale);

// Where an image of `image_size` units goes in `rect`: the whole rectangle when
// stretching, else the image scaled by min(rect w / image w, rect h / image h),
// truncated, and centred with integer halving. An empty result means nothing is drawn.
math::ivec4 image_destination(math::ivec4 const& rect, math::_vec2<int> const& image_size,
                              bool stretch);

// A source rectangle in units as pixel edges of an image of `scale` pixels per unit.
edges source_pixels(math::ivec4 const& source, float scale);

// The measured extent plus one unit each way, truncated.
math::_vec2<int> text_extent(float width, float height);

// A layout bound of 0 means no bound.
float layout_bound(int max);

// One text cluster: how many UTF-16 units it covers and its advance.
struct cluster {
    std::uint32_t length = 0;
    float width = 0;
};

// 0 followed by one entry per UTF-16 unit: each cluster's width on its first unit, 0 on
// the rest. Clusters that run past `unit_count` are cut; units that no cluster covers get
// 0, so the list always has unit_count + 1 entries.
std::vector<float> char_positions(std::vector<cluster> const& clusters, std::size_t unit_count);

} // namespace lxsdk::ui::drawer_geometry
