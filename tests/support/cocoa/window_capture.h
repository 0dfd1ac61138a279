#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "lxsdk/math/vec4.h"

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

// The colours probes look for.
inline constexpr math::vec4 red{1, 0, 0, 1};
inline constexpr math::vec4 green{0, 1, 0, 1};
inline constexpr math::vec4 blue{0, 0, 1, 1};
inline constexpr math::vec4 white{1, 1, 1, 1};
inline constexpr math::vec4 black{0, 0, 0, 1};

// A pixel a test expects: a colour (each channel within 40 of 255 times the colour's), or,
// without one, the window's background as its top-left pixel shows it.
struct probe {
    int x = 0, y = 0;
    std::optional<math::vec4> colour;
    char const* why = "";
};

// One line for each probe the picture does not match, with what it shows there.
std::vector<std::string> failed_probes(captured_window const& shot, std::span<probe const> probes);

// Draws the window's content view now, over the window's background colour as its screen
// shows it; the window need not be on the screen.
captured_window capture_window(window& w);

} // namespace lxsdk::ui::testing
