#include <gtest/gtest.h>

#include "lxsdk/ui/image_strip.h"

using lxsdk::math::_vec2;
using lxsdk::math::ivec4;
using lxsdk::ui::image_stream;
using lxsdk::ui::image_strip;

namespace {

TEST(ImageStrip, FramesDivideTheHeightAndStackFromTheTop) {
    struct row {
        char const* why;
        _vec2<int> size;
        std::uint32_t claimed;
        _vec2<int> frame;
        std::uint32_t frames;
    };
    row const rows[] = {
        {"one picture", {16, 16}, 1, {16, 16}, 1},
        {"four frames", {13, 52}, 4, {13, 13}, 4},
        {"a height that does not divide evenly is cut", {10, 31}, 3, {10, 10}, 3},
        {"a strip that claims no frames is one picture", {10, 30}, 0, {10, 30}, 1},
    };
    for (row const& r : rows) {
        image_stream stream;
        stream.frames = r.claimed;
        image_strip const strip = image_strip::of(r.size, stream);
        EXPECT_EQ(strip.frame_size, r.frame) << r.why;
        EXPECT_EQ(strip.frames, r.frames) << r.why;
    }
    image_strip const strip{{13, 13}, 4};
    EXPECT_EQ(strip.frame(0), (ivec4{0, 0, 13, 13}));
    EXPECT_EQ(strip.frame(3), (ivec4{0, 39, 13, 13}));
}

} // namespace
