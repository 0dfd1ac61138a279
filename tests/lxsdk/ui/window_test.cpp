// Window behaviour that needs no cursor or key state: the same tests run on the platform
// window and where the native window has no platform part.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "lxsdk/ui/native_window.h"
#include "lxsdk/ui/widgets/tooltip.h"
#include "lxsdk/ui/window.h"
#include "tests/support/event_recorder.h"

using lxsdk::math::_vec2;
using lxsdk::math::ivec4;
using lxsdk::ui::event_info;
using lxsdk::ui::event_manager;
using lxsdk::ui::event_type;
using lxsdk::ui::focus_cause;
using lxsdk::ui::widget;
using lxsdk::ui::window;

namespace {

constexpr std::uint64_t keyboard_cause = static_cast<std::uint64_t>(focus_cause::keyboard);

void on(lxsdk::ui::event_object& target, event_type type, lxsdk::ui::event_object& owner,
        std::function<void()> handler) {
    event_manager::instance().add_event(&target, &owner, type,
                                        [handler](event_info const&) { handler(); });
}

// A hidden window of 300×200 units with three focusable widgets a, b, c on the root, created
// in that order, and a recorder.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        w.create("test", {100, 100, 300, 200}, 0);
        for (widget* x : {&a, &b, &c}) {
            x->focusable = true;
            x->create(w.get_root_widget(), {0, 0, 10, 10});
        }
        a.set_rect({0, 0, 50, 50});
        b.set_rect({60, 0, 50, 50});
        c.set_rect({120, 0, 50, 50});
        for (auto [x, name] : {std::pair{&a, "a"}, {&b, "b"}, {&c, "c"}})
            events.listen(*x, name, {event_type::focus_in, event_type::focus_out});
        events.listen(w.get_root_widget(), "root", {event_type::focus_in, event_type::focus_out});
    }

    void key_char(std::uint64_t code) { w.process_event(event_type::key_char, code); }

    window w;
    widget a, b, c;
    event_recorder events;
};

TEST_F(WindowTest, CreateMakesAShownRootCoveringTheClientAreaAndFocusesIt) {
    widget& root = w.get_root_widget();
    EXPECT_EQ(root.name, "BaseWidget");
    EXPECT_EQ(root.rect, (ivec4{0, 0, 300, 200}));
    EXPECT_TRUE(root.created);
    EXPECT_TRUE(root.is_visible());
    EXPECT_EQ(w.focused, &root);
    EXPECT_EQ(w.widgets, (std::vector<widget*>{&root, &a, &b, &c}));
    EXPECT_FALSE(w.native_window->is_shown()) << "created hidden";
}

TEST_F(WindowTest, TabWalksForwardAndWrapsShiftTabStartsBeforeTheLast) {
    key_char('\t');
    EXPECT_EQ(w.focused, &a);
    EXPECT_EQ(events.take(), (event_recorder::log_type{entry("root", event_type::focus_out, 1),
                                                       entry("a", event_type::focus_in, 1)}));
    key_char('\t');
    key_char('\t');
    key_char('\t');
    EXPECT_EQ(w.focused, &a) << "wraps after the last";

    w.set_focus(&w.get_root_widget(), focus_cause::program);
    w.focus_previous_widget();
    EXPECT_EQ(w.focused, &b) << "from the root, Shift+Tab lands on the second of three";
    w.focus_previous_widget();
    w.focus_previous_widget();
    EXPECT_EQ(w.focused, &c) << "wraps backwards";
}

TEST_F(WindowTest, TabSkipsWidgetsThatAreNotFocusableUsableOrVisible) {
    a.focusable = false;
    b.enable(false);
    key_char('\t');
    EXPECT_EQ(w.focused, &c);
    c.show(false);
    b.enable(true);
    key_char('\t');
    EXPECT_EQ(w.focused, &b);
}

TEST_F(WindowTest, TabWithoutAFocusableWidgetChangesNothingButReachesTheWindow) {
    for (widget* x : {&a, &b, &c})
        x->focusable = false;
    events.listen(w, "window", {event_type::key_char});
    key_char('\t');
    w.focus_previous_widget();
    EXPECT_EQ(w.focused, &w.get_root_widget());
    EXPECT_EQ(events.take(), (event_recorder::log_type{entry("window", event_type::key_char, 9)}));

    // A focused widget that is the only focusable one keeps the focus.
    a.focusable = true;
    w.set_focus(&a, focus_cause::program);
    events.take();
    key_char('\t');
    w.focus_previous_widget();
    EXPECT_EQ(w.focused, &a);
    EXPECT_EQ(events.take(), (event_recorder::log_type{entry("window", event_type::key_char, 9)}));
}

