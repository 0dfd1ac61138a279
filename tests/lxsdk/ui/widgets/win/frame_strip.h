#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "lxsdk/math/ivec4.h"
#include "lxsdk/math/vec4.h"
#include "lxsdk/ui/bitmap.h"
#include "lxsdk/ui/image_stream.h"
#include "tests/lxsdk/ui/widgets/win/paint_probe.h"

// A PNG strip of `width`×`height` frames stacked vertically, each filled with one opaque
// 0xRRGGBB colour, for checking which frame a widget draws.
inline std::vector<std::uint8_t> frame_strip(int width, int height,
                                             std::initializer_list<std::uint32_t> rgb) {
    lxsdk::ui::bitmap strip;
    strip.create({width, height * static_cast<int>(rgb.size())});
    auto const pixels = strip.lock();
    int frame = 0;
    for (std::uint32_t colour : rgb) {
        for (int y = frame * height; y < (frame + 1) * height; ++y) {
            for (int x = 0; x < width; ++x) {
                std::uint8_t* p = pixels.data + static_cast<std::size_t>(y) * pixels.stride +
                                  static_cast<std::size_t>(x) * 4;
                p[0] = static_cast<std::uint8_t>(colour);
                p[1] = static_cast<std::uint8_t>(colour >> 8);
                p[2] = static_cast<std::uint8_t>(colour >> 16);
                p[3] = 0xFF;
            }
        }
        ++frame;
    }
    strip.unlock(pixels);
    std::vector<std::uint8_t> png;
    strip.save_png(png);
    return png;
}

inline lxsdk::ui::image_stream stream_of(std::vector<std::uint8_t> const& png,
                                         std::uint32_t frames) {
    return {png.data(), png.size(), frames, 1.0f};
}

inline std::uint32_t rgb_at(painted_window const& shot, int x, int y) {
    auto const p = shot.at(x, y);
    return static_cast<std::uint32_t>(p.r << 16 | p.g << 8 | p.b);
}

// An opaque theme colour from 0xRRGGBB.
inline lxsdk::math::vec4 colour_of(std::uint32_t rgb) {
    return {static_cast<float>(rgb >> 16 & 0xFF) / 255.0f,
            static_cast<float>(rgb >> 8 & 0xFF) / 255.0f, static_cast<float>(rgb & 0xFF) / 255.0f,
            1.0f};
}

// The brightest channel value anywhere in a rectangle of the paint: whether, and how
// strongly, light text was drawn there on a dark ground.
inline int brightest_in(painted_window const& shot, lxsdk::math::ivec4 const& area) {
    int best = 0;
    for (int y = area.y; y < area.y + area.h; ++y)
        for (int x = area.x; x < area.x + area.w; ++x) {
            auto const p = shot.at(x, y);
            best = std::max({best, p.r, p.g, p.b});
        }
    return best;
}
