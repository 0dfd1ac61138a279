// The drop-down box's selection in a window that is never shown: keys reach it through the
// window's routing; the wheel and pointer events are fired on it directly (where the cursor is
// depends on the platform). The menu itself is exercised in a real window elsewhere.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "lxsdk/ui/event_manager.h"
#include "lxsdk/ui/widgets/drop_down_box.h"
#include "lxsdk/ui/window.h"
#include "tests/support/event_recorder.h"

using lxsdk::ui::drop_down_button_width;
using lxsdk::ui::DropDownBox;
using lxsdk::ui::event_manager;
using lxsdk::ui::event_type;
using lxsdk::ui::focus_cause;

namespace {

// Windows virtual-key numbers, VK_UP here and VK_DOWN below.
constexpr std::uint64_t up = 38;
constexpr std::uint64_t down = 40;

// The wheel event carries the bits of a double in its integer value. A plain conversion would drop
// the fraction, turning -0.5 into 0.
std::uint64_t wheel(double notches) {
    return std::bit_cast<std::uint64_t>(notches);
}

// value_changed carries the address of the bound int. A null pointer gives 0, the value expected
// from an unbound box.
std::uint64_t address(int* p) {
    return reinterpret_cast<std::uintptr_t>(p);
}

TEST(DropDownButton, IsOnePointTwoHeightsTruncated) {
    struct row {
        int height, expected;
    };
    // The fraction is dropped: 24 gives 28.8 and so 28, 21 gives 25.2 and so 25. The height 25
    // gives 30 exactly, so a product that came out slightly too small would show up as 29.
    row const rows[] = {{24, 28}, {25, 30}, {21, 25}, {10, 12}, {1, 1}, {0, 0}};
    for (row const& r : rows)
        EXPECT_EQ(drop_down_button_width(r.height), r.expected) << "height " << r.height;
}

// A created box in a window that is never shown, the keyboard focus on it, and a recorder of
// its value changes.
class DropDownTest : public ::testing::Test {
protected:
    void SetUp() override { w.create("drop-down", {0, 0, 300, 200}, 0); }

    // Separate from SetUp so that a test can bind and fill the box before create(). Changes made
    // before this call are not recorded.
    void make() {
        box.create(w.get_root_widget(), {10, 10, 150, 24});
        w.set_focus(&box, focus_cause::program);
        events.listen(box, "box", {event_type::value_changed});
    }

    void fill(std::vector<int> const& ids) {
        for (int id : ids)
            box.add_item(id, "item " + std::to_string(id));
    }

    void key(std::uint64_t code) { w.process_event(event_type::key_down, code); }

    // Builds the log of n equal changes. The address must be that of the int bound when the events
    // fired, or be left out for an unbound box.
    event_recorder::log_type changes(int n, int* bound = nullptr) {
        return event_recorder::log_type(static_cast<std::size_t>(n),
                                        entry("box", event_type::value_changed, address(bound)));
    }

