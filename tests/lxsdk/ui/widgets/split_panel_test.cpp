// Split panel: the split arithmetic alone, and the panel laying out its panes in a window.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "lxsdk/ui/event_manager.h"
#include "lxsdk/ui/widgets/split_panel.h"
#include "lxsdk/ui/window.h"

using lxsdk::math::ivec4;
using lxsdk::ui::clamp_split_position;
using lxsdk::ui::drag_split_position;
using lxsdk::ui::event_info;
using lxsdk::ui::event_manager;
using lxsdk::ui::event_type;
using lxsdk::ui::resize_split;
using lxsdk::ui::split_bar_position;
using lxsdk::ui::split_pane_spans;
using lxsdk::ui::split_state;
using lxsdk::ui::SplitPanel;
using lxsdk::ui::window;

namespace {

TEST(SplitArithmetic, ClampingKeepsTheMinimumsAndMovesTheRatioOnlyWithTheBar) {
    struct row {
        split_state in;
        int length, min_first, min_second;
        bool force;
        split_state expected;
        char const* why;
    };
    // Thickness 6 throughout.
    std::vector<row> const rows{
        {{197, 0.3f}, 400, 0, 0, false, {197, 0.3f}, "inside: the ratio is left alone"},
        {{197, 0.3f}, 400, 0, 0, true, {197, 0.5f}, "forced: the ratio follows the bar"},
        {{40, 0.1f}, 400, 100, 0, false, {100, 0.2575f}, "before min_first"},
        {{380, 0.9f}, 400, 0, 50, false, {344, 0.8675f}, "the second pane keeps min_second"},
        {{-3, 0.5f}, 0, 0, 0, true, {0, 0.5f}, "no length: no ratio can be measured"},
        {{5, 0.5f}, -10, 0, 0, false, {-16, 0.5f}, "nor on a negative length"},
    };
    for (auto const& r : rows) {
        split_state const got =
            clamp_split_position(r.in, r.length, 6, r.min_first, r.min_second, r.force);
        EXPECT_EQ(got.position, r.expected.position) << r.why;
        EXPECT_FLOAT_EQ(got.ratio, r.expected.ratio) << r.why;
    }
}

TEST(SplitArithmetic, PanesNeverGetANegativeLength) {
    EXPECT_EQ(split_pane_spans(197, 400, 6).first_length, 197);
    EXPECT_EQ(split_pane_spans(197, 400, 6).second_position, 203);
    EXPECT_EQ(split_pane_spans(197, 400, 6).second_length, 197);
    EXPECT_EQ(split_pane_spans(-16, 0, 6).first_length, 0);
    EXPECT_EQ(split_pane_spans(0, 4, 6).second_length, 0);
}

TEST(SplitArithmetic, ResizingKeepsAFixedPanesLengthOrTheRatio) {
    struct row {
        bool first_fixed, second_fixed;
        int length, previous;
        split_state expected;
        char const* why;
    };
    std::vector<row> const rows{
        {false, false, 500, 400, {247, 0.5f}, "the ratio places the bar"},
        {true, false, 500, 400, {197, 0.4f}, "the first pane keeps its 197"},
        {false, true, 500, 400, {197, 0.6f}, "the second pane keeps its 197"},
        {true, true, 500, 400, {197, 0.4f}, "both fixed: the first wins"},
        {true, false, 0, 400, {197, 0.5f}, "no length: the ratio stays"},
    };
    for (auto const& r : rows) {
        split_state const got =
            resize_split({197, 0.5f}, r.length, r.previous, 6, r.first_fixed, r.second_fixed);
        EXPECT_EQ(got.position, r.expected.position) << r.why;
        EXPECT_FLOAT_EQ(got.ratio, r.expected.ratio) << r.why;
    }
    EXPECT_EQ(split_bar_position(400, 0.25f, 6), 97);
    EXPECT_EQ(drag_split_position(2, 0, 400, 6), 6) << "a thickness from the start";
    EXPECT_EQ(drag_split_position(500, 3, 400, 6), 388) << "two thicknesses from the end";
    EXPECT_EQ(drag_split_position(150, 3, 400, 6), 147);
    EXPECT_EQ(drag_split_position(150, 3, 10, 6), 6) << "no room: the start limit";
}

// A hidden window of 400×300 units whose split panel has a 6-unit bar and records the ratio
// of every value_changed.
class SplitPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        w.create("split", {100, 100, 400, 300}, 0);
        split.theme.set_theme_style("splitpanel_split_thickness", 6);
        event_manager::instance().add_event(
            &split, &w, event_type::value_changed, [this](event_info const& info) {
                ASSERT_EQ(info.value, reinterpret_cast<std::uintptr_t>(&split.ratio));
                ratios.push_back(split.ratio);
            });
    }

    void create(int orientation) {
        split.orientation = orientation;
        split.create(w.get_root_widget(), {0, 0, 400, 300});
    }

    window w;
    SplitPanel split;
    std::vector<float> ratios;
};

