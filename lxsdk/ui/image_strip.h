#pragma once

#include <cstdint>

#include "lxsdk/math/ivec4.h"
#include "lxsdk/math/vec2.h"
#include "lxsdk/ui/image_stream.h"

namespace lxsdk::ui {

// A theme image as a control draws it: equal frames stacked vertically. Taken once, when the
// image is loaded, so every draw uses the frames of the picture it actually holds.
struct image_strip {
    math::_vec2<int> frame_size; // in 96-dpi units: the image's width and its height / frames
    std::uint32_t frames = 1;    // never 0

    // The strip of an image of `size` units loaded from `stream`.
    static image_strip of(math::_vec2<int> size, image_stream const& stream) {
        std::uint32_t const count = stream.frame_count();
        return {{size.x, size.y / static_cast<int>(count)}, count};
    }

    // The source rectangle of frame `index`, counted from the top.
    math::ivec4 frame(std::uint32_t index) const {
        return {0, static_cast<int>(index) * frame_size.y, frame_size.x, frame_size.y};
    }
};

} // namespace lxsdk::ui
