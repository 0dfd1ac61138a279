// The label measured with real fonts: a free height wraps the text at the label's width, a
// free width takes the unwrapped text, and the drawing lands inside the measured size.

#include <gtest/gtest.h>

#include <string>

#include "lxsdk/ui/drawer.h"
#include "lxsdk/ui/widgets/text_label.h"
#include "tests/lxsdk/ui/widgets/win/paint_probe.h"
#include "tests/support/win/shown_window.h"

using lxsdk::math::vec4;
using lxsdk::ui::TextLabel;

namespace {

class TextLabelWin : public ShownWindow {
protected:
    // The window and the label are both painted black, so bright pixels in a painted shot can only
    // come from the text.
    void SetUp() override {
        ShownWindow::SetUp();
        w.get_root_widget().set_background(vec4{0, 0, 0, 1});
        label.create(w.get_root_widget(), {10, 10, 120, 20});
        label.theme.set_theme_style("default_back_color", vec4{0, 0, 0, 1});
        label.theme.set_theme_style("label_text_valign", std::int32_t{1});
    }

    // Measures with the window's own drawer, and leaves this font selected in it. The wrapping
    // test takes the result as the yardstick for the label's lines.
    int one_line_height() {
        lxsdk::ui::drawer& d = *w.drawer;
        d.set_text_font("tahoma", 11.0f, lxsdk::ui::font_weight::normal,
                        lxsdk::ui::font_style::normal);
        return d.calc_text_size("Quorvel", {0, 0}).y;
    }

    // As a member of the derived class it is destroyed before the window in the base class that
    // contains it.
    TextLabel label;
};

TEST_F(TextLabelWin, AFreeHeightWrapsAtTheWidthAndAFreeWidthDoesNot) {
    std::string const text = "It is recommended that you close all other applications before "
                             "continuing.";
    int const line = one_line_height();
    // Without a real line height the bound below would pass for any label: a line of 1 would ask
    // for 0 units.
    ASSERT_GT(line, 5);

    // The flags free the width first and the height second. Here the width must stay at 120 while
    // the height grows.
    label.set_text(text, false, true);
    EXPECT_EQ(label.rect.w, 120);
    EXPECT_GE(label.rect.h, 3 * (line - 1)) << "several lines at 120 units";

    // The call above changed the height, so the rectangle is put back before the height is
    // expected to stay at 20.
    label.set_rect({10, 10, 120, 20});
    label.set_text(text, true, false);
    EXPECT_GT(label.rect.w, 250) << "one long line";
    EXPECT_EQ(label.rect.h, 20);

    label.set_text("", true, true);
    EXPECT_EQ(label.rect.w, 0);
    EXPECT_EQ(label.rect.h, 0);
}

TEST_F(TextLabelWin, TheTextIsDrawnWithinItsMeasuredSize) {
    label.set_text("Installing Quorvel\nplease wait", true, true);
    painted_window const shot(w);
    // Searches columns x0 up to but not including x1, and rows likewise, for one pixel with red
    // above 100. An empty range counts as unlit.
    auto const lit = [&](int x0, int y0, int x1, int y1) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (shot.at(x, y).r > 100)
                    return true;
        return false;
    };
    int const right = 10 + label.rect.w;
    int const bottom = 10 + label.rect.h;
    EXPECT_TRUE(lit(10, 10, right, 10 + label.rect.h / 2)) << "the first line";
    EXPECT_TRUE(lit(10, 10 + label.rect.h / 2, right, bottom)) << "the second line";
    // Both outside searches start one pixel past the measured edge, so the column at right and the
    // row at bottom are left unjudged.
    EXPECT_FALSE(lit(right + 1, 0, shot.width(), shot.height())) << "nothing right of it";
    EXPECT_FALSE(lit(0, bottom + 1, right, shot.height())) << "nothing below it";
}

} // namespace
