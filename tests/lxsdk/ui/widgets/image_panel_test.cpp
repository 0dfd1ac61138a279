// The image panel's view arithmetic: fitting, limiting the pan and zooming about a point.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "lxsdk/ui/widgets/image_panel.h"

using lxsdk::math::_vec2;
using lxsdk::math::ivec4;
using lxsdk::ui::fit_image_view;
using lxsdk::ui::image_view;
using lxsdk::ui::image_zoom_limit;
using lxsdk::ui::pan_about_cursor;
using lxsdk::ui::step_image_zoom;

namespace {

constexpr float no_limit = std::numeric_limits<float>::max();

TEST(ImageViewLayout, FitsCentresAndKeepsTheEdgesCovered) {
    struct row {
        _vec2<int> panel, image;
        float zoom;
        _vec2<int> pan;
        image_view expected;
        char const* why;
    };
    std::vector<row> const rows{
        {{200, 100}, {50, 50}, 0, {0, 0}, {2, {0, 0}, {50, 0, 100, 100}}, "first layout fits"},
        {{200, 100},
         {50, 50},
         1,
         {30, -20},
         {2, {0, 0}, {50, 0, 100, 100}},
         "never below fit; a fitting image is centred and cannot be panned"},
        {{200, 100}, {50, 50}, 4, {0, 0}, {4, {0, 0}, {0, -50, 200, 200}}, "zoomed, centred"},
        {{200, 100}, {50, 50}, 4, {0, 30}, {4, {0, 30}, {0, -20, 200, 200}}, "inside the range"},
        {{200, 100},
         {50, 50},
         4,
         {0, 60},
         {4, {0, 50}, {0, 0, 200, 200}},
         "top edges meet when dragged down too far"},
        {{200, 100},
         {50, 50},
         4,
         {0, -60},
         {4, {0, -50}, {0, -100, 200, 200}},
         "bottom edges meet when dragged up too far"},
        {{200, 101},
         {50, 50},
         4,
         {0, -60},
         {4, {0, -49}, {0, -99, 200, 200}},
         "odd overhang: the pan takes the halved offset, the edge still meets"},
        {{200, 100},
         {40, 30},
         0,
         {0, 0},
         {10.0f / 3.0f, {0, 0}, {33, 0, 133, 100}},
         "the smaller scale fits, sizes round to nearest"},
        {{0, 0},
         {50, 50},
         0,
         {7, 7},
         {0, {0, 0}, {0, 0, 0, 0}},
         "a panel without size yet draws nothing"},
        {{200, 100},
         {0, 50},
         3,
         {7, 8},
         {3, {7, 8}, {0, 0, 0, 0}},
         "an image without area is drawn nowhere and changes nothing"},
    };
    for (auto const& r : rows) {
        image_view const got = fit_image_view(r.panel, r.image, r.zoom, r.pan);
        EXPECT_FLOAT_EQ(got.zoom, r.expected.zoom) << r.why;
        EXPECT_EQ(got.pan, r.expected.pan) << r.why;
        EXPECT_EQ(got.draw_rect, r.expected.draw_rect) << r.why;
    }
}

TEST(ImageViewLayout, TheZoomIsCappedSoTheDrawnSizeStaysFarInsideIntRange) {
    float const limit = image_zoom_limit({2, 1});
    EXPECT_FLOAT_EQ(limit, 16777216.0f / 2);
    image_view const view = fit_image_view({300, 200}, {2, 1}, 1e30f, {-20'000'000, 0});
    EXPECT_FLOAT_EQ(view.zoom, limit);
    EXPECT_EQ(view.draw_rect.w, 16777216);
    EXPECT_EQ(view.draw_rect.h, 8388608);
    EXPECT_EQ(view.draw_rect.x + view.draw_rect.w, 300) << "still kept from uncovering an edge";
    EXPECT_EQ(view.pan.x, (300 - 16777216) / 2);
    EXPECT_EQ(image_zoom_limit({0, 0}), no_limit);

    // Many wheel steps end at the cap with a finite zoom; once held there a step changes
    // nothing, so the pan must not move either.
    float zoom = 2;
    for (int i = 0; i < 2000; ++i)
        zoom = step_image_zoom(zoom, 1.1f, true, limit).zoom;
    EXPECT_FLOAT_EQ(zoom, limit);
    auto const held = step_image_zoom(zoom, 1.1f, true, limit);
    EXPECT_FLOAT_EQ(held.factor, 1.0f);
    EXPECT_EQ(pan_about_cursor({5, 6}, {0, 0, 1000, 1000}, {900, 100}, held.factor),
              (_vec2<int>{5, 6}))
        << "not even the offset above the centre, which the rounding would move by one";
}

TEST(ImageViewLayout, WheelStepsMultiplyOrDivideAndShiftThePanTowardsTheCursor) {
    auto const in = step_image_zoom(2, 1.1f, true, no_limit);
    EXPECT_FLOAT_EQ(in.zoom, 2.2f);
    EXPECT_FLOAT_EQ(in.factor, 1.1f);
    auto const out = step_image_zoom(2, 1.1f, false, no_limit);
    EXPECT_FLOAT_EQ(out.zoom, 2 / 1.1f);
    EXPECT_FLOAT_EQ(out.factor, 1 / 1.1f);
    auto const cut = step_image_zoom(10, 1.1f, true, 10.5f);
    EXPECT_FLOAT_EQ(cut.zoom, 10.5f);
    EXPECT_FLOAT_EQ(cut.factor, 1.05f);
    EXPECT_FLOAT_EQ(step_image_zoom(0, 1.1f, true, no_limit).zoom, 0) << "no image: stays 0";

    // The cursor 30 right of and 20 below the drawn centre (150, 50): those offsets grow by
    // 10 % and the pan moves the other way by the growth, rounded half up.
    EXPECT_EQ(pan_about_cursor({0, 0}, {50, 0, 100, 100}, {130, 70}, 1.1f), (_vec2<int>{-3, -2}));
    EXPECT_EQ(pan_about_cursor({4, 4}, {50, 0, 100, 100}, {20, 50}, 1.1f), (_vec2<int>{11, 4}))
        << "-80 × 1.1 + 0.5 is -87.5, which truncates to -87";
}

TEST(ImageViewLayout, ZoomingKeepsTheImagePointUnderTheCursor) {
    _vec2<int> const panel{400, 200};
    _vec2<int> const image{200, 100};
    _vec2<int> const cursor{300, 150};
    image_view view = fit_image_view(panel, image, 0, {0, 0});
    auto const image_point = [&](image_view const& v) {
        return _vec2<float>{static_cast<float>(cursor.x - v.draw_rect.x) / v.zoom,
                            static_cast<float>(cursor.y - v.draw_rect.y) / v.zoom};
    };
    _vec2<float> const before = image_point(view);
    for (int step = 0; step < 4; ++step) {
        auto const zoomed = step_image_zoom(view.zoom, 1.1f, true, image_zoom_limit(image));
        view = fit_image_view(panel, image, zoomed.zoom,
                              pan_about_cursor(view.pan, view.draw_rect, cursor, zoomed.factor));
    }
    EXPECT_NEAR(view.zoom, 2 * 1.4641f, 1e-4f);
    _vec2<float> const after = image_point(view);
    // Each step rounds the pan and the drawn size to whole units.
    EXPECT_NEAR(after.x, before.x, 4 / view.zoom);
    EXPECT_NEAR(after.y, before.y, 4 / view.zoom);
}

} // namespace
