#include <gtest/gtest.h>

#include "lxsdk/ui/cocoa_drawer_geometry.h"

namespace lxsdk::ui::cocoa_drawer_geometry {
namespace {

using math::_vec2;
using math::ivec4;

TEST(CocoaDrawerGeometry, TextBoxPerVerticalAlignment) {
    struct row {
        ivec4 rect;
        text_valign valign;
        double text_height;
        box expected;
        char const* why;
    };
    row const rows[] = {
        {{10, 20, 100, 20}, text_valign::top, 14, {11, 20, 100, 20}, "top: only 1 to the right"},
        {{10, 20, 100, 20},
         text_valign::center,
         14,
         {11, 21, 100, 22},
         "centre: exact centre 23, moved 2 up and 2 taller"},
        {{10, 20, 100, 20},
         text_valign::bottom,
         14,
         {11, 28, 100, 20},
         "bottom: the text's foot 2 below the box"},
        {{0, 0, 50, 15}, text_valign::center, 14, {1, -1.5, 50, 17}, "half units are kept"},
        {{0, 0, 50, 10},
         text_valign::center,
         14,
         {1, -4, 50, 12},
         "a box lower than its text centres above its top"},
        {{5, 5, 40, 30},
         static_cast<text_valign>(7),
         14,
         {6, 5, 40, 30},
         "a value outside the list lays out as top"},
    };
    for (row const& r : rows)
        EXPECT_EQ(text_box(r.rect, r.valign, r.text_height), r.expected) << r.why;
}

TEST(CocoaDrawerGeometry, TextSizeIsOneWiderAndTruncated) {
    EXPECT_EQ(text_size(10.2, 14.9), (_vec2<int>{11, 14})) << "the height gains nothing";
    EXPECT_EQ(text_size(0, 0), (_vec2<int>{1, 0}));
    EXPECT_EQ(text_size(99.99, 13.0), (_vec2<int>{100, 13}));
}

TEST(CocoaDrawerGeometry, FontWeights) {
    struct row {
        font_weight weight;
        int expected;
    };
    row const rows[] = {
        {font_weight::bold, 8},
        {font_weight::normal, 5},
        {font_weight::light, 2},
        {static_cast<font_weight>(9), 2},
    };
    for (row const& r : rows)
        EXPECT_EQ(font_weight_value(r.weight), r.expected) << static_cast<int>(r.weight);
}

TEST(CocoaDrawerGeometry, ImageSourceIsTurnedBottomUp) {
    struct row {
        ivec4 source;
        float scale;
        int pixel_height;
        box expected;
        char const* why;
    };
    row const rows[] = {
        {{0, 0, 16, 16}, 1, 16, {0, 0, 16, 16}, "the whole image"},
        {{0, 0, 16, 8}, 1, 16, {0, 8, 16, 8}, "the top half is the upper half bottom-up"},
        {{4, 12, 8, 4}, 1, 16, {4, 0, 8, 4}, "the bottom strip starts at 0"},
        {{2, 3, 4, 5}, 2, 40, {4, 24, 8, 10}, "a 2x image takes pixels, not units"},
    };
    for (row const& r : rows)
        EXPECT_EQ(image_source(r.source, r.scale, r.pixel_height), r.expected) << r.why;
}

} // namespace
} // namespace lxsdk::ui::cocoa_drawer_geometry
