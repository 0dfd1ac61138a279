#pragma once

#include <cstdint>

namespace lxsdk::ui {

// A reference to encoded image bytes built into the program; it never owns them. Theme
// values carry it as raw bytes, so its layout is fixed.
struct image_stream {
    std::uint8_t const* data = nullptr;
    std::uint64_t size = 0;   // 0: no image
    std::uint32_t frames = 1; // equal frames stacked vertically
    float scale = 1.0f;       // pixels per 96-dpi unit

    // What a frame's height divides by: a strip that claims no frames is one picture.
    std::uint32_t frame_count() const { return frames > 0 ? frames : 1; }
};

static_assert(sizeof(image_stream) == 24);

} // namespace lxsdk::ui
