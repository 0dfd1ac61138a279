// A tree of nested widgets, each at an offset in its parent, painted through the window's walk
// into an offscreen surface: at 96 dpi, and at 144 dpi in the prefix set to that resolution
// (run_at_144dpi.sh), where every rectangle must land at 1.5 times its units.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "lxsdk/ui/widgets/generic_button.h"
#include "lxsdk/ui/widgets/generic_panel.h"
#include "lxsdk/ui/widgets/scroll_bar.h"
#include "lxsdk/ui/window.h"
#include "tests/lxsdk/ui/widgets/win/paint_probe.h"
#include "tests/support/win/at_144_dpi.h"

using lxsdk::math::ivec4;
using lxsdk::math::vec4;
using lxsdk::ui::GenericButton;
using lxsdk::ui::GenericPanel;
using lxsdk::ui::scroll_type;
using lxsdk::ui::ScrollBar;

namespace {

struct colour {
    int r, g, b;
};

// What each widget of the tree shows, in window units: its rectangle cut by its ancestors'.
struct fill_probe {
    char const* widget;
    ivec4 visible;
    colour fill;
};

// outer {10, 10} > middle {10, 10} > viewport {10, 10} > content {10, -40 once scrolled}
// > button {10, 60}; the scroll bar sits in the middle panel beside the viewport. The
// content is taller than the viewport, so it is cut at both of the viewport's ends.
fill_probe const probes[] = {
    {"outer panel", {10, 10, 220, 160}, {255, 0, 0}},
    {"middle panel", {20, 20, 190, 140}, {0, 255, 0}},
    {"viewport", {30, 30, 120, 110}, {0, 0, 255}},
    {"scrolled content", {40, 30, 100, 110}, {255, 255, 0}},
    {"button", {50, 50, 80, 30}, {0, 255, 255}},
};
fill_probe const& button_probe = probes[4];

vec4 to_vec4(colour c) {
    return {static_cast<float>(c.r) / 255, static_cast<float>(c.g) / 255,
            static_cast<float>(c.b) / 255, 1};
}

std::string describe(offscreen_target::pixel p) {
    return "r" + std::to_string(p.r) + " g" + std::to_string(p.g) + " b" + std::to_string(p.b) +
           " a" + std::to_string(p.a);
}

// Device pixels covered by ink: whatever is not the given fill.
struct ink_box {
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
    bool empty() const { return right < left; }
};

template <class Base>
class NestedTree : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        w.create("nested", {0, 0, 240, 180}, lxsdk::ui::window_flags::popup);
        outer.set_background(to_vec4(probes[0].fill));
        middle.set_background(to_vec4(probes[1].fill));
        viewport.set_background(to_vec4(probes[2].fill));
        content.set_background(to_vec4(probes[3].fill));
        button.theme.set_theme_style("button_color_normal", to_vec4(button_probe.fill));
        button.set_text("Disabled");
        outer.create(w.get_root_widget(), {10, 10, 220, 160});
        middle.create(outer, {10, 10, 190, 140});
        viewport.create(middle, {10, 10, 120, 110});
        content.create(viewport, {10, 0, 100, 300});
        button.create(content, {10, 60, 80, 30});
        bar.create(middle, {150, 10, 12, 110});
        bar.set_scroll_panel(&content);
        bar.set_value(40, true);
        ASSERT_EQ(content.rect.y, -40);
    }

    // Each widget's fill at its rectangle scaled by `scale`, and nowhere else. Edges may
    // blend into their neighbour, so a pixel of tolerance on each side.
    static void expect_fills_at(painted_window const& shot, double scale) {
        auto const lo = [scale](int u) { return static_cast<int>(std::ceil(u * scale)); };
        auto const hi = [scale](int u) { return static_cast<int>(std::floor(u * scale)) - 1; };
        constexpr int inset = 3;
        for (fill_probe const& p : probes) {
            ivec4 const& v = p.visible;
            int const xs[] = {lo(v.x) + inset, hi(v.x + v.w) - inset};
            int const ys[] = {lo(v.y) + inset, hi(v.y + v.h) - inset};
            for (int x : xs)
                for (int y : ys)
                    EXPECT_TRUE(same_colour(shot.at(x, y), p.fill.r, p.fill.g, p.fill.b))
                        << p.widget << " at pixel " << x << ", " << y << ": "
                        << describe(shot.at(x, y));
        }
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) {
                offscreen_target::pixel const seen = shot.at(x, y);
                for (fill_probe const& p : probes) {
                    if (!same_colour(seen, p.fill.r, p.fill.g, p.fill.b))
                        continue;
                    ivec4 const& v = p.visible;
                    bool const inside = x >= lo(v.x) - 1 && x <= hi(v.x + v.w) + 1 &&
                                        y >= lo(v.y) - 1 && y <= hi(v.y + v.h) + 1;
                    EXPECT_TRUE(inside) << p.widget << " spills to pixel " << x << ", " << y;
                    if (!inside)
                        return; // one spill says it; the rest would only repeat it
                }
            }
    }

    static ink_box caption_ink(painted_window const& shot, double scale) {
        ivec4 const& v = button_probe.visible;
        colour const c = button_probe.fill;
        ink_box box;
        int const right = static_cast<int>((v.x + v.w) * scale);
        int const bottom = static_cast<int>((v.y + v.h) * scale);
        for (int y = static_cast<int>(v.y * scale) + 2; y < bottom - 2; ++y)
            for (int x = static_cast<int>(v.x * scale) + 2; x < right - 2; ++x)
                if (!same_colour(shot.at(x, y), c.r, c.g, c.b))
                    box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x),
                           std::max(box.bottom, y)};
        return box;
    }

    lxsdk::ui::window w;
    GenericPanel outer, middle, viewport, content;
    GenericButton button{false};
    ScrollBar bar{scroll_type::vertical, false};
};