    lxsdk::ui::window w;
    DropDownBox box;
    event_recorder events;
};

TEST_F(DropDownTest, AnEmptyListSelectsNothingAndIgnoresEveryMove) {
    make();
    int bound = 5;
    box.set_pointer(&bound);
    EXPECT_TRUE(box.enabled);
    EXPECT_EQ(box.selected, -1);
    DropDownBox::item const none = box.get_selected();
    EXPECT_EQ(none.id, -1);
    EXPECT_EQ(none.text, "");
    key(up);
    key(down);
    event_manager::instance().fire_event(&box, event_type::mouse_wheel, wheel(-1));
    // Asks for the very id the bound int holds, yet without such an item neither the selection nor
    // the int changes.
    box.set_selected(5);
    EXPECT_EQ(box.selected, -1);
    EXPECT_EQ(bound, 5);
    EXPECT_TRUE(events.take().empty());
}

TEST_F(DropDownTest, TheFirstItemIsSelectedAndReportedBeforeAnyBinding) {
    make();
    EXPECT_FALSE(box.enabled) << "unbound, the box starts disabled";
    // The first item is selected although the box is disabled: being disabled stops user input,
    // not changes made by the program.
    box.add_item(4, "four");
    EXPECT_EQ(box.selected, 0);
    EXPECT_EQ(events.take(), changes(1)) << "unbound, the event carries 0";
    box.add_item(7, "seven");
    EXPECT_EQ(box.selected, 0) << "later items do not change the selection";
    EXPECT_TRUE(events.take().empty());
    EXPECT_EQ(box.get_selected().id, 4);
    EXPECT_EQ(box.get_selected().text, "four");
}

TEST_F(DropDownTest, BindingAfterTheItemsSelectsTheBoundIdOrWaitsForTheNextSelection) {
    make();
    // The id 7 appears twice, so a search that took the last match would end at index 2 instead of
    // 1.
    fill({4, 7, 7});
    events.take();

    int unknown = 99;
    box.set_pointer(&unknown);
    EXPECT_TRUE(box.enabled);
    EXPECT_EQ(box.selected, 0) << "no item has the id: the selection stays";
    EXPECT_EQ(unknown, 99) << "and the bound int is not written";
    EXPECT_TRUE(events.take().empty());
    key(down);
    EXPECT_EQ(unknown, 7) << "the next selection writes it";
    EXPECT_EQ(events.take(), changes(1, &unknown));

    int known = 7;
    // Moves the selection back to index 0, so that binding `known` has to change it. The event
    // then carries the address of `known`, which means the new pointer is in place before the
    // event fires.
    box.set_selected(4);
    events.take();
    box.set_pointer(&known);
    EXPECT_EQ(box.selected, 1) << "the first item with the id";
    EXPECT_EQ(known, 7);
    EXPECT_EQ(events.take(), changes(1, &known));
}

// The first item is shown at once and fires, but the bound int must stay untouched, because it
// still names the id to wait for. With 3 bound and items 1, 2, 3 there is one event for item 1 and
// one when item 3 arrives; writing 1 into the int at the start would lose the 3.
TEST_F(DropDownTest, BindingBeforeTheItemsNeverOverwritesTheBoundValue) {
    struct row {
        char const* why;
        int bound;
        std::vector<int> ids;
        int selected;
        int changes; // value_changed while the items were added
    };
    row const rows[] = {
        {"the bound id arrives last", 3, {1, 2, 3}, 2, 2},
        {"the bound id is the first item", 1, {1, 2, 3}, 0, 1},
        {"the first of two items with the bound id", 2, {1, 2, 2}, 1, 2},
        {"no item has the bound id: the first shows", 9, {1, 2}, 0, 1},
    };
    for (row const& r : rows) {
        // A new box for each row, since both the items and the waiting for a bound id belong to
        // the box.
        DropDownBox fresh;
        fresh.create(w.get_root_widget(), {10, 50, 150, 24});
        events.listen(fresh, "box", {event_type::value_changed});
        int bound = r.bound;
        fresh.set_pointer(&bound);
        for (int id : r.ids)
            fresh.add_item(id, "item");
        EXPECT_EQ(bound, r.bound) << r.why;
        EXPECT_EQ(fresh.selected, r.selected) << r.why;
        EXPECT_EQ(events.take(), changes(r.changes, &bound)) << r.why;
    }
}

TEST_F(DropDownTest, ABoxBoundBeforeCreateIsNotDisabledByCreate) {
    int bound = 2;
    box.set_pointer(&bound);
    // The bound id 2 is found while the items are added, before any window is attached, and
    // create() must keep that selection.
    fill({1, 2});
    make();
    EXPECT_TRUE(box.enabled);
    EXPECT_EQ(box.selected, 1);
    key(up);
    EXPECT_EQ(bound, 1) << "keys reach it";
}

TEST_F(DropDownTest, UpDownAndTheWheelMoveOneItemAndStopAtTheEnds) {
    enum class input { up_key, down_key, wheel_away, wheel_towards, wheel_zero };
    struct row {
        char const* why;
        int start;
        input move;
        int expected;
    };
    row const rows[] = {
        {"Down", 0, input::down_key, 1},
        {"Up", 2, input::up_key, 1},
        {"Up on the first item", 0, input::up_key, 0},
        {"Down on the last item", 2, input::down_key, 2},
        {"wheel towards the user moves down", 1, input::wheel_towards, 2},
        {"a zero wheel counts as towards the user", 0, input::wheel_zero, 1},
        {"wheel away from the user moves up", 1, input::wheel_away, 0},
        {"wheel towards the user on the last item", 2, input::wheel_towards, 2},
        {"wheel away on the first item", 0, input::wheel_away, 0},
    };
    make();
    fill({10, 20, 30});
    int bound = 10;
    box.set_pointer(&bound);
    for (row const& r : rows) {
        // Takes a position, not an id. It fires and writes the bound int like other selections, so
        // the log is emptied before the move under test.
        box.select_index(r.start);
        events.take();
        switch (r.move) {
        case input::up_key:
            key(up);
            break;
        case input::down_key:
            key(down);
            break;
        case input::wheel_away:
            // Only the sign of the wheel counts: 1.5 moves one item up, and -0.5 below moves one
            // item down.
            event_manager::instance().fire_event(&box, event_type::mouse_wheel, wheel(1.5));
            break;
        case input::wheel_towards:
            event_manager::instance().fire_event(&box, event_type::mouse_wheel, wheel(-0.5));
            break;
        case input::wheel_zero:
            event_manager::instance().fire_event(&box, event_type::mouse_wheel, wheel(0));
            break;
        }
        EXPECT_EQ(box.selected, r.expected) << r.why;
        EXPECT_EQ(bound, box.items[static_cast<std::size_t>(r.expected)].id) << r.why;
        // A move stopped at either end fires nothing, unlike selecting the current item by its id,
        // which the next test shows to fire again.
        EXPECT_EQ(events.take(), changes(r.start == r.expected ? 0 : 1, &bound)) << r.why;
    }
}

TEST_F(DropDownTest, SelectingAgainFiresAgainAndUnknownIdsChangeNothing) {
    make();
    fill({1, 2});
    int bound = 1;
    box.set_pointer(&bound);
    events.take();
    box.set_selected(2);
    // Item 2 is already selected, but a repeated request is not filtered out, so listeners must
    // cope with a change event that brings no new value.
    box.set_selected(2);
    EXPECT_EQ(events.take(), changes(2, &bound));
    box.set_selected(3);
    EXPECT_EQ(box.selected, 1);
    EXPECT_EQ(bound, 2);
    EXPECT_TRUE(events.take().empty());
}

TEST_F(DropDownTest, InsideADisabledPanelItsHandlersDoNothing) {
    lxsdk::ui::widget panel;
    panel.create(w.get_root_widget(), {0, 40, 200, 100});
    DropDownBox inner;
    inner.create(panel, {0, 0, 150, 24});
    int bound = 1;
    inner.set_pointer(&bound);
    inner.add_item(1, "one");
    inner.add_item(2, "two");
    events.listen(inner, "box", {event_type::value_changed});
    // Disables only the panel; the inner box was enabled by its binding and must take the panel's
    // state into account as well.
    panel.enable(false);

    auto& manager = event_manager::instance();
    // Firing on the box directly skips the window's routing, so the handlers themselves have to
    // check whether the box is usable.
    manager.fire_event(&inner, event_type::key_down, down);
    manager.fire_event(&inner, event_type::mouse_wheel, wheel(-1));
    manager.fire_event(&inner, event_type::mouse_enter, 0);
    EXPECT_EQ(inner.selected, 0);
    EXPECT_EQ(bound, 1);
    EXPECT_FALSE(inner.hovered);
    EXPECT_TRUE(events.take().empty());

    panel.enable(true);
    // The same wheel event now moves from id 1 to id 2, which shows that the disabled panel was
    // what held it back.
    manager.fire_event(&inner, event_type::mouse_wheel, wheel(-1));
    EXPECT_EQ(bound, 2) << "enabled again, it reacts";
}

} // namespace
