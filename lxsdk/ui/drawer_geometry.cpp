/*
 * Computes, without any graphics call, the numbers a drawer needs: stroke insets, shadow pieces
 * and their fall-off, image placement, text extents and caret advances. The functions share no
 * state and can be called in any order; results depend on the arguments alone. Rectangles come in
 * as integer units and leave as float edges where sub-unit positions matter. The shadow is split
 * in two: one function places the pieces, the other gives the alpha ramp for their gradients.
 */
#include "lxsdk/ui/drawer_geometry.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace lxsdk::ui::drawer_geometry {

// With a pen of 1, {0, 0, 10, 10} gives edges 0.5, 0.5, 9.5, 9.5.
edges border_edges(math::ivec4 const& r, float pen_width) {
    float const p = pen_width / 2.0f;
    edges const e = to_edges(r);
    return {e.left + p, e.top + p, e.right - p, e.bottom - p};
}

float line_shift(float pen_width) {
    float const half = pen_width / 2.0f;
    return half - std::floor(half);
}

std::array<gradient_stop, shadow_stop_count> shadow_stops() {
    std::array<gradient_stop, shadow_stop_count> stops{};
    for (int i = 0; i < shadow_stop_count; ++i) {
        // m runs from 1 down to -1, so alpha goes from 1 at i = 0 through about 0.22 at i = 10 to
        // about 0.002 at i = 20, whose position is 20/21, just short of the end.
        double const m = 1.0 - 0.1 * i;
        // 0.72 = 2 * 0.6^2: a Gaussian fall-off of deviation 0.6 over the 2-unit range of m.
        double const alpha = std::pow(3.0, -((m - 1.0) * (m - 1.0)) / 0.72);
        stops[static_cast<std::size_t>(i)] = {static_cast<float>(i) / shadow_stop_count,
                                              static_cast<float>(alpha)};
    }
    return stops;
}

std::vector<shadow_piece> shadow_layout(math::ivec4 const& rect, math::_vec2<int> const& offset,
                                        unsigned size) {
    std::vector<shadow_piece> pieces;
    if (size == 0)
        return pieces;
    int const s = static_cast<int>(size);
    // The band straddles the shifted rectangle's edge: for size 10, 7 units lie outside and 3
    // inside. A width of 100 at x = 0 gives left -7, in_left 3, in_right 97, right 107.
    int const k = s * 7 / 10;
    int const x = rect.x + offset.x;
    int const y = rect.y + offset.y;
    float const left = static_cast<float>(x - k);
    float const top = static_cast<float>(y - k);
    float const right = static_cast<float>(x + rect.w + k);
    float const bottom = static_cast<float>(y + rect.h + k);
    float const n = static_cast<float>(s);
    // The inner edges of the band of width `size`.
    float const in_left = left + n, in_top = top + n, in_right = right - n, in_bottom = bottom - n;

    // In a box narrower than two bands the corners meet in its middle instead of
    // overlapping there (which would darken the overlap twice); their centres stay put so
    // the fall-off is the same.
    float const mid_x = (left + right) / 2, mid_y = (top + bottom) / 2;
    // Width 4 with size 10 gives in_left 3 and in_right 1, so both corners stop at the middle, 2.
    float const corner_left = std::min(in_left, mid_x), corner_right = std::max(in_right, mid_x);
    float const corner_top = std::min(in_top, mid_y), corner_bottom = std::max(in_bottom, mid_y);
    auto corner = [&](edges area, float cx, float cy) {
        pieces.push_back({shadow_piece::corner, area, cx, cy, cx, cy, n});
    };
    corner({left, top, corner_left, corner_top}, in_left, in_top);
    corner({corner_right, top, right, corner_top}, in_right, in_top);
    corner({left, corner_bottom, corner_left, bottom}, in_left, in_bottom);
    corner({corner_right, corner_bottom, right, bottom}, in_right, in_bottom);

    // A box narrower than two bands has no inside and no strips across the narrow side.
    auto strip = [&](edges area, float fx, float fy, float tx, float ty) {
        if (area.right > area.left && area.bottom > area.top)
            pieces.push_back({shadow_piece::strip, area, fx, fy, tx, ty, 0});
    };
    // Each gradient runs along one axis, so the other coordinate stays 0 at both ends. It starts
    // at the inner edge even where the area is cut shorter, which keeps it in step with the
    // neighbouring corners.
    strip({in_left, top, in_right, corner_top}, 0, in_top, 0, top);
    strip({in_left, corner_bottom, in_right, bottom}, 0, in_bottom, 0, bottom);
    strip({left, in_top, corner_left, in_bottom}, in_left, 0, left, 0);
    strip({corner_right, in_top, right, in_bottom}, in_right, 0, right, 0);

    if (in_right > in_left && in_bottom > in_top)
        pieces.push_back({shadow_piece::inner, {in_left, in_top, in_right, in_bottom}});
    return pieces;
}

math::_vec2<int> image_units(math::_vec2<int> const& pixel_size, float scale) {
    // Written as a negation so that a NaN scale is turned away along with zero and negative ones.
    if (!(scale > 0.0f))
        return {};
    return {static_cast<int>(static_cast<float>(pixel_size.x) / scale),
            static_cast<int>(static_cast<float>(pixel_size.y) / scale)};
}

math::ivec4 image_destination(math::ivec4 const& rect, math::_vec2<int> const& image_size,
                              bool stretch) {
    if (stretch)
        return rect;
    // Keeps the divisions below away from zero; stretching needs no image size and has already
    // returned.
    if (image_size.x <= 0 || image_size.y <= 0)
        return {rect.x, rect.y, 0, 0};
    // A 200 x 100 image in {0, 0, 100, 100} gets f = 0.5 and lands at {0, 25, 100, 50}.
    float const f = std::min(static_cast<float>(rect.w) / static_cast<float>(image_size.x),
                             static_cast<float>(rect.h) / static_cast<float>(image_size.y));
    int const w = static_cast<int>(static_cast<float>(image_size.x) * f);
    int const h = static_cast<int>(static_cast<float>(image_size.y) * f);
    return {rect.x + (rect.w - w) / 2, rect.y + (rect.h - h) / 2, w, h};
}

edges source_pixels(math::ivec4 const& source, float scale) {
    edges const e = to_edges(source);
    return {e.left * scale, e.top * scale, e.right * scale, e.bottom * scale};
}

// Adding before truncating makes the result exceed the measured extent even when that is whole:
// 10.0 and 10.9 both give 11.
math::_vec2<int> text_extent(float width, float height) {
    return {static_cast<int>(width + 1.0f), static_cast<int>(height + 1.0f)};
}

float layout_bound(int max) {
    return max == 0 ? FLT_MAX : static_cast<float>(max);
}

std::vector<float> char_positions(std::vector<cluster> const& clusters, std::size_t unit_count) {
    std::vector<float> positions(unit_count + 1, 0.0f);
    std::size_t unit = 0;
    for (cluster const& c : clusters) {
        // Also keeps the write at unit + 1 inside the list.
        if (unit >= unit_count)
            break;
        positions[unit + 1] = c.width;
        // A zero-length cluster still takes one unit, or the next would overwrite its width.
        // Lengths 1, 2, 1 with widths 5, 8, 6 over 4 units give 0, 5, 8, 0, 6.
        unit += std::max<std::size_t>(c.length, 1);
    }
    return positions;
}

} // namespace lxsdk::ui::drawer_geometry
