// The scroll bar's arithmetic and its handling of the content panel, which need no cursor.

#include <gtest/gtest.h>

#include <bit>
#include <memory>
#include <stdexcept>

#include "lxsdk/ui/event_manager.h"
#include "lxsdk/ui/widgets/scroll_bar.h"
#include "lxsdk/ui/window.h"

using lxsdk::math::ivec4;
using lxsdk::ui::clamp_scroll_coordinate;
using lxsdk::ui::coordinate_after_viewport_resize;
using lxsdk::ui::event_manager;
using lxsdk::ui::event_type;
using lxsdk::ui::layout_scroll_thumb;
using lxsdk::ui::scroll_position_for;
using lxsdk::ui::scroll_type;
using lxsdk::ui::ScrollBar;
using lxsdk::ui::widget;

namespace {

TEST(ScrollLayout, TheThumbFollowsContentAndViewport) {
    struct row {
        char const* why;
        int bar, thickness, button, panel, viewport, position;
        int max_position, start, length;
        float ratio;
    };
    row const rows[] = {
        {"content that fits fills the track", 300, 16, 0, 200, 300, 0, 0, 0, 300, 0.0f},
        {"content as long as the viewport", 300, 16, 0, 300, 300, 0, 0, 0, 300, 0.0f},
        {"100 longer: thumb 200", 300, 16, 0, 400, 300, 0, 100, 0, 200, 1.0f},
        {"100 longer, scrolled half", 300, 16, 0, 400, 300, 50, 100, 50, 200, 1.0f},
        {"1000 longer: the thumb is as long as the bar is thick", 300, 16, 0, 1300, 300, 0, 1000, 0,
         16, 0.284f},
        {"travel is truncated", 300, 16, 0, 1300, 300, 999, 1000, 283, 16, 0.284f},
        {"buttons shorten the track and offset the thumb", 300, 20, 20, 360, 300, 60, 60, 80, 200,
         1.0f},
        {"a bar shorter than its buttons", 30, 20, 20, 400, 300, 0, 100, 20, 20, 0.0f},
    };
    for (row const& r : rows) {
        auto const thumb =
            layout_scroll_thumb(r.bar, r.thickness, r.button, r.panel, r.viewport, r.position);
        EXPECT_EQ(thumb.max_position, r.max_position) << r.why;
        EXPECT_EQ(thumb.start, r.start) << r.why;
        EXPECT_EQ(thumb.length, r.length) << r.why;
        EXPECT_NEAR(thumb.ratio, r.ratio, 1e-6) << r.why;
    }
}

TEST(ScrollLayout, PositionsAndCoordinatesStayInRange) {
    EXPECT_EQ(clamp_scroll_coordinate(-50, 100), -50);
    EXPECT_EQ(clamp_scroll_coordinate(-150, 100), -100);
    EXPECT_EQ(clamp_scroll_coordinate(20, 100), 0);
    EXPECT_EQ(clamp_scroll_coordinate(-5, 0), 0) << "nothing to scroll";

    EXPECT_EQ(scroll_position_for(37, 0.5f), 74);
    EXPECT_EQ(scroll_position_for(10, 0.3f), 33) << "truncated";
    EXPECT_EQ(scroll_position_for(-10, 0.3f), -33) << "truncated towards zero";
    EXPECT_EQ(scroll_position_for(50, 0.0f), 0) << "a thumb that cannot travel";

    struct row {
        char const* why;
        int coordinate, panel, viewport, expected;
    };
    row const rows[] = {
        {"at the end, viewport grew: the ends meet", -100, 500, 450, -50},
        {"viewport grew past the content: back to 0", -100, 500, 600, 0},
        {"end still outside the viewport: stays", -100, 500, 350, -100},
        {"ends meeting exactly: stays", -100, 500, 400, -100},
        {"not scrolled: stays even when it fits", 0, 200, 600, 0},
    };
    for (row const& r : rows)
        EXPECT_EQ(coordinate_after_viewport_resize(r.coordinate, r.panel, r.viewport), r.expected)
            << r.why;
}

// A viewport of 200×300 holding a content panel of 200×1000, and a vertical bar of 16×300
// without buttons beside it: the track is 300, the content scrolls by up to 700.
class ScrollBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        w.create("scroll", {0, 0, 400, 400}, 0);
        viewport.create(w.get_root_widget(), {0, 0, 200, 300});
        content.create(viewport, {5, 0, 200, 1000});
        bar.create(w.get_root_widget(), {200, 0, 16, 300});
        bar.set_scroll_panel(&content);
    }

    void wheel(widget& target, double notches) {
        event_manager::instance().fire_event(&target, event_type::mouse_wheel,
                                             std::bit_cast<std::uint64_t>(notches));
    }

    lxsdk::ui::window w;
    widget viewport, content;
    ScrollBar bar{scroll_type::vertical, false};
};

