#pragma once

namespace lxsdk::math {

// A rectangle: position and size.
struct ivec4 {
    int x = 0, y = 0, w = 0, h = 0;

    constexpr ivec4() = default;
    constexpr ivec4(int left, int top, int width, int height)
        : x(left), y(top), w(width), h(height) {}

    friend constexpr bool operator==(ivec4 const&, ivec4 const&) = default;
};

} // namespace lxsdk::math
