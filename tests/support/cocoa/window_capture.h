#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace lxsdk::ui {
class window;
}

namespace lxsdk::ui::testing {

// What a toolkit window shows: its content view drawn into a bitmap, one pixel per point.
struct captured_window {
    using rgba = std::array<std::uint8_t, 4>;

    int width = 0;
    int height = 0;
    // Rows top to bottom, 4 bytes each pixel: red, green, blue, alpha, straight colour.
    std::vector<std::uint8_t> pixels;

    rgba at(int x, int y) const {
        std::size_t const i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                               static_cast<std::size_t>(x)) *
                              4;
        return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
    }
};

// Draws the window's content view now, over the window's background colour as its screen
// shows it; the window need not be on the screen.
captured_window capture_window(window& w);

} // namespace lxsdk::ui::testing