TEST_F(ScrollBarTest, ValuesSnapToTheStepUnlessExactAndStayInRange) {
    struct row {
        char const* why;
        int value;
        bool exact;
        int y;
    };
    row const rows[] = {
        {"snapped down to the step", 57, false, -50}, {"exact", 57, true, -57},
        {"past the end", 5000, true, -700},           {"before the start", -40, true, 0},
        {"snapped towards zero", -47, false, 0},
    };
    for (row const& r : rows) {
        bar.set_value(r.value, r.exact);
        EXPECT_EQ(content.rect, (ivec4{5, r.y, 200, 1000})) << r.why;
        EXPECT_EQ(bar.position, -r.y) << r.why << ": the panel's move updates the bar";
    }
    bar.set_value(0, true);
    bar.scroll(-30, true);
    EXPECT_EQ(content.rect.y, -30);
    bar.scroll(-1000, true);
    EXPECT_EQ(content.rect.y, -700);
    bar.scroll(800, true);
    EXPECT_EQ(content.rect.y, 0);
}

TEST_F(ScrollBarTest, SettingAPanelPutsItAtTheStartAndLaysOutTheThumb) {
    content.set_rect({5, -300, 200, 400});
    bar.set_scroll_panel(&content);
    EXPECT_EQ(content.rect, (ivec4{5, 0, 200, 400})) << "only the scrolled axis is reset";
    EXPECT_EQ(bar.max_position, 100);
    EXPECT_EQ(bar.bar_rect, (ivec4{0, 0, 16, 200}));
    bar.set_value(40, true);
    EXPECT_EQ(bar.bar_rect, (ivec4{0, 40, 16, 200}));

    bar.set_rect({200, 0, 16, 250});
    EXPECT_EQ(bar.bar_rect, (ivec4{0, 40, 16, 150})) << "a resized bar lays the thumb out again";
}

TEST_F(ScrollBarTest, TheWheelOnTheBarOrThePanelScrollsByItsValue) {
    wheel(bar, -60.0);
    EXPECT_EQ(content.rect.y, -60);
    wheel(content, -25.9);
    EXPECT_EQ(content.rect.y, -85) << "truncated";
    wheel(content, 1e300);
    EXPECT_EQ(content.rect.y, 0) << "clamped, however large";
    wheel(bar, -1e300);
    EXPECT_EQ(content.rect.y, -700);
}

TEST_F(ScrollBarTest, ContentThatFitsCannotBeScrolled) {
    content.set_rect({5, 0, 200, 300});
    EXPECT_EQ(bar.max_position, 0);
    EXPECT_EQ(bar.ratio, 0.0f);
    EXPECT_EQ(bar.bar_rect, (ivec4{0, 0, 16, 300}));
    wheel(content, -60.0);
    bar.set_value(50, true);
    EXPECT_EQ(content.rect.y, 0);
}

TEST_F(ScrollBarTest, ShrinkingContentWhileScrolledMovesItToTheNewEnd) {
    struct row {
        char const* why;
        int new_length, y;
    };
    row const rows[] = {
        {"still longer than the viewport", 600, -300},
        // The thumb then fills the track exactly, so only the position tells the gap.
        {"now shorter than the viewport", 250, 0},
        {"exactly the viewport", 300, 0},
    };
    for (row const& r : rows) {
        content.set_rect({5, 0, 200, 1000});
        bar.set_value(650, true);
        content.set_rect({5, content.rect.y, 200, r.new_length});
        EXPECT_EQ(content.rect.y, r.y) << r.why;
        EXPECT_EQ(bar.position, -r.y) << r.why;
    }
}

TEST_F(ScrollBarTest, ResizingTheViewportKeepsTheContentsEndAtTheViewportsEnd) {
    bar.set_value(700, true);
    viewport.set_rect({0, 0, 200, 400});
    EXPECT_EQ(content.rect.y, -600);
    EXPECT_EQ(bar.max_position, 600);
    viewport.set_rect({0, 0, 200, 1200});
    EXPECT_EQ(content.rect.y, 0) << "content shorter than the viewport returns to 0";
    EXPECT_EQ(bar.max_position, 0);
}

