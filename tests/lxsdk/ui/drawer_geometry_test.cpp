#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "lxsdk/ui/drawer_geometry.h"

namespace lxsdk::ui::drawer_geometry {
namespace {

using math::_vec2;
using math::ivec4;

TEST(DrawerGeometry, BordersAndLinesSitOnPixelCentres) {
    struct row {
        float pen;
        edges border; // of {10, 20, 30, 40}
        float shift;
        char const* why;
    };
    row const rows[] = {
        {1.0f, {10.5f, 20.5f, 39.5f, 59.5f}, 0.5f, "a 1-unit pen strokes pixel centres"},
        {2.0f, {11.0f, 21.0f, 39.0f, 59.0f}, 0.0f, "a 2-unit pen's rectangle is inset by 1"},
        {3.0f, {11.5f, 21.5f, 38.5f, 58.5f}, 0.5f, "odd widths shift by a half again"},
        {0.5f, {10.25f, 20.25f, 39.75f, 59.75f}, 0.25f, "thin pens keep the fraction"},
    };
    for (row const& r : rows) {
        EXPECT_EQ(border_edges({10, 20, 30, 40}, r.pen), r.border) << r.why;
        EXPECT_FLOAT_EQ(line_shift(r.pen), r.shift) << r.why;
    }
}

TEST(DrawerGeometry, ShadowStopsFadeFromOpaqueLikeAGaussian) {
    auto const stops = shadow_stops();
    ASSERT_EQ(stops.size(), 21u);
    for (std::size_t i = 0; i < stops.size(); ++i) {
        EXPECT_FLOAT_EQ(stops[i].position, static_cast<float>(i) / 21.0f);
        if (i > 0) {
            EXPECT_LT(stops[i].alpha, stops[i - 1].alpha) << "stop " << i;
        }
    }
    EXPECT_FLOAT_EQ(stops[0].alpha, 1.0f);
    EXPECT_NEAR(stops[10].alpha, std::pow(3.0, -1.0 / 0.72), 1e-6); // m = 0
    EXPECT_NEAR(stops[20].alpha, std::pow(3.0, -4.0 / 0.72), 1e-6); // m = -1
}

double area(edges const& e) {
    return (e.right - e.left) * (e.bottom - e.top);
}

bool inside(edges const& inner, edges const& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

bool overlap(edges const& a, edges const& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

TEST(DrawerGeometry, ShadowPiecesTileTheShadowBox) {
    struct row {
        ivec4 rect;
        _vec2<int> offset;
        unsigned size;
        edges box;
        char const* why;
    };
    row const rows[] = {
        {{10, 20, 100, 50}, {3, 4}, 20, {-1, 10, 127, 88}, "k = 14 beyond the moved rectangle"},
        {{0, 0, 4, 4}, {0, 0}, 20, {-14, -14, 18, 18}, "narrower than two bands both ways"},
        {{0, 0, 4, 100}, {0, 0}, 10, {-7, -7, 11, 107}, "narrow in one direction only"},
        {{5, 5, 10, 10}, {-2, 0}, 1, {3, 5, 13, 15}, "size 1 gives k = 0"},
    };
    for (row const& r : rows) {
        auto const pieces = shadow_layout(r.rect, r.offset, r.size);
        double covered = 0;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            EXPECT_TRUE(inside(pieces[i].area, r.box)) << r.why << ", piece " << i;
            EXPECT_GT(area(pieces[i].area), 0.0) << r.why << ", piece " << i;
            for (std::size_t j = i + 1; j < pieces.size(); ++j)
                EXPECT_FALSE(overlap(pieces[i].area, pieces[j].area))
                    << r.why << ", pieces " << i << " and " << j;
            covered += area(pieces[i].area);
        }
        EXPECT_DOUBLE_EQ(covered, area(r.box)) << r.why;
    }
    EXPECT_TRUE(shadow_layout({0, 0, 10, 10}, {0, 0}, 0).empty());
}

TEST(DrawerGeometry, ShadowGradientsRunFromTheInnerSideOutward) {
    auto const pieces = shadow_layout({10, 20, 100, 50}, {3, 4}, 20);
    // Box {-1, 10, 127, 88}; the band's inner edges are 19, 30, 107 and 68.
    int corners = 0, strips = 0, inners = 0;
    for (shadow_piece const& p : pieces) {
        switch (p.kind) {
        case shadow_piece::corner:
            ++corners;
            EXPECT_FLOAT_EQ(p.radius, 20.0f);
            // The centre is the corner of the square that points into the box.
            EXPECT_TRUE(p.from_x == p.area.left || p.from_x == p.area.right);
            EXPECT_TRUE(p.from_x == 19.0f || p.from_x == 107.0f);
            EXPECT_TRUE(p.from_y == 30.0f || p.from_y == 68.0f);
            break;
        case shadow_piece::strip:
            ++strips;
            if (p.area.top == 10.0f) { // the top strip fades upward
                EXPECT_FLOAT_EQ(p.from_y, 30.0f);
                EXPECT_FLOAT_EQ(p.to_y, 10.0f);
            }
            if (p.area.left == -1.0f) { // the left strip fades to the left
                EXPECT_FLOAT_EQ(p.from_x, 19.0f);
                EXPECT_FLOAT_EQ(p.to_x, -1.0f);
            }
            break;
        case shadow_piece::inner:
            ++inners;
            EXPECT_EQ(p.area, (edges{19, 30, 107, 68}));
            break;
        }
    }
    EXPECT_EQ(corners, 4);
    EXPECT_EQ(strips, 4);
    EXPECT_EQ(inners, 1);
}

TEST(DrawerGeometry, ImagesFitCentredOrStretch) {
    struct row {
        ivec4 rect;
        _vec2<int> image;
        bool stretch;
        ivec4 expected;
        char const* why;
    };
    row const rows[] = {
        {{0, 0, 100, 100}, {200, 100}, false, {0, 25, 100, 50}, "wide image, centred vertically"},
        {{10, 10, 100, 100}, {50, 100}, false, {35, 10, 50, 100}, "tall image at full height"},
        {{0, 0, 101, 100}, {100, 100}, false, {0, 0, 100, 100}, "odd slack halves downward"},
        {{0, 0, 40, 30}, {20, 10}, false, {0, 5, 40, 20}, "small images grow"},
        {{4, 5, 60, 70}, {20, 10}, true, {4, 5, 60, 70}, "stretching fills the rectangle"},
        {{0, 0, 8, 8}, {512, 1}, false, {0, 4, 8, 0}, "scales to no height: not drawn"},
        {{0, 0, 10, 10}, {0, 0}, false, {0, 0, 0, 0}, "an empty image is not drawn"},
    };
    for (row const& r : rows)
        EXPECT_EQ(image_destination(r.rect, r.image, r.stretch), r.expected) << r.why;
}

TEST(DrawerGeometry, ImageUnitsAndSourcesFollowTheScale) {
    EXPECT_EQ(image_units({40, 20}, 2.0f), (_vec2<int>{20, 10}));
    EXPECT_EQ(image_units({41, 21}, 2.0f), (_vec2<int>{20, 10})) << "truncated";
    EXPECT_EQ(image_units({1, 1}, 2.0f), (_vec2<int>{0, 0}));
    EXPECT_EQ(image_units({10, 10}, 0.0f), (_vec2<int>{0, 0})) << "no division by 0";
    EXPECT_EQ(source_pixels({2, 3, 4, 5}, 2.0f), (edges{4, 6, 12, 16}));
}

TEST(DrawerGeometry, TextExtentAndBounds) {
    EXPECT_EQ(text_extent(10.2f, 14.9f), (_vec2<int>{11, 15}));
    EXPECT_EQ(text_extent(0.0f, 0.0f), (_vec2<int>{1, 1}));
    EXPECT_EQ(layout_bound(0), FLT_MAX);
    EXPECT_EQ(layout_bound(0), 3.4028235e38f);
    EXPECT_EQ(layout_bound(80), 80.0f);
}

TEST(DrawerGeometry, CharPositionsHaveOneEntryPerUnit) {
    struct row {
        std::vector<cluster> clusters;
        std::size_t units;
        std::vector<float> expected;
        char const* why;
    };
    row const rows[] = {
        {{{1, 5}, {1, 6}, {1, 7}}, 3, {0, 5, 6, 7}, "one unit per cluster"},
        {{{2, 9}, {1, 4}}, 3, {0, 9, 0, 4}, "a surrogate pair's second half has no advance"},
        {{{3, 8}}, 3, {0, 8, 0, 0}, "a letter with two combining marks"},
        {{{1, 5}}, 3, {0, 5, 0, 0}, "units no cluster covers count 0"},
        {{{1, 5}, {2, 6}}, 2, {0, 5, 6}, "a cluster past the text is cut"},
        {{}, 2, {0, 0, 0}, "no clusters at all"},
    };
    for (row const& r : rows)
        EXPECT_EQ(char_positions(r.clusters, r.units), r.expected) << r.why;
}

} // namespace
} // namespace lxsdk::ui::drawer_geometry
