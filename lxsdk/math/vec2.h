#pragma once

namespace lxsdk::math {

// A point or a size.
template <class T>
struct _vec2 {
    T x{}, y{};

    constexpr _vec2() = default;
    constexpr _vec2(T first, T second) : x(first), y(second) {}

    friend constexpr bool operator==(_vec2 const&, _vec2 const&) = default;
};

} // namespace lxsdk::math