TEST_F(WindowTest, SetFocusTellsTheOldWidgetAndOnlyAUsableNewOne) {
    w.set_focus(&a, focus_cause::program);
    EXPECT_EQ(events.take(), (event_recorder::log_type{entry("root", event_type::focus_out, 2),
                                                       entry("a", event_type::focus_in, 2)}));
    w.set_focus(&a, focus_cause::mouse);
    EXPECT_TRUE(events.take().empty());

    b.enable(false);
    a.enable(false);
    w.set_focus(&b, focus_cause::mouse);
    EXPECT_EQ(w.focused, &b) << "focusability and state are not tested";
    EXPECT_EQ(events.take(), (event_recorder::log_type{entry("a", event_type::focus_out, 0)}))
        << "focus_out reaches even a disabled widget, focus_in only a usable one";
}

TEST_F(WindowTest, KeysGoToTheUsableFocusedWidgetAndThenToTheWindow) {
    events.listen(a, "a", {event_type::key_down, event_type::key_up, event_type::key_char});
    events.listen(w, "window", {event_type::key_down, event_type::key_up, event_type::key_char});
    w.set_focus(&a, focus_cause::program);
    events.take();

    w.process_event(event_type::key_down, 65);
    w.process_event(event_type::key_char, 'a');
    a.enable(false);
    w.process_event(event_type::key_up, 65);

    EXPECT_EQ(events.take(), (event_recorder::log_type{
                                 entry("a", event_type::key_down, 65),
                                 entry("window", event_type::key_down, 65),
                                 entry("a", event_type::key_char, 'a'),
                                 entry("window", event_type::key_char, 'a'),
                                 entry("window", event_type::key_up, 65),
                             }));
}

TEST_F(WindowTest, AHandlerDestroyingTheFocusedWidgetStopsItsRoutingThere) {
    auto doomed = std::make_unique<widget>();
    doomed->focusable = true;
    doomed->create(w.get_root_widget(), {0, 0, 1, 1});
    w.set_focus(doomed.get(), focus_cause::program);
    on(*doomed, event_type::key_down, events, [&] { doomed.reset(); });
    events.listen(w, "window", {event_type::key_down});

    w.process_event(event_type::key_down, 13);
    w.process_event(event_type::key_down, 14);

    EXPECT_EQ(w.focused, nullptr);
    EXPECT_EQ(events.take(), (event_recorder::log_type{entry("root", event_type::focus_out, 2),
                                                       entry("window", event_type::key_down, 13),
                                                       entry("window", event_type::key_down, 14)}));

    // Destroyed between focus_out and focus_in of a Tab step.
    auto leaving = std::make_unique<widget>();
    leaving->focusable = true;
    leaving->create(w.get_root_widget(), {0, 0, 1, 1});
    w.set_focus(&c, focus_cause::program);
    on(c, event_type::focus_out, events, [&] { leaving.reset(); });
    key_char('\t');
    EXPECT_EQ(w.focused, &c) << "the widget to be focused is gone";
}

TEST_F(WindowTest, ResizeSetsTheRootAppliesAnchorsAndTellsTheWindow) {
    a.anchor_left = {true, 10};
    a.anchor_right = {true, 20};
    events.listen(w, "window", {event_type::resize});
    events.listen(w.get_root_widget(), "root", {event_type::resize});

    w.process_event(event_type::resize, packed(400, 250));

    EXPECT_EQ(w.get_root_widget().rect, (ivec4{0, 0, 400, 250}));
    EXPECT_EQ(a.rect, (ivec4{10, 0, 370, 50}));
    EXPECT_EQ(events.take(),
              (event_recorder::log_type{entry("root", event_type::resize, packed(300, 200)),
                                        entry("window", event_type::resize, 0)}));
}