TEST_F(SplitPanelTest, CreateCentresTheBarBetweenThePanes) {
    struct row {
        int orientation;
        ivec4 bar, first, second;
    };
    for (row const r : {row{1, {197, 0, 6, 300}, {0, 0, 197, 300}, {203, 0, 197, 300}},
                        row{0, {0, 147, 400, 6}, {0, 0, 400, 147}, {0, 153, 400, 147}}}) {
        window win;
        win.create("split", {100, 100, 400, 300}, 0);
        SplitPanel s;
        s.orientation = r.orientation;
        s.theme.set_theme_style("splitpanel_split_thickness", 6);
        s.create(win.get_root_widget(), {0, 0, 400, 300});
        EXPECT_EQ(s.split_rect, r.bar) << "orientation " << r.orientation;
        EXPECT_EQ(s.first->rect, r.first) << "orientation " << r.orientation;
        EXPECT_EQ(s.second->rect, r.second) << "orientation " << r.orientation;
        EXPECT_EQ(s.pane_a.parent, &s);
        EXPECT_EQ(s.pane_b.window, &win);
        EXPECT_EQ(s.pane_a.theme.get_theme_color("default_back_color"),
                  s.theme.get_theme_color("default_back_color"));
    }
}

TEST_F(SplitPanelTest, AFixedPaneKeepsItsLengthWhenThePanelWidens) {
    struct row {
        bool fix_first;
        int bar_x, first_w, second_w;
    };
    for (row const r : {row{true, 197, 197, 297}, row{false, 297, 297, 197}}) {
        SplitPanel s;
        s.theme.set_theme_style("splitpanel_split_thickness", 6);
        *(r.fix_first ? s.first_fixed : s.second_fixed) = true;
        s.create(w.get_root_widget(), {0, 0, 400, 300});
        s.set_rect({0, 0, 500, 300});
        EXPECT_EQ(s.split_rect, (ivec4{r.bar_x, 0, 6, 300})) << "first fixed " << r.fix_first;
        EXPECT_EQ(s.first->rect.w, r.first_w) << "first fixed " << r.fix_first;
        EXPECT_EQ(s.second->rect, (ivec4{r.bar_x + 6, 0, r.second_w, 300}));
    }
}

TEST_F(SplitPanelTest, ANonFixedSplitKeepsItsRatioAndTheBarFollowsTheHeight) {
    create(1);
    split.set_ratio(0.25f);
    split.set_rect({0, 0, 800, 200});
    EXPECT_EQ(split.split_rect, (ivec4{197, 0, 6, 200}));
    EXPECT_FLOAT_EQ(split.ratio, 0.25f);
    EXPECT_EQ(split.second->rect, (ivec4{203, 0, 597, 200}));
}

