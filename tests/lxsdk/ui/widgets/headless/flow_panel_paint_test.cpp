// The paint walk bisects the children of a flow panel that has just placed them. What it
// paints must be exactly what the walk over every child paints, and a child moved since the
// layout must never be passed over.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "lxsdk/ui/drawer.h"
#include "lxsdk/ui/event_manager.h"
#include "lxsdk/ui/headless/native_drawer.h"
#include "lxsdk/ui/widgets/flow_panel.h"
#include "lxsdk/ui/window.h"

using lxsdk::math::ivec4;
using lxsdk::ui::drawn_operation;
using lxsdk::ui::event_info;
using lxsdk::ui::event_manager;
using lxsdk::ui::event_type;
using lxsdk::ui::FlowPanel;
using lxsdk::ui::widget;
using lxsdk::ui::window;
using math_size = lxsdk::math::_vec2<int>;

namespace {

constexpr int row_count = 40;
constexpr int row_length = 10;

// A viewport of 100 x 100 at (20, 20) over a list of 40 rows of 10 (a gap after row 9, rows
// 5 and 25 hidden after the layout) that runs down (axis 0) or across (1), scrolled by 150,
// so rows 14 to 24 meet the viewport.
class scrolled_flow {
public:
    explicit scrolled_flow(int axis_) : axis(axis_) {
        w.create("list", {0, 0, 300, 300}, 0);
        viewport.create(w.get_root_widget(), {20, 20, 100, 100});
        list = std::make_unique<FlowPanel>(axis, false, true, true);
        list->create(viewport, axis == 1 ? ivec4{-150, 0, 0, 100} : ivec4{0, -150, 100, 0});
        for (int i = 0; i < row_count; ++i) {
            rows.push_back(std::make_unique<widget>());
            widget& row = *rows.back();
            row.create(*list, {0, 0, row_length, row_length});
            label(row, std::to_string(i));
            if (i == 9)
                list->add_space();
        }
        list->update_layout();
        // Hidden once placed, so that the rows stay in order.
        rows[5]->show(false);
        rows[25]->show(false);
    }
    scrolled_flow(scrolled_flow const&) = delete;
    scrolled_flow& operator=(scrolled_flow const&) = delete;

    void label(widget& row, std::string const& name) {
        event_manager::instance().add_event(&row, this, event_type::draw,
                                            [this, name](event_info const&) {
                                                w.drawer->draw_text({0, 0, 1, 1}, name);
                                            });
    }

    std::vector<drawn_operation> paint(ivec4 const& clip) {
        auto& ops = w.drawer->get_native().operations;
        ops.clear();
        w.process_draw(&w.get_root_widget(), clip);
        return ops;
    }

    // What the walk over every child paints.
    std::vector<drawn_operation> paint_every_child(ivec4 const& clip) {
        int const kept = std::exchange(list->ordered_axis, -1);
        auto ops = paint(clip);
        list->ordered_axis = kept;
        return ops;
    }

    std::vector<std::string> painted(ivec4 const& clip) {
        std::vector<std::string> names;
        for (drawn_operation const& op : paint(clip))
            if (op.what == drawn_operation::kind::text)
                names.push_back(op.text);
        return names;
    }

    // A clip given along the list's axis (window units), across the whole window.
    ivec4 clip_along(int from, int to) const {
        return axis == 1 ? ivec4{from, 0, to, 300} : ivec4{0, from, 300, to};
    }

    // A row's rectangle at `along` in the list.
    ivec4 place(int along) const {
        return axis == 1 ? ivec4{along, 0, row_length, 100} : ivec4{0, along, 100, row_length};
    }

