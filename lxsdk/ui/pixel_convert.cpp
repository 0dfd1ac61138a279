/*
 * Divides alpha back out of the colours, pixel by pixel, reading four bytes and writing four or
 * three.
 */
#include "lxsdk/ui/pixel_convert.h"

#include <algorithm>

namespace lxsdk::ui::pixel_convert {

namespace {

std::uint8_t straight(std::uint8_t channel, std::uint8_t alpha) {
    if (alpha == 0)
        return 0;
    // Adding half of alpha rounds to nearest: channel 64 at alpha 128 gives 16384 / 128 = 128. A
    // channel above its alpha overshoots, as 200 at 100 gives 510, hence the cap.
    unsigned const value = (channel * 255u + alpha / 2u) / alpha;
    return static_cast<std::uint8_t>(std::min(value, 255u));
}

} // namespace

void unpremultiply(std::uint8_t const* source, std::uint8_t* destination, std::size_t pixels,
                   bool keep_alpha) {
    std::size_t const step = keep_alpha ? 4 : 3;
    for (std::size_t i = 0; i < pixels; ++i, source += 4, destination += step) {
        std::uint8_t const alpha = source[3];
        destination[0] = straight(source[0], alpha);
        destination[1] = straight(source[1], alpha);
        destination[2] = straight(source[2], alpha);
        if (keep_alpha)
            destination[3] = alpha;
    }
}

} // namespace lxsdk::ui::pixel_convert