TEST_F(SplitPanelTest, SwappingMirrorsTheRatioAndTheFixedPaneStaysFixed) {
    split.min_first = 100;
    create(1);
    split.fixed_a = true;
    split.set_ratio(0.25f);
    ASSERT_EQ(split.split_rect.x, 100) << "97 is raised to min_first";
    split.set_ratio(0.3f);
    ASSERT_EQ(split.split_rect.x, 117);

    split.swap_panels();
    EXPECT_FLOAT_EQ(split.ratio, 0.7f);
    EXPECT_EQ(split.first, &split.pane_b);
    EXPECT_EQ(split.second, &split.pane_a);
    EXPECT_EQ(split.min_second, 100);
    EXPECT_EQ(split.split_rect.x, 277);
    EXPECT_EQ(split.pane_a.rect, (ivec4{283, 0, 117, 300}));

    split.set_rect({0, 0, 500, 300});
    EXPECT_EQ(split.pane_a.rect.w, 117) << "pane_a, now second, still keeps its width";
}

TEST_F(SplitPanelTest, ARatioAboveOneIsOneLimitedByTheSecondMinimum) {
    split.min_second = 50;
    create(1);
    split.set_ratio(1.5f);
    EXPECT_EQ(split.split_rect.x, 344);
    EXPECT_FLOAT_EQ(split.ratio, 347.0f / 400);
    EXPECT_EQ(split.second->rect.w, 50);
    split.set_ratio(-1);
    EXPECT_EQ(split.split_rect.x, 0);
    EXPECT_FLOAT_EQ(split.ratio, 3.0f / 400) << "clamped to 0, then measured from the bar";
}

TEST_F(SplitPanelTest, ACollapsedPanelKeepsItsRatioAndNoPaneGoesNegative) {
    for (bool const fix_first : {false, true}) {
        SplitPanel s;
        s.theme.set_theme_style("splitpanel_split_thickness", 6);
        s.fixed_a = fix_first;
        s.create(w.get_root_widget(), {0, 0, 400, 300});
        s.set_ratio(0.25f);
        s.set_rect({0, 0, 0, 300});
        EXPECT_FALSE(std::isnan(s.ratio)) << "first fixed " << fix_first;
        EXPECT_FLOAT_EQ(s.ratio, 0.25f) << "first fixed " << fix_first;
        EXPECT_GE(s.first->rect.w, 0);
        EXPECT_GE(s.second->rect.w, 0);
        s.set_rect({0, 0, 4, 300});
        EXPECT_GE(s.first->rect.w, 0);
        EXPECT_EQ(s.second->rect.w, 0) << "narrower than the bar";
        s.set_rect({0, 0, 400, 300});
        EXPECT_FALSE(std::isnan(s.ratio));
        EXPECT_GE(s.second->rect.w, 0);
    }
    create(1);
    split.set_ratio(0.25f);
    split.set_rect({0, 0, 0, 300});
    split.set_rect({0, 0, 400, 300});
    EXPECT_EQ(split.split_rect.x, 97) << "the kept ratio places the bar again";
}

TEST_F(SplitPanelTest, AThicknessChangeRecentresThenReappliesTheRatio) {
    create(1);
    split.set_ratio(0.25f);
    ratios.clear();
    split.theme.set_theme_style("splitpanel_split_thickness", 10);
    EXPECT_EQ(split.split_rect, (ivec4{95, 0, 10, 300}));
    EXPECT_EQ(split.second->rect, (ivec4{105, 0, 295, 300}));
    EXPECT_FALSE(ratios.empty()) << "the layout is reported";
    ratios.clear();
    split.theme.set_theme_style("splitpanel_back_color", lxsdk::math::vec4{1, 0, 0, 1});
    EXPECT_EQ(split.split_rect, (ivec4{95, 0, 10, 300})) << "other keys only repaint";
    EXPECT_TRUE(ratios.empty());
}

TEST_F(SplitPanelTest, EveryLayoutReportsTheRatio) {
    create(0);
    ratios.clear();
    split.set_ratio(0.75f);
    split.set_rect({0, 0, 400, 400});
    ASSERT_GE(ratios.size(), 2u);
    EXPECT_FLOAT_EQ(ratios.front(), 0.75f);
    EXPECT_EQ(split.split_rect, (ivec4{0, 297, 400, 6}));
    EXPECT_EQ(split.second->rect, (ivec4{0, 303, 400, 97}));
}

} // namespace
