#pragma once

#include "lxsdk/math/vec2.h"

namespace lxsdk::math {

// A rectangle: position and size.
struct ivec4 {
    int x = 0, y = 0, w = 0, h = 0;

    constexpr ivec4() = default;
    constexpr ivec4(int left, int top, int width, int height)
        : x(left), y(top), w(width), h(height) {}

    friend constexpr bool operator==(ivec4 const&, ivec4 const&) = default;
};

// Whether `p` lies in `r` with all four edges included: x <= p.x <= x + w, and the same for
// y. Thumbs, buttons and tooltip areas are hit this way.
constexpr bool contains_inclusive(ivec4 const& r, _vec2<int> p) {
    return r.x <= p.x && p.x <= r.x + r.w && r.y <= p.y && p.y <= r.y + r.h;
}

} // namespace lxsdk::math
