/*
 * Checks how widgets keep their tree, their visibility and enabled flags and their rectangles in
 * step, and which events report a change. Widgets log chosen events into one recorder in the order
 * of firing, and take() returns the log and empties it, so each step is compared with its own
 * events alone. A few handlers also look at the widget while an event is being fired, because some
 * rules concern the state at that moment and not the result. Most tests need no window; the one
 * about handlers that change the tree runs both outside and inside one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "lxsdk/ui/event_manager.h"
#include "lxsdk/ui/widget.h"
#include "lxsdk/ui/window.h"
#include "tests/support/event_recorder.h"

using lxsdk::math::ivec4;
using lxsdk::ui::anchor_margin;
using lxsdk::ui::anchored_rect;
using lxsdk::ui::event_type;
using lxsdk::ui::widget;

namespace {

// A parent created on its own (no window) with a recorder on it; widgets need no window for
// their tree, flags and events.
class WidgetTest : public ::testing::Test {
protected:
    // root itself is not created; it only serves as the parent that create() asks for.
    void SetUp() override { parent.create(root, {0, 0, 200, 100}); }

    widget root;
    widget parent;
    // Declared last and so destroyed first, while root and parent still exist. Widgets local to a
    // test go earlier still, with the recorder alive to hear of their removal.
    event_recorder events;
};

// Listening to the whole set makes a short expected log a strong one: it also proves that none of
// the other events fired.
constexpr auto all_tree_events = {
    event_type::show,        event_type::hide,        event_type::create,
    event_type::resize,      event_type::move,        event_type::parent_resize,
    event_type::parent_move, event_type::child_added, event_type::child_removed};

TEST_F(WidgetTest, CreateShowsOnceAndFiresCreateAfterJoiningTheTree) {
    widget child;
    bool in_tree_at_create = false;
    lxsdk::ui::event_manager::instance().add_event(
        &child, &events, event_type::create, [&](lxsdk::ui::event_info const&) {
            // Looks at the links from inside the create handler, since after create() has returned
            // they would be right in whichever order it worked. The child has to be the parent's
            // last entry by then.
            in_tree_at_create = child.parent == &parent && parent.children.back() == &child;
        });
    events.listen(child, "child", all_tree_events);
    events.listen(parent, "parent", {event_type::child_added});

    child.create(parent, {1, 2, 3, 4});

    EXPECT_EQ(events.take(),
              (event_recorder::log_type{entry("child", event_type::show),
                                        entry("parent", event_type::child_added,
                                              reinterpret_cast<std::uintptr_t>(&child)),
                                        entry("child", event_type::create)}));
    EXPECT_TRUE(in_tree_at_create);
    EXPECT_TRUE(child.created);
    EXPECT_EQ(child.rect, (ivec4{1, 2, 3, 4}));

    widget shown_early;
    shown_early.show(true);
    // Listening starts after show(true), so a show in the log could only come from create().
    events.listen(shown_early, "early", {event_type::show});
    shown_early.create(parent, {0, 0, 1, 1});
    EXPECT_EQ(events.take(),
              (event_recorder::log_type{entry("parent", event_type::child_added,
                                              reinterpret_cast<std::uintptr_t>(&shown_early))}))
        << "a widget shown before create is not shown again";
}

TEST_F(WidgetTest, ShowFiresOnlyOnChangeAndHideFiresWhileStillShown) {
    bool shown_during_hide = false;
    // The handler reads the flag during the event, which shows that hide is fired before `shown`
    // turns false.
    lxsdk::ui::event_manager::instance().add_event(
        &parent, &events, event_type::hide,
        [&](lxsdk::ui::event_info const&) { shown_during_hide = parent.shown; });
    events.listen(parent, "p", {event_type::show, event_type::hide});

    // The parent is already shown, because create() in SetUp showed it; a repeated show must stay
    // silent.
    parent.show(true);
    EXPECT_TRUE(events.take().empty());
    parent.show(false);
    EXPECT_EQ(events.take(), (event_recorder::log_type{entry("p", event_type::hide)}));
    EXPECT_TRUE(shown_during_hide);
    EXPECT_FALSE(parent.shown);
}

TEST_F(WidgetTest, VisibilityAndEnabledStateFollowTheAncestors) {
    widget child, grandchild;
    child.create(parent, {0, 0, 10, 10});
    grandchild.create(child, {0, 0, 5, 5});

    parent.show(false);
    EXPECT_FALSE(child.is_visible());
    EXPECT_FALSE(grandchild.is_visible());
    // A widget's own flag and the one inherited from its ancestors are separate. Toggling the
    // first must leave parent_visible false as long as the parent is hidden.
    grandchild.show(false);
    grandchild.show(true);
    EXPECT_FALSE(grandchild.parent_visible) << "showing itself does not override the parent";
    parent.show(true);
    EXPECT_TRUE(grandchild.is_visible());

    // When the parent is shown again, child must pass on its own hidden state combined with the
    // parent's. Handing the parent's state straight down would make grandchild visible under a
    // hidden child.
    child.show(false);
    parent.show(false);
    parent.show(true);
    EXPECT_FALSE(grandchild.is_visible()) << "the hidden child still hides its own child";

    parent.enable(false);
    EXPECT_FALSE(grandchild.is_usable());
    EXPECT_TRUE(grandchild.enabled);
    parent.enable(true);
    // child is still hidden from the step above, so this also shows that is_usable() does not
    // depend on visibility.
    EXPECT_TRUE(grandchild.is_usable());

    // A hidden, disabled parent hands its own state to a child joining it.
    widget late;
    child.enable(false);
    late.create(child, {0, 0, 1, 1});
    EXPECT_FALSE(late.parent_visible);
    EXPECT_FALSE(late.parent_enabled);
}

TEST_F(WidgetTest, SetRectFiresOnlyWhatChanged) {
    widget child;
    child.create(parent, {0, 0, 10, 10});
    widget uncreated;
    events.listen(uncreated, "u", all_tree_events);
    // Before create() the rectangle is stored without an event. The empty log expected by the
    // first step below confirms it, since this widget's recorder is still listening then.
    uncreated.set_rect({5, 5, 5, 5});
    EXPECT_EQ(uncreated.rect, (ivec4{5, 5, 5, 5}));

    events.listen(parent, "p", all_tree_events);
    events.listen(child, "c", all_tree_events);

    struct step {
        ivec4 rect;
        event_recorder::log_type expected;
        char const* why;
    };
    // The steps build on one another: each starts from the rectangle the previous one left, and
    // events carry the old values. The last step therefore reports the size 300 by 50 and the
    // position 7, 8 of the step before it.
    std::vector<step> const steps{
        {{0, 0, 200, 100}, {}, "unchanged"},
        {{7, 8, 200, 100},
         {entry("p", event_type::move, packed(0, 0)),
          entry("c", event_type::parent_move, packed(0, 0))},
         "pure move carries the old position"},
        {{7, 8, 300, 50},
         {entry("p", event_type::resize, packed(200, 100)),
          entry("c", event_type::parent_resize, packed(200, 100))},
         "pure resize carries the old size"},
        {{1, 1, 1, 1},
         {entry("p", event_type::resize, packed(300, 50)),
          entry("c", event_type::parent_resize, packed(300, 50)),
          entry("p", event_type::move, packed(7, 8)),
          entry("c", event_type::parent_move, packed(7, 8))},
         "both: resize first"},
    };
    for (auto const& s : steps) {
        parent.set_rect(s.rect);
        EXPECT_EQ(events.take(), s.expected) << s.why;
    }
}

// Two opposite anchors set the size, a single one only the position. In a parent 300 wide, margins
// of 10 and 20 leave 300 - 10 - 20 = 270, while a right margin of 5 puts a width of 50 at 300 - 5
// - 50 = 245. Vertically, a bottom margin of 10 puts a height of 30 at 100 - 10 - 30 = 60.
TEST(WidgetAnchors, AnchoredRectKeepsTheAnchoredEdges) {
    struct row {
        anchor_margin top, bottom, left, right;
        ivec4 rect;
        ivec4 expected;
        char const* why;
    };
    anchor_margin const off{};
    std::vector<row> const rows{
        {off, off, {true, 10}, {true, 20}, {0, 0, 50, 5}, {10, 0, 270, 5}, "left and right"},
        {off, off, off, {true, 5}, {0, 0, 50, 5}, {245, 0, 50, 5}, "right only keeps width"},
        {off, off, {true, 3}, off, {40, 0, 50, 5}, {3, 0, 50, 5}, "left only"},
        {{true, 4}, {true, 6}, off, off, {0, 0, 5, 5}, {0, 4, 5, 90}, "top and bottom"},
        {off, {true, 10}, off, off, {0, 0, 5, 30}, {0, 60, 5, 30}, "bottom only"},
        {off, off, off, off, {9, 8, 7, 6}, {9, 8, 7, 6}, "no anchor"},
    };
    for (auto const& r : rows) {
        EXPECT_EQ(anchored_rect(r.rect, {r.top, r.bottom, r.left, r.right}, {300, 100}), r.expected)
            << r.why;
    }
}

TEST_F(WidgetTest, ResizingTheParentAppliesAnchorsWithoutResizeEvents) {
    widget child;
    child.create(parent, {0, 0, 50, 50});
    child.anchor_left = {true, 10};
    child.anchor_right = {true, 20};
    events.listen(child, "c", {event_type::resize});

    // Resizing the parent applies the anchors: x becomes 10, the width 270, and the height stays
    // 50 without a vertical anchor. Code that must follow the child's size cannot rely on the
    // child's resize event here.
    parent.set_rect({0, 0, 300, 100});

    EXPECT_EQ(child.rect, (ivec4{10, 0, 270, 50}));
    EXPECT_TRUE(events.take().empty()) << "anchoring changes the rectangle silently";
}

TEST_F(WidgetTest, HandlersMayDestroyAndAddSiblingsWhileTheParentResizesOrMoves) {
    // In a window the walk looks for the children only once the window's tree changed.
    lxsdk::ui::window w;
    w.create("siblings", {0, 0, 300, 200}, 0);
    widget in_window;
    in_window.create(w.get_root_widget(), {0, 0, 200, 100});
    for (widget* owner : {&parent, &in_window}) {
        auto doomed = std::make_unique<widget>();
        widget first, added;
        first.create(*owner, {0, 0, 10, 10});
        doomed->create(*owner, {0, 0, 10, 10});
        // The anchor gives the resize something to do on this widget, so a walk that kept its
        // pointer after the handler destroyed it would touch freed memory.
        doomed->anchor_right = {true, 0};
        int seen = 0;
        for (event_type type : {event_type::parent_resize, event_type::parent_move}) {
            lxsdk::ui::event_manager::instance().add_event(
                &first, &events, type, [&, owner](lxsdk::ui::event_info const&) {
                    ++seen;
                    // Runs once for the resize and once for the move. The second time the pointer
                    // is already empty and `added` already created, so the guard below keeps it
                    // from being created twice.
                    doomed.reset();
                    if (!added.created)
                        added.create(*owner, {0, 0, 1, 1});
                });
        }

        // Changes size and position together, so both walks over the children run and `seen`
        // reaches 2.
        owner->set_rect({5, 5, 300, 100});

        EXPECT_EQ(seen, 2);
        EXPECT_EQ(owner->children, (std::vector<widget*>{&first, &added}));
    }
}

TEST_F(WidgetTest, DestructionUnhooksFromParentAndOrphansChildren) {
    auto child = std::make_unique<widget>();
    widget grandchild;
    child->create(parent, {0, 0, 10, 10});
    grandchild.create(*child, {0, 0, 5, 5});
    events.listen(parent, "p", {event_type::child_removed});
    events.listen(grandchild, "g", all_tree_events);
    // Taken before the widget goes and used only as a number to compare with the event, not
    // dereferenced.
    widget* const address = child.get();

    child.reset();

    EXPECT_EQ(events.take(),
              (event_recorder::log_type{entry("p", event_type::child_removed,
                                              reinterpret_cast<std::uintptr_t>(address))}));
    EXPECT_TRUE(parent.children.empty());
    // Children are not destroyed with their parent. The grandchild only loses its link, and none
    // of the events it listens to is fired on it.
    EXPECT_EQ(grandchild.parent, nullptr);
}

TEST_F(WidgetTest, RemoveChildOfAStrangerOnlyResetsItsLinks) {
    widget child, stranger;
    child.create(parent, {0, 0, 1, 1});
    stranger.parent_visible = false;
    stranger.parent_enabled = false;
    events.listen(parent, "p", {event_type::child_removed});

    parent.remove_child(&stranger);

    EXPECT_EQ(parent.children, (std::vector<widget*>{&child}));
    EXPECT_TRUE(stranger.parent_visible);
    EXPECT_TRUE(stranger.parent_enabled);
    // The removal event is fired on the parent even though the widget was not among its children;
    // listeners must not take it as proof that the list changed.
    EXPECT_EQ(events.take().size(), 1u);
}

TEST_F(WidgetTest, AbsolutePositionSumsTheAncestors) {
    widget panel, child;
    parent.set_rect({5, 5, 200, 100});
    panel.create(parent, {5, 5, 50, 50});
    child.create(panel, {10, 20, 5, 5});
    // x is 5 + 5 + 10 and y is 5 + 5 + 20; root stands at the origin and adds nothing.
    EXPECT_EQ(child.calc_absolute_pos(), (lxsdk::math::_vec2<int>{20, 30}));
}

#ifndef NDEBUG
TEST_F(WidgetTest, CreatingTwiceUnderOneParentIsCaught) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    widget child;
    child.create(parent, {0, 0, 1, 1});
    // The second create() runs in the child process of the death test, so `child` stays intact
    // here. The question mark is escaped because the text is a regular expression.
    EXPECT_DEATH(child.create(parent, {0, 0, 1, 1}), "Double create\\?");
}
#endif

} // namespace
