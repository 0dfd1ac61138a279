#pragma once

#include <cstddef>
#include <cstdint>

namespace lxsdk::ui::pixel_convert {

// Premultiplied BGRA (4 bytes a pixel) to straight colour, as image files store it: BGRA
// when `keep_alpha`, else BGR (3 bytes a pixel). Each channel is c * 255 / alpha, rounded
// and capped at 255; a fully transparent pixel has no colour and becomes 0.
void unpremultiply(std::uint8_t const* source, std::uint8_t* destination, std::size_t pixels,
                   bool keep_alpha);

} // namespace lxsdk::ui::pixel_convert
