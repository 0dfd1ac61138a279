// The window's paint walk, read from the headless drawer's record of what it was asked to
// draw: order, offsets and clipping of a widget tree, without any window system.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "lxsdk/ui/bitmap.h"
#include "lxsdk/ui/drawer.h"
#include "lxsdk/ui/event_manager.h"
#include "lxsdk/ui/headless/native_drawer.h"
#include "lxsdk/ui/window.h"

using lxsdk::math::ivec4;
using lxsdk::ui::drawn_operation;
using lxsdk::ui::event_info;
using lxsdk::ui::event_manager;
using lxsdk::ui::event_type;
using lxsdk::ui::widget;
using lxsdk::ui::window;

namespace {

// A window of 200 x 100 whose widgets each fill their whole rectangle with a text naming
// them, so the record reads as the picture painted back to front:
//
//   root
//   +- back   {10, 10, 100, 60}
//   |  +- inner   {20, 20, 30, 20}
//   |  +- spill   {80, 40, 60, 40}   reaches past back's right and bottom edges
//   +- front  {120, 10, 60, 60}
class PaintWalk : public ::testing::Test {
protected:
    void SetUp() override {
        w.create("paint", {0, 0, 200, 100}, 0);
        back.create(w.get_root_widget(), {10, 10, 100, 60});
        inner.create(back, {20, 20, 30, 20});
        spill.create(back, {80, 40, 60, 40});
        front.create(w.get_root_widget(), {120, 10, 60, 60});
        for (auto [target, name] : {std::pair{&back, "back"}, std::pair{&inner, "inner"},
                                    std::pair{&spill, "spill"}, std::pair{&front, "front"}}) {
            event_manager::instance().add_event(
                target, this, event_type::draw,
                [this, target, label = std::string(name)](event_info const&) {
                    w.drawer->draw_text({0, 0, target->rect.w, target->rect.h}, label);
                });
        }
        recorded().clear();
    }

    std::vector<drawn_operation>& recorded() { return w.drawer->get_native().operations; }

    // The texts drawn, in order.
    std::vector<std::string> painted() {
        std::vector<std::string> names;
        for (drawn_operation const& op : recorded()) {
            if (op.what == drawn_operation::kind::text)
                names.push_back(op.text);
        }
        return names;
    }

    drawn_operation const& text_of(std::string const& name) {
        for (drawn_operation const& op : recorded()) {
            if (op.what == drawn_operation::kind::text && op.text == name)
                return op;
        }
        throw std::runtime_error(name + " was not drawn");
    }

    void paint(ivec4 const& clip) { w.process_draw(&w.get_root_widget(), clip); }

