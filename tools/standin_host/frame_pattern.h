#pragma once

#include <cstdint>

namespace standin {

// The picture the stand-in host renders, as 8-bit values of channel c (0 alpha, 1 red,
// 2 green, 3 blue) of the pixel at x, y of the rendered frame: every channel differs from
// its neighbours, so a pixel read from the wrong place, a channel out of order or a row
// start taken from the wrong offset changes the result. Opaque unless translucent; the
// colour is premultiplied, as a host's worlds hold it, so no colour channel exceeds alpha.
// Worlds of 16 and 32 bits hold the same values scaled to their own full value, so a
// frame converted back to 8 bits gives exactly these bytes.
enum class frame_pattern { opaque, translucent, full };

inline std::uint8_t pattern_value(frame_pattern pattern, std::int64_t x, std::int64_t y, int c) {
    if (pattern == frame_pattern::full)
        return 255;
    std::int64_t const alpha =
        pattern == frame_pattern::translucent ? ((x + y) * 16 + 15) & 0xFF : 255;
    if (c == 0)
        return static_cast<std::uint8_t>(alpha);
    std::int64_t const colour = (x * 5 + y * 3 + c * 70) & 0xFF;
    return static_cast<std::uint8_t>((colour * alpha + 127) / 255);
}

} // namespace standin
