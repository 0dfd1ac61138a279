// Bitmaps decoded by AppKit and drawn by the Cocoa drawer into a toolkit window.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "lxsdk/ui/bitmap.h"
#include "lxsdk/ui/drawer.h"
#include "lxsdk/ui/window.h"
#include "lxsdk/utils/png_writer.h"
#include "lxsdk/utils/thread_pool.h"
#include "tests/support/cocoa/painted_widget.h"
#include "tests/support/cocoa/window_capture.h"

namespace lxsdk::ui {
namespace {

using namespace testing;

// A PNG of `side` x `side` pixels in four quadrants: red top left, green top right, blue
// bottom left, white bottom right, so that a probe tells place, size and orientation apart.
std::vector<std::uint8_t> quadrants_png(int side) {
    utils::thread_pool pool(1);
    utils::png_writer writer(pool);
    return writer.encode(side, side, [side](std::uint32_t y, std::uint8_t* out) {
        for (int x = 0; x < side; ++x) {
            bool const right = x >= side / 2;
            bool const bottom = static_cast<int>(y) >= side / 2;
            math::vec4 const c = bottom ? (right ? white : blue) : (right ? green : red);
            out[x * 4] = static_cast<std::uint8_t>(c.r * 255);
            out[x * 4 + 1] = static_cast<std::uint8_t>(c.g * 255);
            out[x * 4 + 2] = static_cast<std::uint8_t>(c.b * 255);
            out[x * 4 + 3] = 255;
        }
    });
}

TEST(CocoaBitmap, AnEmbeddedImageKeepsItsScale) {
    std::vector<std::uint8_t> const png = quadrants_png(40);
    struct row {
        float scale;
        math::_vec2<int> size;
        char const* why;
    };
    row const rows[] = {
        {1, {40, 40}, "one pixel per unit"},
        {2, {20, 20}, "a 2x image measures half its representation"},
    };
    for (row const& r : rows) {
        bitmap image;
        ASSERT_TRUE(image.load_image(png.data(), png.size(), r.scale)) << r.why;
        EXPECT_TRUE(image.is_loaded()) << r.why;
        EXPECT_EQ(image.get_size(), r.size) << r.why;
        image.unload();
        EXPECT_FALSE(image.is_loaded()) << r.why;
    }
}

TEST(CocoaBitmap, BytesNoRepresentationIsMadeOfLeaveItNotLoaded) {
    std::vector<std::uint8_t> const png = quadrants_png(8);
    std::vector<std::uint8_t> const garbage(64, 0x5A);
    std::vector<std::uint8_t> const cut(png.begin(), png.begin() + 16);
    std::vector<std::uint8_t> const tiff_start{'M', 'M', 0, 42, 0};
    struct row {
        std::vector<std::uint8_t> const* bytes;
        std::uint64_t size;
        char const* why;
    };
    row const rows[] = {
        {&garbage, garbage.size(), "no image format at all"},
        {&cut, cut.size(), "a PNG cut short after its signature"},
        {&png, 0, "no bytes"},
        {&tiff_start, tiff_start.size(), "a TIFF header cut short"},
    };
    for (row const& r : rows) {
        bitmap fresh;
        EXPECT_FALSE(fresh.load_image(r.bytes->data(), r.size, 1)) << r.why;
        EXPECT_FALSE(fresh.is_loaded()) << r.why;
        EXPECT_EQ(fresh.get_size(), (math::_vec2<int>{0, 0})) << r.why;

        bitmap kept;
        ASSERT_TRUE(kept.load_image(png.data(), png.size(), 1));
        EXPECT_FALSE(kept.load_image(r.bytes->data(), r.size, 2)) << r.why;
        EXPECT_TRUE(kept.is_loaded()) << r.why << ": the image loaded before stays";
        EXPECT_EQ(kept.get_size(), (math::_vec2<int>{8, 8})) << r.why;
    }
}

TEST(CocoaBitmap, ImagesAreDrawnAtTheirPlaceAndScale) {
    std::vector<std::uint8_t> const png = quadrants_png(40);
    bitmap image;
    ASSERT_TRUE(image.load_image(png.data(), png.size(), 2)); // 20 x 20 units
    window w;
    w.create("images", {40, 40, 200, 60}, 0);
    painted_widget canvas(w, [&](drawer& d) {
        d.draw_image({10, 10}, image, {0, 0, 20, 20});
        d.draw_image({40, 10}, image, {10, 0, 10, 10});
        d.draw_image({60, 10, 60, 30}, image, false);
        d.draw_image({130, 10, 40, 20}, image, true);
    });
    canvas.create(w.get_root_widget(), {0, 0, 200, 60});
    captured_window const shot = capture_window(w);
    probe const probes[] = {
        {11, 11, red, "whole at a point: upright, top left"},
        {28, 11, green, "... top right"},
        {11, 28, blue, "... bottom left"},
        {28, 28, white, "... bottom right"},
        {31, 20, {}, "... 20 units wide, not its 40 pixels"},
        {20, 31, {}, "... 20 units high"},
        {41, 11, green, "a part: the top-right quadrant"},
        {48, 18, green, "... all of it"},
        {51, 15, {}, "... 10 units wide"},
        {45, 21, {}, "... 10 units high"},
        {76, 11, red, "fitted into 60 x 30: 30 x 30, centred at 75"},
        {104, 11, green, "..."},
        {76, 38, blue, "..."},
        {104, 38, white, "..."},
        {73, 25, {}, "... left of the fitted image"},
        {107, 25, {}, "... right of it"},
        {131, 11, red, "stretched to 40 x 20"},
        {168, 11, green, "..."},
        {131, 28, blue, "..."},
        {168, 28, white, "..."},
        {171, 20, {}, "... and no further"},
    };
    EXPECT_THAT(failed_probes(shot, probes), ::testing::IsEmpty());
}

} // namespace
} // namespace lxsdk::ui
