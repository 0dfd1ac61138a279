// Flow layout: the arithmetic alone, and the panel in a window following its children and its
// parent.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "lxsdk/ui/widgets/flow_panel.h"
#include "lxsdk/ui/window.h"
#include "tests/support/event_recorder.h"

using lxsdk::math::ivec4;
using lxsdk::math::vec4;
using lxsdk::ui::event_type;
using lxsdk::ui::flow_layout_result;
using lxsdk::ui::flow_share;
using lxsdk::ui::flow_slot;
using lxsdk::ui::flow_span;
using lxsdk::ui::FlowPanel;
using lxsdk::ui::layout_flow;
using lxsdk::ui::widget;
using lxsdk::ui::window;

namespace {

flow_slot row(int length, bool expand = false) {
    return {length, false, true, expand};
}
flow_slot hidden(int length) {
    return {length, false, false, false};
}
flow_slot gap(int length) {
    return {length, true, false, false};
}

TEST(FlowLayout, StacksGapsAndVisibleWidgetsAndSharesTheFreeLength) {
    struct case_row {
        std::vector<flow_slot> slots;
        int axis;
        std::vector<flow_span> visible_spans; // of the visible widgets, in order
        int end;
        char const* why;
    };
    std::vector<case_row> const rows{
        {{row(20), gap(9), row(30)}, 0, {{0, 20}, {29, 30}}, 59, "gaps add their length"},
        {{row(20), row(30)}, 200, {{0, 20}, {20, 30}}, 50, "nothing expands: own lengths"},
        {{row(20), hidden(30), row(10, true)},
         200,
         {{0, 20}, {20, 150}},
         170,
         "a hidden widget takes no room but its length is not free"},
        {{row(10, true), row(20), row(10, true)},
         101,
         {{0, 40}, {40, 20}, {60, 40}},
         100,
         "equal integer shares"},
        {{row(20), hidden(30), row(10, true)},
         30,
         {{0, 20}, {20, 10}},
         30,
         "content longer than the panel: the share is 0, never negative"},
        {{}, 100, {}, 0, "no items"},
    };
    for (auto const& r : rows) {
        flow_layout_result const got = layout_flow(r.slots, r.axis);
        std::vector<flow_span> visible;
        for (std::size_t i = 0; i < r.slots.size(); ++i)
            if (!r.slots[i].gap && r.slots[i].visible)
                visible.push_back(got.spans[i]);
        EXPECT_EQ(visible, r.visible_spans) << r.why;
        EXPECT_EQ(got.end, r.end) << r.why;
    }
    EXPECT_EQ(flow_share(-7, 2), 0);
    EXPECT_EQ(flow_share(7, 0), 0);
    EXPECT_EQ(flow_share(7, 2), 3);
}

// A hidden window of 300×200 units.
class FlowPanelTest : public ::testing::Test {
protected:
    void SetUp() override { w.create("flow", {100, 100, 300, 200}, 0); }