TEST_F(WindowTest, HitTestingPrefersLaterSiblingsAndExcludesTheFarEdges) {
    widget over, inner, hidden;
    over.create(w.get_root_widget(), {40, 0, 30, 30}); // overlaps a (0..50) and b (60..110)
    inner.create(b, {5, 5, 10, 10});
    hidden.create(c, {0, 0, 50, 50});
    hidden.show(false);
    c.enable(false);

    struct row {
        _vec2<int> p;
        widget* expected;
        char const* why;
    };
    std::vector<row> const rows{
        {{45, 10}, &over, "the later sibling wins where they overlap"},
        {{65, 40}, &b, "below the overlap"},
        {{65, 5}, &over, "over b too"},
        {{70, 30}, &b, "x = child.x + child.w and y = child.y + child.h lie outside"},
        {{66, 6}, &over, "still inside over"},
        {{72, 12}, &inner, "descends, relative to each child"},
        {{130, 10}, &c, "a hidden child is skipped; a disabled one still hits"},
        {{200, 100}, &w.get_root_widget(), "nothing but the root"},
        {{300, 10}, nullptr, "outside the root"},
        {{-1, 10}, nullptr, "negative"},
    };
    for (auto const& r : rows)
        EXPECT_EQ(w.get_widget_at_pos(r.p), r.expected) << r.why;

    w.get_root_widget().show(false);
    EXPECT_EQ(w.get_widget_at_pos({10, 10}), nullptr) << "hidden root";
}

TEST_F(WindowTest, WidgetTimersAreKeyedByWidgetAndKeyAndFireThroughTheEventManager) {
    events.listen(a, "a", {event_type::timer});
    lxsdk::ui::native_window& native = *w.native_window;
    a.add_timer(7, 1000, false);
    a.add_timer(7, 50, false);
    b.add_timer(7, 1000, true);
    ASSERT_EQ(native.timers.size(), 2u) << "the second add of (a, 7) keeps the first timer";
    EXPECT_EQ(native.timer_counter, 2u);

    native.process_timer_event(1);
    native.process_timer_event(1);
    native.process_timer_event(99);
    EXPECT_EQ(events.take(), (event_recorder::log_type{entry("a", event_type::timer, 7),
                                                       entry("a", event_type::timer, 7)}));

    native.process_timer_event(2);
    EXPECT_EQ(native.timers.size(), 1u) << "a once timer goes after its first tick";

    a.remove_timer(7);
    a.remove_timer(7);
    EXPECT_TRUE(native.timers.empty());
    a.add_timer(7, 10, false);
    EXPECT_EQ(native.timers.begin()->first, 3u) << "ids are never reused";
}

TEST_F(WindowTest, DestroyingAWidgetRemovesItsTimersEvenFromItsOwnTick) {
    lxsdk::ui::native_window& native = *w.native_window;
    auto doomed = std::make_unique<widget>();
    doomed->create(w.get_root_widget(), {0, 0, 1, 1});
    doomed->add_timer(1, 100, true);
    doomed->add_timer(2, 100, false);
    a.add_timer(1, 100, false);
    on(*doomed, event_type::timer, events, [&] { doomed.reset(); });

    native.process_timer_event(1); // a once timer whose handler destroys the widget

    ASSERT_EQ(native.timers.size(), 1u);
    EXPECT_EQ(native.timers.begin()->second.widget, &a);
}

TEST_F(WindowTest, AOnceTimerMayDestroyItsWholeWindow) {
    auto doomed = std::make_unique<window>();
    doomed->create("doomed", {0, 0, 50, 50}, 0);
    doomed->get_root_widget().add_timer(1, 100, true);
    on(doomed->get_root_widget(), event_type::timer, events, [&] { doomed.reset(); });
    lxsdk::ui::native_window& native = *doomed->native_window;
    ASSERT_EQ(native.timers.size(), 1u);

    native.process_timer_event(native.timers.begin()->first);
    EXPECT_EQ(doomed, nullptr) << "and its tick ends without touching the window again";
}

TEST_F(WindowTest, RemovingAWidgetClearsEverySlotThatNamesIt) {
    auto doomed = std::make_unique<widget>();
    doomed->create(w.get_root_widget(), {0, 0, 1, 1});
    w.set_focus(doomed.get(), focus_cause::program);
    w.hovered = doomed.get();
    w.set_tooltip(doomed.get(), {0, 0, 5, 5}, "title", "");

    doomed.reset();

    EXPECT_EQ(w.focused, nullptr);
    EXPECT_EQ(w.hovered, nullptr);
    EXPECT_TRUE(w.tooltip_map.empty());
    EXPECT_EQ(w.widgets, (std::vector<widget*>{&w.get_root_widget(), &a, &b, &c}));
}

