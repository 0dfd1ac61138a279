#pragma once

#include <cstddef>
#include <cstdint>

#include "lxsdk/math/vec2.h"

// The four bytes (B, G, R, A) of pixel (x, y) in the lock data of an image: a bitmap or the
// backend's native bitmap.
template <class LockData>
std::uint8_t* pixel_at(LockData const& data, int x, int y) {
    return data.data + static_cast<std::size_t>(y) * data.stride + static_cast<std::size_t>(x) * 4;
}

// Makes `image` `size` pixels of one premultiplied BGRA colour.
template <class Image>
void fill(Image& image, lxsdk::math::_vec2<int> size, std::uint8_t b, std::uint8_t g,
          std::uint8_t r, std::uint8_t a) {
    image.create(size);
    auto const data = image.lock();
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x) {
            std::uint8_t* p = pixel_at(data, x, y);
            p[0] = b;
            p[1] = g;
            p[2] = r;
            p[3] = a;
        }
    image.unlock(data);
}