    int const axis;
    window w;
    widget viewport;
    std::unique_ptr<FlowPanel> list;
    std::vector<std::unique_ptr<widget>> rows;
};

class FlowPanelPaint : public ::testing::TestWithParam<int> {};

bool same(drawn_operation const& a, drawn_operation const& b) {
    return a.what == b.what && a.rect == b.rect && a.color == b.color && a.text == b.text &&
           a.offset == b.offset && a.clip == b.clip;
}

TEST_P(FlowPanelPaint, PaintsExactlyWhatTheWalkOverEveryChildPaints) {
    scrolled_flow t(GetParam());
    ASSERT_EQ(t.list->ordered_axis, GetParam());
    struct clip_case {
        int from, to;
        char const* why;
    };
    clip_case const cases[] = {
        {0, 300, "the whole window"},
        {20, 120, "the whole viewport"},
        {60, 61, "one line inside row 18"},
        {69, 69, "the edge between rows 18 and 19: both touch it"},
        {20, 21, "the viewport's first line"},
        {119, 200, "the viewport's last line and what lies below it"},
        {0, 19, "above the viewport"},
        {128, 132, "around the hidden row 25"},
    };
    for (clip_case const& c : cases) {
        SCOPED_TRACE(c.why);
        auto const bisected = t.paint(t.clip_along(c.from, c.to));
        auto const every = t.paint_every_child(t.clip_along(c.from, c.to));
        ASSERT_EQ(bisected.size(), every.size());
        for (std::size_t i = 0; i < every.size(); ++i)
            EXPECT_TRUE(same(bisected[i], every[i])) << "operation " << i;
    }
    EXPECT_EQ(t.painted(t.clip_along(62, 63)), std::vector<std::string>{"18"})
        << "the gap after row 9 moves the rows below it";
}

TEST_P(FlowPanelPaint, AChildMovedOrAddedSinceTheLayoutIsStillPainted) {
    struct change_case {
        char const* what;
        void (*change)(scrolled_flow&);
    };
    change_case const cases[] = {
        {"row 0 moved by set_rect", [](scrolled_flow& t) { t.rows[0]->set_rect(t.place(190)); }},
        {"row 0 moved by its anchor",
         [](scrolled_flow& t) {
             widget& row = *t.rows[0];
             math_size const size{t.list->rect.w, t.list->rect.h};
             if (t.axis == 1)
                 row.anchor_right = {true, size.x - 200};
             else
                 row.anchor_bottom = {true, size.y - 200};
             row.update_anchor(size);
         }},
        {"a row created after the layout",
         [](scrolled_flow& t) {
             t.rows.push_back(std::make_unique<widget>());
             t.rows.back()->create(*t.list, t.place(190));
             t.label(*t.rows.back(), "moved");
         }},
    };
    for (change_case const& c : cases) {
        SCOPED_TRACE(c.what);
        scrolled_flow t(GetParam());
        t.label(*t.rows[0], "moved");
        c.change(t);
        EXPECT_EQ(t.list->ordered_axis, -1);
        auto const names = t.painted(t.clip_along(60, 61));
        EXPECT_NE(std::find(names.begin(), names.end(), "moved"), names.end());
    }
}

TEST_P(FlowPanelPaint, ChildrenOutOfOrderAtTheLayoutAreWalkedWhole) {
    {
        SCOPED_TRACE("a shadow far out of view");
        scrolled_flow t(GetParam());
        t.rows[0]->shadow = true;
        t.list->update_layout();
        EXPECT_EQ(t.list->ordered_axis, -1);
        auto const ops = t.paint(t.clip_along(60, 61));
        EXPECT_EQ(std::count_if(ops.begin(), ops.end(),
                                [](drawn_operation const& op) {
                                    return op.what == drawn_operation::kind::shadow;
                                }),
                  1);
    }
    {
        SCOPED_TRACE("a row hidden since its creation, never placed, shown later");
        scrolled_flow t(GetParam());
        t.rows[0]->show(true);
        t.rows[30]->show(false);
        t.rows[30]->set_rect(t.place(190));
        t.list->update_layout();
        EXPECT_EQ(t.list->ordered_axis, -1);
        t.label(*t.rows[30], "moved");
        t.rows[30]->show(true);
        auto const names = t.painted(t.clip_along(60, 61));
        EXPECT_NE(std::find(names.begin(), names.end(), "moved"), names.end());
    }
}

INSTANTIATE_TEST_SUITE_P(DownAndAcross, FlowPanelPaint, ::testing::Values(0, 1));

} // namespace