using NestedWidgetPaint = NestedTree<::testing::Test>;

TEST_F(NestedWidgetPaint, EachWidgetFillsItsOwnRectangleAndTheCaptionIsCentred) {
    painted_window const shot(w, 96);
    expect_fills_at(shot, 1.0);

    ink_box const ink = caption_ink(shot, 1.0);
    ASSERT_FALSE(ink.empty()) << "the caption is drawn";
    ivec4 const& b = button_probe.visible;
    EXPECT_NEAR((ink.left + ink.right) / 2.0, b.x + b.w / 2.0, 2.0);
    EXPECT_NEAR((ink.top + ink.bottom) / 2.0, b.y + b.h / 2.0, 3.0);
}

using Dpi144NestedWidgetPaint = At144Dpi<NestedTree<::testing::Test>>;

TEST_F(Dpi144NestedWidgetPaint, EachWidgetFillsItsRectangleScaledByOneAndAHalf) {
    ASSERT_EQ(w.native_window->dpi.x, 144);
    painted_window const shot(w);
    ASSERT_EQ(shot.width(), 360);
    ASSERT_EQ(shot.height(), 270);
    expect_fills_at(shot, 1.5);

    // The caption is the 96-dpi one, scaled: neither cut nor moved.
    ink_box const reference = caption_ink(painted_window(w, 96), 1.0);
    ink_box const ink = caption_ink(shot, 1.5);
    ASSERT_FALSE(reference.empty());
    ASSERT_FALSE(ink.empty()) << "the caption is drawn";
    EXPECT_NEAR(ink.left, reference.left * 1.5, 3.0);
    EXPECT_NEAR(ink.right, reference.right * 1.5, 3.0);
    EXPECT_NEAR(ink.top, reference.top * 1.5, 3.0);
    EXPECT_NEAR(ink.bottom, reference.bottom * 1.5, 3.0);
}

} // namespace