TEST_F(ScrollBarTest, ANewPanelTakesOverAndTheOldOneNoLongerReachesTheBar) {
    widget other_viewport, other;
    other_viewport.create(w.get_root_widget(), {250, 0, 100, 100});
    other.create(other_viewport, {0, 0, 100, 150});
    bar.set_value(200, true);

    bar.set_scroll_panel(&other);
    EXPECT_EQ(bar.max_position, 50);
    content.set_rect({5, -10, 200, 5000});
    wheel(content, -30.0);
    viewport.set_rect({0, 0, 200, 2000});
    EXPECT_EQ(content.rect, (ivec4{5, -10, 200, 5000})) << "the old panel is left alone";
    EXPECT_EQ(bar.max_position, 50) << "and its changes do not reach the bar";
    wheel(other, -30.0);
    EXPECT_EQ(other.rect.y, -30);

    bar.set_scroll_panel(nullptr);
    EXPECT_EQ(bar.scroll_panel, nullptr);
    EXPECT_EQ(bar.bar_rect, (ivec4{0, 0, 16, 300})) << "without a panel the thumb fills the track";
    wheel(other, -10.0);
    bar.set_value(10, true);
    EXPECT_EQ(other.rect.y, -30);
}

TEST_F(ScrollBarTest, APanelWithoutAParentOrTheBarItselfIsRefused) {
    widget orphan;
    orphan.set_rect({0, 0, 10, 5000});
    EXPECT_THROW(bar.set_scroll_panel(&orphan), std::invalid_argument);
    EXPECT_THROW(bar.set_scroll_panel(&bar), std::invalid_argument);
    EXPECT_EQ(bar.scroll_panel, &content) << "the bar keeps its panel";
    wheel(content, -20.0);
    EXPECT_EQ(content.rect.y, -20);
}

TEST(ScrollBarHorizontal, ScrollsAlongXWithButtonsAtBothEnds) {
    lxsdk::ui::window w;
    w.create("scroll", {0, 0, 400, 400}, 0);
    widget viewport, content;
    viewport.create(w.get_root_widget(), {0, 0, 300, 100});
    content.create(viewport, {0, 7, 360, 100});
    ScrollBar bar(scroll_type::horizontal, true);
    bar.create(w.get_root_widget(), {0, 100, 300, 20});
    bar.set_scroll_panel(&content);

    EXPECT_EQ(bar.first_button, (ivec4{0, 0, 20, 20}));
    EXPECT_EQ(bar.second_button, (ivec4{280, 0, 20, 20}));
    EXPECT_EQ(bar.bar_rect, (ivec4{20, 0, 200, 20}));
    bar.set_value(45, false);
    EXPECT_EQ(content.rect, (ivec4{-40, 7, 360, 100}));
    EXPECT_EQ(bar.bar_rect, (ivec4{60, 0, 200, 20}));
}

// The panel may die before the bar, inside its viewport or after it: the bar then has no
// panel, and nothing that still reaches the bar (the viewport's resize, the wheel, a value)
// touches the dead one.
TEST(ScrollBarPanelLifetime, ABarOutlivesItsPanelWhicheverDiesFirst) {
    for (bool const viewport_first : {false, true}) {
        SCOPED_TRACE(viewport_first ? "the viewport dies first" : "the panel dies in its viewport");
        lxsdk::ui::window w;
        w.create("scroll", {0, 0, 400, 400}, 0);
        auto viewport = std::make_unique<widget>();
        viewport->create(w.get_root_widget(), {0, 0, 200, 300});
        auto content = std::make_unique<widget>();
        content->create(*viewport, {0, 0, 200, 1000});
        ScrollBar bar(scroll_type::vertical, false);
        bar.create(w.get_root_widget(), {200, 0, 16, 300});
        bar.set_scroll_panel(content.get());
        bar.set_value(100, true);

        if (viewport_first)
            viewport.reset();
        content.reset();
        EXPECT_EQ(bar.scroll_panel, nullptr);
        EXPECT_EQ(bar.bar_rect, (ivec4{0, 0, 16, 300})) << "the thumb fills the track";

        if (viewport)
            viewport->set_rect({0, 0, 200, 400});
        event_manager::instance().fire_event(&bar, event_type::mouse_wheel,
                                             std::bit_cast<std::uint64_t>(-30.0));
        bar.set_value(50, true);
        bar.scroll(-10, true);
        bar.set_rect({200, 0, 16, 250});
        EXPECT_EQ(bar.bar_rect, (ivec4{0, 0, 16, 250}));
    }
}

} // namespace
