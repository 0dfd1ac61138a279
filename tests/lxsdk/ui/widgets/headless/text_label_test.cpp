// The label's size after set_text and theme changes, measured by the headless drawer's rule
// (a code point advances half the font size, a line is 1.25 font sizes high, plus one unit
// each way), and what it draws in each state.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lxsdk/ui/widgets/text_label.h"
#include "lxsdk/ui/window.h"
#include "tests/support/event_recorder.h"
#include "tests/support/headless/recorded_paint.h"

using lxsdk::math::ivec4;
using lxsdk::math::vec4;
using lxsdk::ui::drawn_operation;
using lxsdk::ui::event_type;
using lxsdk::ui::font_style;
using lxsdk::ui::font_weight;
using lxsdk::ui::text_align;
using lxsdk::ui::text_valign;
using lxsdk::ui::TextLabel;

namespace {

constexpr ivec4 placed{10, 20, 100, 30};

// A label at `placed` inside a panel that fills the window; the default label font is 11
// units, so a code point is 5.5 wide and a line 13.75 high.
class LabelTest : public ::testing::Test {
protected:
    LabelTest() {
        w.create("labels", {0, 0, 400, 300}, 0);
        panel.create(w.get_root_widget(), {0, 0, 400, 300});
        label.create(panel, placed);
    }

    std::vector<drawn_operation> painted() { return recorded_paint(label); }

    lxsdk::ui::window w;
    lxsdk::ui::widget panel;
    TextLabel label;
};

TEST_F(LabelTest, FollowsItsTextOnlyInTheDimensionsAsked) {
    std::string const forty(40, 'x');
    struct row {
        char const* why;
        std::string text;
        bool auto_width;
        bool auto_height;
        ivec4 expected;
    };
    row const rows[] = {
        {"neither: the rectangle stays whatever the text", forty, false, false, placed},
        {"free width: the unwrapped text, the height stays", forty, true, false, {10, 20, 221, 30}},
        {"free height: wrapped at the width of 100, 18 code points a line, three lines",
         forty,
         false,
         true,
         {10, 20, 100, 42}},
        {"free height of an empty text: 0", "", false, true, {10, 20, 100, 0}},
        {"both: the longest line and every line", "ab\ncdef", true, true, {10, 20, 23, 28}},
        {"both, empty: 0 x 0", "", true, true, {10, 20, 0, 0}},
    };
    for (row const& r : rows) {
        label.set_rect(placed);
        label.set_text(r.text, r.auto_width, r.auto_height);
        EXPECT_EQ(label.rect, r.expected) << r.why;
        EXPECT_EQ(label.text, r.text) << r.why;
    }
}

TEST_F(LabelTest, AResizeToTheTextIsAnnouncedForWhoeverScrollsIt) {
    event_recorder events;
    events.listen(label, "label", {event_type::resize});
    label.set_text("one line", false, true);
    EXPECT_EQ(events.take().size(), 1u);
    label.set_text("one line", false, true);
    EXPECT_TRUE(events.take().empty()) << "the same size again moves nothing";
}

TEST_F(LabelTest, LinkedFontKeysMeasureAndDrawAlike) {
    label.theme.set_theme_style("title_font_size", 20.0f);
    label.theme.link("label_font_size", "title_font_size");
    label.set_text("abcd", true, true);
    EXPECT_EQ(label.rect, (ivec4{10, 20, 41, 26})) << "four code points of 10, one line of 25";
    std::vector<drawn_operation> const drawn = painted();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[1].font_size, 20.0f);
}

TEST_F(LabelTest, AThemeChangeMeasuresAgainWhereTheTextDecides) {
    label.set_text("abcd", true, false);
    ASSERT_EQ(label.rect.w, 23);
    label.theme.set_theme_style("label_font_size", 20.0f);
    EXPECT_EQ(label.rect, (ivec4{10, 20, 41, 30})) << "a larger font widens the label";

    label.set_text("abcd", false, false);
    label.theme.set_theme_style("label_font_size", 11.0f);
    EXPECT_EQ(label.rect, (ivec4{10, 20, 41, 30})) << "a fixed label keeps its size";
}

TEST_F(LabelTest, DrawsItsBackgroundThenItsTextInTheThemesStyle) {
    label.theme.set_theme_style("default_back_color", vec4{0.1f, 0.2f, 0.3f, 1.0f});
    label.theme.set_theme_style("label_font_color", vec4{0.9f, 0.8f, 0.7f, 1.0f});
    label.theme.set_theme_style("label_font_name", std::string("verdana"));
    label.theme.set_theme_style("label_font_size", 15.0f);
    label.theme.set_theme_style("label_font_weight", std::int32_t{2});
    label.theme.set_theme_style("label_font_style", std::int32_t{1});
    label.theme.set_theme_style("label_text_align", std::int32_t{2});
    label.theme.set_theme_style("label_text_valign", std::int32_t{1});
    label.set_text("Installing", false, false);

    enum class state { usable, disabled, parent_disabled };
    struct row {
        char const* why;
        state given;
        float alpha;
    };
    row const rows[] = {
        {"usable: the theme's colour", state::usable, 1.0f},
        {"disabled itself: half transparent", state::disabled, 0.5f},
        {"inside a disabled panel: half transparent too", state::parent_disabled, 0.5f},
    };
    for (row const& r : rows) {
        label.enable(r.given != state::disabled);
        panel.enable(r.given != state::parent_disabled);

        std::vector<drawn_operation> const drawn = painted();
        ASSERT_EQ(drawn.size(), 2u) << r.why;
        EXPECT_EQ(drawn[0].what, drawn_operation::kind::rect) << r.why;
        EXPECT_EQ(drawn[0].rect, (ivec4{0, 0, 100, 30})) << r.why;
        EXPECT_EQ(drawn[0].color, (vec4{0.1f, 0.2f, 0.3f, 1.0f})) << r.why;
        drawn_operation const& text = drawn[1];
        EXPECT_EQ(text.text, "Installing") << r.why;
        EXPECT_EQ(text.rect, (ivec4{0, 0, 100, 30})) << r.why;
        EXPECT_EQ(text.color, (vec4{0.9f, 0.8f, 0.7f, r.alpha})) << r.why;
        EXPECT_EQ(text.font_family, "verdana") << r.why;
        EXPECT_EQ(text.font_size, 15.0f) << r.why;
        EXPECT_EQ(text.weight, font_weight::bold) << r.why;
        EXPECT_EQ(text.style, font_style::italic) << r.why;
        EXPECT_EQ(text.align, text_align::right) << r.why;
        EXPECT_EQ(text.valign, text_valign::top) << r.why;
    }
}

TEST_F(LabelTest, AnEmptyTextDrawsOnlyTheBackground) {
    label.set_text("", false, false);
    std::vector<drawn_operation> const drawn = painted();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].what, drawn_operation::kind::rect);
}

} // namespace