    window w;
    widget back, inner, spill, front;
};

TEST_F(PaintWalk, ParentsPaintBeforeTheirChildrenAndSiblingsInTheirOrder) {
    paint({0, 0, 200, 100});
    EXPECT_EQ(painted(), (std::vector<std::string>{"back", "inner", "spill", "front"}));

    int depth = 0;
    for (drawn_operation const& op : recorded()) {
        if (op.what == drawn_operation::kind::start_draw)
            ++depth;
        else if (op.what == drawn_operation::kind::end_draw)
            --depth;
        ASSERT_GE(depth, 0) << "a drawing closed that was never opened";
    }
    EXPECT_EQ(depth, 0) << "every opened drawing is closed";
}

TEST_F(PaintWalk, EachWidgetDrawsAtItsOriginAndInsideEveryAncestor) {
    paint({0, 0, 200, 100});
    struct expected {
        char const* name;
        lxsdk::math::_vec2<int> offset;
        ivec4 clip; // {left, top, right, bottom}, window units
    } const cases[] = {
        {"back", {10, 10}, {10, 10, 110, 70}},
        {"inner", {30, 30}, {30, 30, 60, 50}},
        {"spill", {90, 50}, {90, 50, 110, 70}}, // cut to back's edges, not its own
        {"front", {120, 10}, {120, 10, 180, 70}},
    };
    for (expected const& c : cases) {
        drawn_operation const& op = text_of(c.name);
        EXPECT_EQ(op.offset.x, c.offset.x) << c.name;
        EXPECT_EQ(op.offset.y, c.offset.y) << c.name;
        EXPECT_EQ(op.clip, c.clip) << c.name;
    }
}

TEST_F(PaintWalk, ARepaintDrawsOnlyTheWidgetsItMeets) {
    struct repaint {
        ivec4 clip;
        std::vector<std::string> painted;
        char const* reason;
    } const cases[] = {
        {{130, 20, 140, 30}, {"front"}, "inside front only"},
        {{35, 35, 40, 40}, {"back", "inner"}, "inside inner, so inside back too"},
        {{0, 80, 200, 100}, {}, "below every widget"},
        {{110, 10, 120, 70}, {"back", "spill", "front"}, "edges that touch count as meeting"},
    };
    for (repaint const& c : cases) {
        recorded().clear();
        paint(c.clip);
        EXPECT_EQ(painted(), c.painted) << c.reason;
        for (drawn_operation const& op : recorded()) {
            EXPECT_GE(op.clip.x, c.clip.x) << c.reason << ": " << op.text;
            EXPECT_LE(op.clip.w, c.clip.w) << c.reason << ": " << op.text;
        }
    }
}

TEST_F(PaintWalk, HiddenWidgetsAndTheirChildrenAreNotDrawn) {
    back.show(false);
    paint({0, 0, 200, 100});
    EXPECT_EQ(painted(), (std::vector<std::string>{"front"}));
    for (drawn_operation const& op : recorded())
        EXPECT_NE(op.offset.x, 10) << "nothing of back's subtree was even opened";

    back.show(true);
    inner.show(false);
    recorded().clear();
    paint({0, 0, 200, 100});
    EXPECT_EQ(painted(), (std::vector<std::string>{"back", "spill", "front"}));
}

TEST_F(PaintWalk, AShadowIsDrawnInTheParentBeforeAnyChild) {
    front.shadow = true;
    front.shadow_offset = {4, 4};
    paint({0, 0, 200, 100});
    auto const first_text =
        std::find_if(recorded().begin(), recorded().end(), [](drawn_operation const& op) {
            return op.what == drawn_operation::kind::text;
        });
    auto const shadow =
        std::find_if(recorded().begin(), recorded().end(), [](drawn_operation const& op) {
            return op.what == drawn_operation::kind::shadow;
        });
    ASSERT_NE(shadow, recorded().end());
    EXPECT_LT(shadow, first_text) << "under every child, back included";
    EXPECT_EQ(shadow->rect, (ivec4{124, 14, 60, 60}));
    EXPECT_EQ(shadow->offset.x, 0) << "in the root's space";
}

// A viewport showing part of a scrolled content panel of ten rows, each 10 high:
//
//   root
//   +- viewport {10, 20, 100, 40}      window rows 20 to 60
//      +- content {0, -20, 100, 100}   window rows 0 to 100, scrolled up by 20
//         +- row0 .. row9 {0, 10 * i, 100, 10}
//
// Every row lies inside the window, but only rows 1 (touching the top edge) to 6 (touching
// the bottom edge) meet the viewport.
struct scrolled_rows {
    scrolled_rows() {
        w.create("scrolled", {0, 0, 200, 100}, 0);
        viewport.create(w.get_root_widget(), {10, 20, 100, 40});
        content->create(viewport, {0, -20, 100, 100});
        for (int i = 0; i < 10; ++i) {
            rows.push_back(std::make_unique<widget>());
            widget* row = rows.back().get();
            row->create(*content, {0, 10 * i, 100, 10});
            event_manager::instance().add_event(
                row, this, event_type::draw, [this, row, i](event_info const&) {
                    w.drawer->draw_text({0, 0, row->rect.w, row->rect.h},
                                        "row" + std::to_string(i));
                    if (on_draw[i])
                        on_draw[i]();
                });
        }
        w.drawer->get_native().operations.clear();
    }

