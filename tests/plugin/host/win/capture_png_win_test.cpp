// Capture PNGs against the system's codec: its decoder must read back from them what it
// reads from its own encoder's file of the same frame, which is at most a little smaller.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "lxsdk/ui/bitmap.h"
#include "plugin/host/capture_png.h"
#include "tools/standin_host/frame_pattern.h"

namespace {

using standin::frame_pattern;

// A bitmap holding the stand-in host's picture, premultiplied as a captured frame is.
void fill(lxsdk::ui::bitmap& image, frame_pattern pattern, int width, int height) {
    image.create({width, height});
    auto const pixels = image.lock();
    for (int y = 0; y < height; ++y) {
        std::uint8_t* out = pixels.data + static_cast<std::size_t>(y) * pixels.stride;
        for (int x = 0; x < width; ++x, out += 4) {
            std::array<std::uint8_t, 4> argb{};
            if (pattern == frame_pattern::landscape)
                argb = standin::landscape_pixel(x, y, height);
            else
                for (int c = 0; c < 4; ++c)
                    argb[static_cast<std::size_t>(c)] = standin::pattern_value(pattern, x, y, c);
            out[0] = argb[3];
            out[1] = argb[2];
            out[2] = argb[1];
            out[3] = argb[0];
        }
    }
    image.unlock(pixels);
}

std::vector<std::uint8_t> decoded_pixels(std::vector<std::uint8_t> const& png) {
    lxsdk::ui::bitmap image;
    if (png.empty() || !image.load_image(png.data(), png.size(), 1.0f))
        return {};
    auto const pixels = image.lock();
    std::vector<std::uint8_t> out;
    for (int y = 0; y < pixels.pixel_size.y; ++y) {
        std::uint8_t const* row = pixels.data + static_cast<std::size_t>(y) * pixels.stride;
        out.insert(out.end(), row, row + static_cast<std::size_t>(pixels.pixel_size.x) * 4);
    }
    image.unlock(pixels);
    return out;
}

TEST(CapturePngWin, TheSystemsDecoderReadsWhatItReadsFromItsOwnEncoder) {
    struct {
        frame_pattern pattern;
        int width;
        int height;
        char const* why;
    } const cases[] = {
        {frame_pattern::opaque, 1, 1, "one pixel"},
        {frame_pattern::translucent, 7, 5, "an odd size and every level of alpha"},
        {frame_pattern::opaque, 33, 3, "more workers than rows"},
        {frame_pattern::landscape, 480, 270, "a landscape"},
    };
    for (auto const& c : cases) {
        lxsdk::ui::bitmap frame;
        fill(frame, c.pattern, c.width, c.height);
        std::vector<std::uint8_t> systems;
        frame.save_png(systems);
        auto const expected = decoded_pixels(systems);
        ASSERT_FALSE(expected.empty()) << c.why;
        EXPECT_EQ(decoded_pixels(encode_capture_png(frame)), expected) << c.why;
    }
}

TEST(CapturePngWin, ALandscapeIsAtMostFourTenthsLargerThanTheSystemsFile) {
    lxsdk::ui::bitmap frame;
    fill(frame, frame_pattern::landscape, 1920, 1080);
    std::vector<std::uint8_t> systems;
    frame.save_png(systems);
    auto const ours = encode_capture_png(frame);
    ASSERT_FALSE(systems.empty());
    EXPECT_LE(static_cast<double>(ours.size()), 1.4 * static_cast<double>(systems.size()))
        << ours.size() << " bytes against " << systems.size();
}

TEST(CapturePngWin, AnEmptyBitmapSavesNothing) {
    lxsdk::ui::bitmap empty;
    EXPECT_TRUE(encode_capture_png(empty).empty());
}

} // namespace