    window w;
    widget& root() { return w.get_root_widget(); }
};

TEST_F(FlowPanelTest, AListFollowsItsParentsWidthAndTakesItsContentsHeight) {
    FlowPanel list(0, true, true, true);
    list.create(root(), {0, 10, 0, 0});
    EXPECT_EQ(list.rect, (ivec4{0, 10, 300, 0})) << "fitted to the parent once at create";
    widget first, second;
    first.create(list, {5, 0, 50, 20});
    list.add_space();
    second.create(list, {0, 0, 10, 30});
    event_recorder events;
    events.listen(list, "list", {event_type::resize});

    list.update_layout();
    EXPECT_EQ(first.rect, (ivec4{5, 0, 300, 20}));
    EXPECT_EQ(second.rect, (ivec4{0, 29, 300, 30}));
    EXPECT_EQ(list.rect, (ivec4{0, 10, 300, 59}));
    EXPECT_EQ(events.take(),
              (event_recorder::log_type{entry("list", event_type::resize, packed(300, 0))}))
        << "a parent's scroll bar hears the new height";

    root().set_rect({0, 0, 250, 200});
    EXPECT_EQ(list.rect, (ivec4{0, 10, 250, 59})) << "without an expanding item the height stays";
    EXPECT_EQ(second.rect, (ivec4{0, 29, 250, 30})) << "and the rows follow the new width";
}

TEST_F(FlowPanelTest, ACrossRunningPanelThatFitsItsParentTakesTheFreeLength) {
    FlowPanel column(0, false, false, true);
    column.create(root(), {0, 0, 100, 200});
    widget top, hidden_row;
    top.create(column, {0, 0, 10, 20});
    hidden_row.create(column, {0, 0, 10, 30});
    hidden_row.show(false);
    FlowPanel filler(1, true, false, false);
    filler.create(column, {0, 0, 10, 10});
    filler.set_rect({0, 0, 10, 10}); // it fitted itself to the column's height at create
    ASSERT_TRUE(column.has_expanding);

    column.update_layout();
    EXPECT_EQ(top.rect, (ivec4{0, 0, 100, 20}));
    EXPECT_EQ(filler.rect, (ivec4{0, 20, 100, 150})) << "the hidden row's 30 is not free";

    // Content longer than the panel shrinks no widget, and never below nothing.
    column.set_rect({0, 0, 100, 30});
    filler.set_rect({0, 20, 100, 10});
    column.update_layout();
    EXPECT_EQ(filler.rect, (ivec4{0, 20, 100, 10}));
}

TEST_F(FlowPanelTest, OnlyACrossRunningPanelThatFitsItsParentExpands) {
    struct row {
        std::unique_ptr<widget> child;
        bool expands;
        char const* why;
    };
    std::vector<row> rows;
    rows.push_back({std::make_unique<widget>(), false, "a plain widget"});
    rows.push_back({std::make_unique<FlowPanel>(0, true, false, false), false, "same orientation"});
    rows.push_back({std::make_unique<FlowPanel>(1, false, false, false), false, "no fit_parent"});
    rows.push_back({std::make_unique<FlowPanel>(1, true, false, false), true, "expands"});
    FlowPanel column(0, false, false, false);
    column.create(root(), {0, 0, 100, 100});
    for (auto& r : rows)
        r.child->create(column, {0, 0, 10, 10});
    ASSERT_EQ(column.items.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(column.items[i].child, rows[i].child.get()) << rows[i].why;
        EXPECT_EQ(column.items[i].expand, rows[i].expands) << rows[i].why;
    }
    EXPECT_TRUE(column.has_expanding);
    rows.back().child.reset();
    EXPECT_FALSE(column.has_expanding) << "recomputed when the expanding child leaves";
}

TEST_F(FlowPanelTest, ARemovedRowLosesItsItemAndTheNextLayoutClosesTheGap) {
    FlowPanel list(0, false, false, false);
    list.create(root(), {0, 0, 100, 200});
    widget first, last;
    auto middle = std::make_unique<widget>();
    first.create(list, {0, 0, 10, 20});
    middle->create(list, {0, 0, 10, 30});
    list.add_space();
    last.create(list, {0, 0, 10, 40});
    list.update_layout();
    ASSERT_EQ(last.rect.y, 59);

    middle.reset();
    ASSERT_EQ(list.items.size(), 3u);
    EXPECT_EQ(list.items[0].child, &first);
    EXPECT_EQ(list.items[1].kind, FlowPanel::gap_item) << "gaps stay";
    EXPECT_EQ(list.items[2].child, &last);
    list.update_layout();
    EXPECT_EQ(last.rect, (ivec4{0, 29, 10, 40})) << "own width kept without fill_cross";
}

TEST_F(FlowPanelTest, ARowThatAnotherRowsPlacementDestroysIsNotPlaced) {
    FlowPanel list(0, false, false, true);
    list.create(root(), {0, 0, 100, 200});
    widget first;
    auto second = std::make_unique<widget>();
    widget third;
    first.create(list, {0, 0, 10, 20});
    second->create(list, {0, 0, 10, 30});
    third.create(list, {0, 0, 10, 40});
    lxsdk::ui::event_object listener;
    lxsdk::ui::event_manager::instance().add_event(
        &first, &listener, event_type::resize,
        [&second](lxsdk::ui::event_info const&) { second.reset(); });

    list.update_layout();
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(first.rect, (ivec4{0, 0, 100, 20}));
    EXPECT_EQ(third.rect, (ivec4{0, 50, 100, 40})) << "placed where the layout put it";
    list.update_layout();
    EXPECT_EQ(third.rect, (ivec4{0, 20, 100, 40})) << "the next layout closes the gap";
}

TEST_F(FlowPanelTest, RowsTakenOutTogetherComeBackInTheOrderGivenAsIfAddedOneByOne) {
    FlowPanel list(0, false, true, true);
    list.create(root(), {0, 0, 100, 0});
    widget first, second, third;
    first.create(list, {0, 0, 10, 20});
    list.add_space();
    second.create(list, {0, 0, 10, 30});
    third.create(list, {0, 0, 10, 40});
    list.enable(false);
    list.update_layout();
    event_recorder events;
    events.listen(list, "list", {event_type::child_added, event_type::child_removed});

    list.remove_children();
    EXPECT_TRUE(list.children.empty());
    ASSERT_EQ(list.items.size(), 1u);
    EXPECT_EQ(list.items[0].kind, FlowPanel::gap_item) << "gaps stay";
    for (widget const* row : {&first, &second, &third}) {
        EXPECT_EQ(row->parent, nullptr);
        EXPECT_TRUE(row->parent_enabled) << "out of the disabled panel";
    }
    list.update_layout();
    EXPECT_EQ(list.rect.h, 9) << "only the gap";

    widget* const back[] = {&third, &first};
    list.add_children(back);
    EXPECT_EQ(list.children, (std::vector<widget*>{&third, &first}));
    ASSERT_EQ(list.items.size(), 3u);
    EXPECT_EQ(list.items[1].child, &third);
    EXPECT_EQ(list.items[2].child, &first);
    EXPECT_EQ(third.parent, &list);
    EXPECT_FALSE(third.parent_enabled) << "in the disabled panel again";
    list.update_layout();
    EXPECT_EQ(third.rect, (ivec4{0, 9, 100, 40}));
    EXPECT_EQ(first.rect, (ivec4{0, 49, 100, 20}));
    EXPECT_EQ(list.rect.h, 69);
    EXPECT_TRUE(events.take().empty()) << "only the panel keeps account of its rows";
}

TEST_F(FlowPanelTest, ARowSideBySideTakesTheWidthOfItsContent) {
    FlowPanel bar(1, false, true, true);
    bar.create(root(), {10, 10, 300, 40});
    widget a, b;
    a.create(bar, {0, 3, 50, 5});
    bar.add_space();
    b.create(bar, {0, 0, 20, 5});
    bar.update_layout();
    EXPECT_EQ(a.rect, (ivec4{0, 3, 50, 40}));
    EXPECT_EQ(b.rect, (ivec4{59, 0, 20, 40}));
    EXPECT_EQ(bar.rect, (ivec4{10, 10, 79, 40}));
}

TEST_F(FlowPanelTest, AResizeLaysOutAgainOnlyWhenChildrenDependOnTheSize) {
    for (bool const fill : {false, true}) {
        FlowPanel list(0, false, false, fill);
        list.create(root(), {0, 0, 100, 100});
        widget child;
        child.create(list, {0, 0, 10, 10});
        list.set_rect({0, 0, 150, 100});
        EXPECT_EQ(child.rect.w, fill ? 150 : 10) << "fill_cross " << fill;
    }
}

TEST_F(FlowPanelTest, IsTransparentUnlessTheOwnerSetsABackground) {
    FlowPanel list(0, true, true, true);
    EXPECT_EQ(list.theme.get_theme_color("default_back_color"), (vec4{0, 0, 0, 0}));
}

} // namespace