    std::vector<std::string> painted() {
        std::vector<std::string> names;
        for (drawn_operation const& op : w.drawer->get_native().operations) {
            if (op.what == drawn_operation::kind::text)
                names.push_back(op.text);
        }
        return names;
    }

    window w;
    widget viewport;
    std::unique_ptr<widget> content = std::make_unique<widget>();
    std::vector<std::unique_ptr<widget>> rows;
    std::function<void()> on_draw[10];
};

// The fault it guards against: a repaint clip that is only the window's lets every row of
// the panel through.

TEST(ScrolledPaintWalk, RowsOutsideTheViewportAreNeitherOpenedNorDrawn) {
    scrolled_rows list;
    window& w = list.w;
    w.process_draw(&w.get_root_widget(), {0, 0, 200, 100});
    EXPECT_EQ(list.painted(),
              (std::vector<std::string>{"row1", "row2", "row3", "row4", "row5", "row6"}));
    int opened = 0;
    for (drawn_operation const& op : w.drawer->get_native().operations)
        opened += op.what == drawn_operation::kind::start_draw ? 1 : 0;
    EXPECT_EQ(opened, 3 + 6) << "root, viewport, content and the six rows meeting it";
}

TEST(ScrolledPaintWalk, HandlersMayDestroyWidgetsDuringTheWalk) {
    struct destruction {
        int row; // whose draw handler destroys
        char const* victim;
        std::vector<std::string> painted;
    } const cases[] = {
        {2, "row4", {"row1", "row2", "row3", "row5", "row6"}},
        {3, "row3", {"row1", "row2", "row3", "row4", "row5", "row6"}},
        {2, "content", {"row1", "row2"}},
    };
    for (destruction const& c : cases) {
        SCOPED_TRACE(std::string("row") + std::to_string(c.row) + " destroys " + c.victim);
        scrolled_rows list;
        window& w = list.w;
        std::string const victim = c.victim;
        list.on_draw[c.row] = [&list, victim] {
            if (victim == "content")
                list.content.reset();
            else
                list.rows[static_cast<std::size_t>(victim.back() - '0')].reset();
        };
        w.process_draw(&w.get_root_widget(), {0, 0, 200, 100});
        EXPECT_EQ(list.painted(), c.painted);
        int depth = 0;
        for (drawn_operation const& op : w.drawer->get_native().operations) {
            if (op.what == drawn_operation::kind::start_draw)
                ++depth;
            else if (op.what == drawn_operation::kind::end_draw)
                --depth;
        }
        EXPECT_EQ(depth, 0) << "every opened drawing is closed";
    }
}

// The facade keeps what no backend has to: empty text and images that are not loaded never
// reach the native drawer.
TEST_F(PaintWalk, EmptyTextAndUnloadedImagesDrawNothing) {
    lxsdk::ui::drawer& d = *w.drawer;
    lxsdk::ui::bitmap unloaded;
    d.start_draw(back, {0, 0, 200, 100});
    d.draw_text({0, 0, 10, 10}, "");
    d.draw_text_clipped({0, 0, 10, 10}, {0, 0, 5, 5}, "");
    d.draw_image({0, 0, 10, 10}, unloaded, true);
    d.draw_image({0, 0}, unloaded);
    d.draw_image({0, 0}, unloaded, {0, 0, 4, 4});
    EXPECT_EQ(d.calc_text_size("", {0, 0}).x, 0);
    EXPECT_TRUE(d.calc_char_positions("").empty());
    d.draw_text({0, 0, 10, 10}, "x");
    d.end_draw();

    ASSERT_EQ(recorded().size(), 3U) << "start, the one text, end";
    EXPECT_EQ(recorded()[1].what, drawn_operation::kind::text);
    EXPECT_EQ(recorded()[1].text, "x");
}

} // namespace
