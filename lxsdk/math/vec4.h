#pragma once

namespace lxsdk::math {

// A colour: red, green, blue and alpha, each from 0 to 1.
struct vec4 {
    float r = 0, g = 0, b = 0, a = 0;

    constexpr vec4() = default;
    constexpr vec4(float red, float green, float blue, float alpha)
        : r(red), g(green), b(blue), a(alpha) {}
    constexpr explicit vec4(float all) : r(all), g(all), b(all), a(all) {}

    friend constexpr bool operator==(vec4 const&, vec4 const&) = default;
};

} // namespace lxsdk::math
