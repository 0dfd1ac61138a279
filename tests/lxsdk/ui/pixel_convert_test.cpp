#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "lxsdk/ui/pixel_convert.h"

namespace lxsdk::ui::pixel_convert {
namespace {

TEST(PixelConvert, PremultipliedBecomesStraightColour) {
    struct row {
        std::array<std::uint8_t, 4> premultiplied; // B, G, R, A
        std::array<std::uint8_t, 4> straight;
        char const* why;
    };
    row const rows[] = {
        {{10, 20, 30, 255}, {10, 20, 30, 255}, "opaque pixels keep their colour"},
        {{64, 32, 0, 128}, {128, 64, 0, 128}, "half transparent: 127.5 and 63.75 rounded"},
        {{1, 1, 1, 2}, {128, 128, 128, 2}, "rounds to nearest"},
        {{0, 0, 0, 0}, {0, 0, 0, 0}, "fully transparent has no colour"},
        {{9, 9, 9, 0}, {0, 0, 0, 0}, "invalid colour under zero alpha is dropped"},
        {{200, 0, 0, 100}, {255, 0, 0, 100}, "a channel above alpha is capped"},
    };
    for (row const& r : rows) {
        std::array<std::uint8_t, 4> with_alpha{};
        unpremultiply(r.premultiplied.data(), with_alpha.data(), 1, true);
        EXPECT_EQ(with_alpha, r.straight) << r.why;
        std::array<std::uint8_t, 4> without{0xEE, 0xEE, 0xEE, 0xEE};
        unpremultiply(r.premultiplied.data(), without.data(), 1, false);
        EXPECT_EQ(without,
                  (std::array<std::uint8_t, 4>{r.straight[0], r.straight[1], r.straight[2], 0xEE}))
            << r.why << " (three bytes, nothing written beyond)";
    }
}

TEST(PixelConvert, RowsPackThreeOrFourBytesAPixel) {
    std::vector<std::uint8_t> const source = {1, 2, 3, 255, 4, 5, 6, 255};
    std::vector<std::uint8_t> packed(6);
    unpremultiply(source.data(), packed.data(), 2, false);
    EXPECT_EQ(packed, (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6}));
    std::vector<std::uint8_t> full(8);
    unpremultiply(source.data(), full.data(), 2, true);
    EXPECT_EQ(full, source);
}

} // namespace
} // namespace lxsdk::ui::pixel_convert