TEST_F(WindowTest, TheDrawWalkPaintsVisibleWidgetsMeetingTheClipInTreeOrder) {
    widget inner, hidden_child;
    inner.create(a, {5, 5, 10, 10});
    hidden_child.create(b, {0, 0, 10, 10});
    hidden_child.show(false);
    for (auto [x, name] : {std::pair{&w.get_root_widget(), "root"},
                           {&a, "a"},
                           {&b, "b"},
                           {&c, "c"},
                           {&inner, "inner"},
                           {&hidden_child, "hidden"}})
        events.listen(*x, name, {event_type::draw});
    events.take();

    w.process_draw(&w.get_root_widget(), {0, 0, 300, 200});
    EXPECT_EQ(events.take(), (event_recorder::log_type{
                                 entry("root", event_type::draw), entry("a", event_type::draw),
                                 entry("inner", event_type::draw), entry("b", event_type::draw),
                                 entry("c", event_type::draw)}));

    // {left, top, right, bottom}: touches b's left edge (x 60) and nothing of c (x 120).
    w.process_draw(&w.get_root_widget(), {55, 0, 60, 10});
    EXPECT_EQ(events.take(), (event_recorder::log_type{entry("root", event_type::draw),
                                                       entry("b", event_type::draw)}))
        << "touching edges count; a's right edge is at 50";
    EXPECT_EQ(w.draw_offset, (_vec2<int>{0, 0}));
}

TEST_F(WindowTest, DrawHandlersMayDestroyAndAddChildren) {
    auto doomed = std::make_unique<widget>();
    doomed->create(w.get_root_widget(), {0, 0, 10, 10});
    widget added;
    on(a, event_type::draw, events, [&] {
        doomed.reset();
        if (!added.created)
            added.create(w.get_root_widget(), {0, 0, 1, 1});
    });
    auto self_destroying = std::make_unique<widget>();
    self_destroying->create(b, {0, 0, 5, 5});
    widget after;
    after.create(b, {0, 0, 5, 5});
    on(*self_destroying, event_type::draw, events, [&] { self_destroying.reset(); });
    events.listen(after, "after", {event_type::draw});

    w.process_draw(&w.get_root_widget(), {0, 0, 300, 200});

    EXPECT_EQ(events.take(), (event_recorder::log_type{entry("after", event_type::draw)}));
    EXPECT_EQ(w.draw_offset, (_vec2<int>{0, 0}));
}

TEST_F(WindowTest, TooltipEntriesAreCopiesAndTheTipFollowsItsStyleSource) {
    w.set_tooltip(&a, {0, 0, 5, 5}, "", "");
    EXPECT_TRUE(w.tooltip_map.empty()) << "both texts empty: nothing";
    EXPECT_EQ(w.tooltip, nullptr);

    {
        std::string title = "Title";
        std::string text = "Text";
        w.set_tooltip(&a, {0, 0, 5, 5}, title, text);
        w.set_tooltip(&a, {5, 0, 5, 5}, title, "");
        title.assign("changed");
    }
    ASSERT_NE(w.tooltip, nullptr);
    EXPECT_EQ(w.tooltip->style_source, &a);
    ASSERT_EQ(w.tooltip_map[&a].size(), 2u);
    EXPECT_EQ(w.tooltip_map[&a][0].title, "Title");
    EXPECT_EQ(w.tooltip_map[&a][0].text, "Text");

    w.tooltip->show({10, 10}, w.tooltip_map[&a][0].title, w.tooltip_map[&a][0].text);
    w.tooltip_widget = &a;
    w.remove_widget(&a);
    EXPECT_EQ(w.tooltip->style_source, &w.get_root_widget()) << "re-pointed, not dangling";
    EXPECT_FALSE(w.tooltip->native_window->is_shown()) << "the tip of a removed widget goes";
    EXPECT_EQ(w.tooltip->title, "Title") << "the tip keeps its own copy";
}

TEST_F(WindowTest, ShowFiresOnlyWhenTheShownStateChanges) {
    event_recorder window_events; // showing a platform window also moves the focus
    window_events.listen(w, "window", {event_type::show, event_type::hide});
    w.show(true);
    w.show(true);
    w.show(false);
    w.show(false);
    EXPECT_EQ(window_events.take(), (event_recorder::log_type{entry("window", event_type::show),
                                                              entry("window", event_type::hide)}));
}

} // namespace
