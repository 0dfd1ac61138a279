// The Preferences window's three lists in a window of the headless backend: what the rows
// show, what their buttons and menus do to the working vectors, and dragging rows to another
// place. The cursor and the menus' answers are the stand-in's; events are fired on the rows
// as the window routes them.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "lxsdk/ui/drawer.h"
#include "lxsdk/ui/event_manager.h"
#include "lxsdk/ui/headless/input_stand_in.h"
#include "lxsdk/ui/headless/native_drawer.h"
#include "lxsdk/ui/headless/native_popup_menu.h"
#include "lxsdk/ui/mouse.h"
#include "lxsdk/ui/native_window.h"
#include "plugin/controls/color_scheme.h"
#include "plugin/preferences/preferences_window.h"
#include "tests/plugin/data/sample_effects.h"
#include "tests/support/headless/recorded_paint.h"
#include "tests/support/scoped_hook.h"

using lxsdk::math::_vec2;
using lxsdk::ui::drawn_operation;
using lxsdk::ui::event_type;
using plugin_testing::named;
namespace stand_in = lxsdk::ui::stand_in;

namespace {

constexpr std::uint64_t left_button = 0;
constexpr std::uint64_t right_button = 2;

using chooser_setting =
    scoped_setting<stand_in::menu_chooser, stand_in::menu_chooser (*)(stand_in::menu_chooser)>;

// Read by answer_menu at the moment a menu asks, so a test sets it before it fires the right
// click. -1 is a menu dismissed without a choice. What other numbers pick depends on the list: 4
// is "Clear" on a shortcut but "Clear Alias" on a favourite.
int menu_answer = -1;
int answer_menu() {
    return menu_answer;
}

class PreferencesListsTest : public ::testing::Test {
protected:
    // The nine slots exist from the start and are only ever overwritten, since set_slots assigns
    // by index and does not resize.
    PreferencesListsTest() : shortcuts(9) {
        schemes[0].fill(0);
        schemes[1].fill(1);
    }
    ~PreferencesListsTest() override {
        // A test stopped by a failed ASSERT in mid-drag can leave a row holding the mouse. The
        // capture is given up while that widget still exists, before the window is destroyed.
        if (lxsdk::ui::widget* held = lxsdk::ui::mouse::get_captured_widget())
            lxsdk::ui::mouse::release_widget(*held);
        window.reset();
        stand_in::reset_input();
    }

    // Entries keep this address, so `effects` must not grow once an entry has been made: a
    // reallocation would leave them pointing at freed memory.
    EffectInfo const* effect(std::string const& name) const { return &named(effects, name); }
    // Without an alias the entry takes the effect's lower-case name, and without an override name
    // its override stays null. So favourite("Curves") is keyed "curves", while favourite("Curves",
    // "cc", "Blur Fade") is keyed "cc" and carries an override.
    EffectEntry favourite(std::string const& name, std::string const& alias = "",
                          std::string const& override_name = "") const {
        EffectInfo const* e = effect(name);
        return {alias.empty() ? e->lower_name : alias, e,
                override_name.empty() ? nullptr : effect(override_name)};
    }
    // Slots by the names of their effects; "" leaves a slot empty. Labels are the names.
    void set_slots(std::vector<std::string> const& names) {
        // Slots past the end of `names` keep what they held, which is why tests with several cases
        // assign nine empty entries first. More than nine names would write past the end of the
        // vector.
        for (std::size_t i = 0; i < names.size(); ++i)
            shortcuts[i] =
                names[i].empty() ? EffectEntry{} : EffectEntry{names[i], effect(names[i])};
    }
    // Gives one string for each slot, with "" for an empty one, so expected lists must be padded
    // to nine.
    std::vector<std::string> slot_names() const {
        std::vector<std::string> names;
        for (EffectEntry const& e : shortcuts)
            names.push_back(e.effect ? e.effect->name : "");
        return names;
    }
    // Reads the effect's name and not the entry's own, so a changed alias does not show here.
    // Tests that care about the alias compare EffectEntry::name as well.
    static std::vector<std::string> names_of(std::vector<EffectEntry> const& list) {
        std::vector<std::string> names;
        for (EffectEntry const& e : list)
            names.push_back(e.effect ? e.effect->name : "");
        return names;
    }

    // May be called again within a test. The new window is built before the old one is destroyed
    // by the assignment, and pointers or references to the old window's rows dangle from then on.
    void open() {
        window = std::make_unique<PreferencesWindow>(PreferencesOpener{}, &schemes, &settings,
                                                     &shortcuts, &favourites, &blacklist, &effects);
        // Screen and client positions are one point in the stand-in.
        window->native_window->set_rect({0, 0, 1000, 568});
    }

    // Goes to `target` whatever lies under the cursor, so a dragged row can still get its moves
    // and its release while the cursor is over another row. `value` is the button for presses and
    // releases and the timer's id for timer events.
    static void fire(lxsdk::ui::event_object* target, event_type type, std::uint64_t value = 0) {
        lxsdk::ui::event_manager::instance().fire_event(target, type, value);
    }
    static void place(_vec2<int> p) { stand_in::set_cursor_position(p); }
    // A point of the row in window units: `fx`, `fy` are fractions of its width and height.
    static _vec2<int> point_in(lxsdk::ui::widget const& w, float fx, float fy) {
        // The product is cut to a whole number: a row 30 high at y 100 gives 107 for `fy` 0.25 and
        // 122 for 0.75, one on each side of its middle at 115.
        _vec2<int> const at = w.calc_absolute_pos();
        return {at.x + static_cast<int>(static_cast<float>(w.rect.w) * fx),
                at.y + static_cast<int>(static_cast<float>(w.rect.h) * fy)};
    }
    // Hovers the row with the cursor at that point.
    static void hover(lxsdk::ui::widget& row, _vec2<int> p) {
        // The cursor is placed before either event, so both find it in the cell that is meant.
        place(p);
        fire(&row, event_type::mouse_enter);
        fire(&row, event_type::mouse_move);
    }
    // Keeps the drawing order, which callers rely on: a shortcut's number comes first and a hover
    // text last.
    static std::vector<std::string> texts(lxsdk::ui::widget& w) {
        std::vector<std::string> shown;
        for (drawn_operation const& op : recorded_paint(w, false))
            if (op.what == drawn_operation::kind::text)
                shown.push_back(op.text);
        return shown;
    }
    // Presses the left button on the row, moves the cursor by `step` and on to `to`, and
    // releases it there.
    static void drag(PreferencesEffectSlot& row, _vec2<int> step, _vec2<int> to) {
        // The step decides whether this is a drag at all: from eight units along one axis it is,
        // below that the release counts as a click. The release comes last and `row` is not
        // touched after it, because a drop that moves an entry makes the rows anew.
        _vec2<int> const from = point_in(row, 0.5f, 0.5f);
        place(from);
        fire(&row, event_type::mouse_down, left_button);
        place({from.x + step.x, from.y + step.y});
        fire(&row, event_type::mouse_move);
        place(to);
        fire(&row, event_type::mouse_move);
        fire(&row, event_type::mouse_up, left_button);
    }

    // Declared ahead of the entry vectors because they hold addresses into it: members are
    // destroyed in reverse order, so the effects outlive the entries.
    std::vector<EffectInfo> effects = plugin_testing::sample_effects();
    std::vector<ColorScheme> schemes = std::vector<ColorScheme>(2);
    EffectsSettings settings;
    std::vector<EffectEntry> shortcuts;
    std::vector<EffectEntry> favourites;
    std::vector<EffectEntry> blacklist;
    std::unique_ptr<PreferencesWindow> window;
};

TEST_F(PreferencesListsTest, EachListShowsItsRowsAndOnlyTheFavouritesAndBlacklistEndInNew) {
    set_slots({"Curves", "Levels"});
    open();
    struct row {
        PreferencesEffectsScrollPanel* list;
        std::size_t rows;
        bool new_row;
        char const* reason;
    };
    for (auto const& r : std::vector<row>{
             {&window->shortcuts_list, 9, false, "nine slots, two of them set"},
             {&window->favorites_list, 0, true, "an empty favourites list has only New +"},
             {&window->blacklist_list, 0, true, "an empty blacklist has only New +"},
         }) {
        // Rows count slots and not set shortcuts: nine here, though only "Curves" and "Levels" are
        // set.
        EXPECT_EQ(r.list->rows.size(), r.rows) << r.reason;
        EXPECT_EQ(r.list->new_row != nullptr, r.new_row) << r.reason;
        // The "New +" row is a child of the list but not one of `rows`, so an empty favourites
        // list has 0 rows and 1 child.
        EXPECT_EQ(r.list->list.children.size(), r.rows + (r.new_row ? 1 : 0)) << r.reason;
    }
    for (std::size_t i = 0; i < 9; ++i) {
        std::vector<std::string> const shown = texts(*window->shortcuts_list.rows[i]);
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.front(), std::to_string(i + 1)) << "slots are numbered 1 to 9";
    }
}

TEST_F(PreferencesListsTest, HoverTextsShowOnlyInTheirHoveredCells) {
    favourites = {favourite("Curves")};
    set_slots({"Curves"});
    open();
    PreferencesEffectSlot& fav = *window->favorites_list.rows[0];
    // Index 4 is the fifth slot, hence the "5" among its texts.
    PreferencesEffectSlot& empty_slot = *window->shortcuts_list.rows[4];
    struct row {
        lxsdk::ui::widget* target;
        float fx;
        bool hovered;
        std::vector<std::string> shown;
        char const* reason;
    };
    std::vector<row> const rows{
        {&fav, 0.2f, true, {"Curves"}, "the name cell shows no hover text"},
        {&fav, 0.55f, true, {"Curves", "New Alias +"}, "the alias cell offers an alias"},
        {&fav, 0.9f, true, {"Curves", "New Override +"}, "the override cell offers one"},
        {&fav, 0.9f, false, {"Curves"}, "nothing is offered without the cursor"},
        {&empty_slot, 0.5f, true, {"5", "New +"}, "an empty slot offers a shortcut"},
        {&empty_slot, 0.5f, false, {"5"}, "and shows only its number otherwise"},
    };
    for (auto const& r : rows) {
        hover(*r.target, point_in(*r.target, r.fx, 0.5f));
        // The cursor stays over the cell here, so it is the leave event alone that has to take the
        // hover text away.
        if (!r.hovered)
            fire(r.target, event_type::mouse_leave);
        EXPECT_EQ(texts(*r.target), r.shown) << r.reason;
        // Ends the hover so that the next case, often on the same widget, starts without one.
        fire(r.target, event_type::mouse_leave);
    }
}

TEST_F(PreferencesListsTest, NamesAreCutAtTheirColumn) {
    // Eighty wide letters are meant to overrun the name and override columns, so that the clip and
    // not the text sets the limit.
    EffectInfo long_name = plugin_testing::make_effect(40, std::string(80, 'W'), "Stylize");
    effects.push_back(long_name);
    // The effect is pushed before its address is taken, and nothing is added after that. Using it
    // as its own override gives the row three texts: name, override and alias.
    favourites = {{"ww", &effects.back(), &effects.back()}};
    open();
    PreferencesEffectSlot& row = *window->favorites_list.rows[0];
    int const left = row.calc_absolute_pos().x;
    int const w = row.rect.w;
    std::vector<int> rights;
    for (drawn_operation const& op : recorded_paint(row, false))
        if (op.what == drawn_operation::kind::text)
            rights.push_back(op.clip.w);
    // The clip is {left, top, right, bottom}: name, override, alias in drawing order.
    ASSERT_EQ(rights.size(), 3u);
    // For a row 600 wide at left 0 the three limits are 5 + 311 = 316 for the name, 570 for the
    // override and 418 for the alias. They are upper bounds, so a narrower clip passes too.
    EXPECT_LE(rights[0], left + 5 + (w - 35 - 152 - 102)) << "the name stops at the alias column";
    EXPECT_LE(rights[1], left + w - 147 + 117) << "the override stops before its clear button";
    EXPECT_LE(rights[2], left + w - 152 - 96 + 66) << "the alias stops before its clear button";
}

TEST_F(PreferencesListsTest, RemovingTheLastRowOfAListScrolledToItsEndKeepsItAtItsNewEnd) {
    // Thirty rows are meant to be more than the panel can show; the ASSERT below stops the test if
    // there is nothing to scroll.
    for (int i = 0; i < 30; ++i)
        favourites.push_back(favourite(i % 2 ? "Curves" : "Levels"));
    open();
    // The bar belongs to the panel and not to a row, so this reference stays valid when the rows
    // are rebuilt.
    EffectsScrollBar& bar = window->favorites_list.scroll_bar;
    bar.set_value(bar.max_position, true);
    // Copied, because the rebuild changes max_position.
    int const old_end = bar.max_position;
    ASSERT_GT(old_end, 0);
    // The button's handler rebuilds the list: the row and the button are gone after it.
    fire(&window->favorites_list.rows.back()->remove_button, event_type::mouse_up, left_button);
    EXPECT_EQ(favourites.size(), 29u);
    EXPECT_EQ(bar.max_position, old_end - PreferencesEffectsScrollPanel::row_height);
    // The position has to come down along with the maximum. Left at the old end it would lie one
    // row height past the new one.
    EXPECT_EQ(bar.position, bar.max_position);
}

TEST_F(PreferencesListsTest, SevenUnitsIsAClickEightADragAndEmptySlotsNeverDrag) {
    blacklist = {favourite("Curves"), favourite("Levels")};
    set_slots({"Curves"});
    open();
    struct row {
        bool blacklist_row;
        _vec2<int> step;
        bool drags;
        char const* reason;
    };
    // Each axis is measured by itself: {7, 7} is almost ten units in a straight line and still
    // counts as a click.
    for (auto const& r : std::vector<row>{
             {true, {7, 7}, false, "seven units either way is still a click"},
             {true, {0, 8}, true, "eight units down starts a drag"},
             {true, {-8, 0}, true, "eight units left starts a drag"},
             {false, {0, 40}, false, "an empty shortcut slot holds nothing to drag"},
         }) {
        PreferencesEffectSlot& row =
            r.blacklist_row ? *window->blacklist_list.rows[0] : *window->shortcuts_list.rows[3];
        _vec2<int> const from = point_in(row, 0.5f, 0.5f);
        place(from);
        fire(&row, event_type::mouse_down, left_button);
        place({from.x + r.step.x, from.y + r.step.y});
        fire(&row, event_type::mouse_move);
        EXPECT_EQ(row.dragging, r.drags) << r.reason;
        // The drag window asked is the blacklist's in all four cases; for the shortcut slot it
        // simply has to stay without a row.
        EXPECT_EQ(window->blacklist_list.drag_window.row != nullptr, r.drags) << r.reason;
        // A click on a slot opens the effect picker, which needs a window system.
        if (r.blacklist_row) {
            // Going back to the start makes the release a drop in the row's own place, so the
            // order is kept and the next case finds the same entries.
            place(from);
            fire(&row, event_type::mouse_up, left_button);
        }
        // The blacklist row has to let go of the mouse on release. The shortcut slot gets no
        // release here, so an empty slot must not keep the mouse after the press and the move.
        EXPECT_EQ(lxsdk::ui::mouse::get_captured_widget(), nullptr) << r.reason;
    }
    EXPECT_EQ(names_of(blacklist), (std::vector<std::string>{"Curves", "Levels"}))
        << "a left click on a blacklist row does nothing, and a drop where the drag began neither";
}

TEST_F(PreferencesListsTest, ClearingAShortcutPacksTheLaterOnesDown) {
    struct row {
        std::vector<std::string> slots;
        std::size_t cleared;
        bool through_menu;
        std::vector<std::string> expected;
        char const* reason;
    };
    std::string const e;
    // In the first case index 2 is cleared, so "Fast Blur" goes from 3 to 2 and "Box Blur" from 4
    // to 3. In the last one the gap at index 1 is closed: "Noise" goes from 2 to 1 and "Levels"
    // from 3 to 2.
    std::vector<row> const rows{
        {{"Curves", "Levels", "Noise", "Fast Blur", "Box Blur"},
         2,
         false,
         {"Curves", "Levels", "Fast Blur", "Box Blur", e, e, e, e, e},
         "shortcut 3 of 5 through its remove button"},
        {{"Curves", "Levels", "Noise", "Fast Blur", "Box Blur"},
         2,
         true,
         {"Curves", "Levels", "Fast Blur", "Box Blur", e, e, e, e, e},
         "the same through \"Clear\" in its menu"},
        {{"Curves", e, "Noise", "Levels"},
         1,
         true,
         {"Curves", "Noise", "Levels", e, e, e, e, e, e},
         "\"Clear\" on an empty slot moves the later ones up just the same"},
    };
    chooser_setting const chooser(stand_in::set_menu_chooser, answer_menu);
    for (auto const& r : rows) {
        // Needed before set_slots, which would leave the slots past the named ones as the case
        // before left them.
        shortcuts.assign(9, EffectEntry{});
        set_slots(r.slots);
        open();
        PreferencesEffectSlot& slot = *window->shortcuts_list.rows[r.cleared];
        if (r.through_menu) {
            menu_answer = 4;
            fire(&slot, event_type::mouse_up, right_button);
        } else {
            fire(&slot.remove_button, event_type::mouse_up, left_button);
        }
        EXPECT_EQ(slot_names(), r.expected) << r.reason;
        // Clearing empties a slot and does not take it away, so the row count stays at nine.
        EXPECT_EQ(window->shortcuts_list.rows.size(), 9u) << r.reason;
    }
}

TEST_F(PreferencesListsTest, FavouriteAndBlacklistMenusAndButtonsEditTheirEntry) {
    struct row {
        bool blacklist_row;
        std::uint64_t button; // 0: the menu, else the row button's application event
        int menu_choice;
        // `names` are the effects' names and `keys` the entries' own, so clearing an alias changes
        // only the second: "cc" becomes "curves".
        std::vector<std::string> names;
        std::vector<std::string> keys;
        bool override_kept;
        char const* reason;
    };
    std::vector<row> const rows{
        {false, 0, 3, {"Levels"}, {"levels"}, false, "\"Remove Favorite\""},
        {false, 1, 0, {"Levels"}, {"levels"}, false, "the remove button"},
        {false, 0, 4, {"Curves", "Levels"}, {"curves", "levels"}, true, "\"Clear Alias\""},
        {false, 2, 0, {"Curves", "Levels"}, {"curves", "levels"}, true, "the clear-alias button"},
        {false, 0, 7, {"Curves", "Levels"}, {"cc", "levels"}, false, "\"Clear Override\""},
        {false, 3, 0, {"Curves", "Levels"}, {"cc", "levels"}, false, "the clear-override button"},
        {false, 0, -1, {"Curves", "Levels"}, {"cc", "levels"}, true, "a dismissed menu"},
        {true, 0, 3, {"Levels"}, {"levels"}, false, "\"Remove\" on the blacklist"},
        {true, 1, 0, {"Levels"}, {"levels"}, false, "the blacklist's remove button"},
    };
    chooser_setting const chooser(stand_in::set_menu_chooser, answer_menu);
    for (auto const& r : rows) {
        // Filled anew for each case because the case before has edited them. The first favourite
        // has both an alias and an override, so clearing one also shows that the other is kept.
        favourites = {favourite("Curves", "cc", "Blur Fade"), favourite("Levels")};
        blacklist = {favourite("Curves"), favourite("Levels")};
        open();
        PreferencesEffectsScrollPanel& list =
            r.blacklist_row ? window->blacklist_list : window->favorites_list;
        PreferencesEffectSlot& first = *list.rows[0];
        menu_answer = r.menu_choice;
        // The order has to match the table's `button` numbers, which start at 1: 1 removes, 2
        // clears the alias and 3 clears the override.
        lxsdk::ui::GenericButton* const buttons[] = {
            &first.remove_button, &first.clear_alias_button, &first.clear_override_button};
        if (r.button == 0)
            fire(&first, event_type::mouse_up, right_button);
        else
            fire(buttons[r.button - 1], event_type::mouse_up, left_button);
        std::vector<EffectEntry> const& edited = r.blacklist_row ? blacklist : favourites;
        EXPECT_EQ(names_of(edited), r.names) << r.reason;
        std::vector<std::string> keys;
        for (EffectEntry const& e : edited)
            keys.push_back(e.name);
        EXPECT_EQ(keys, r.keys) << r.reason;
        // When "Curves" has been removed, the front entry is "Levels", which never had an
        // override; those cases therefore expect false.
        if (!r.blacklist_row) {
            EXPECT_EQ(favourites.front().override_effect != nullptr, r.override_kept) << r.reason;
        }
    }
}

TEST_F(PreferencesListsTest, DroppingARowMovesItsEntryByWhereTheCursorIs) {
    struct row {
        bool shortcut_list;
        std::size_t dragged;
        std::size_t target; // the row (or "New +" row) under the cursor
        float fy;           // where on it: upper or lower half
        std::vector<std::string> expected;
        char const* reason;
    };
    std::string const e;
    // The place is counted before the dragged entry is taken out. Row 0 dropped on the upper half
    // of row 2 aims at place 2 and ends at index 1; on the lower half it aims at 3 and ends at 2.
    std::vector<row> const rows{
        {false, 0, 2, 0.25f, {"Levels", "Curves", "Noise", "Fast Blur"}, "upper half: before"},
        {false, 0, 2, 0.75f, {"Levels", "Noise", "Curves", "Fast Blur"}, "lower half: after"},
        {false, 3, 0, 0.25f, {"Fast Blur", "Curves", "Levels", "Noise"}, "up to the first place"},
        {false, 0, 4, 0.25f, {"Levels", "Noise", "Fast Blur", "Curves"}, "onto New +: the end"},
        {true,
         1,
         8,
         0.75f,
         {"Curves", "Noise", "Fast Blur", "Box Blur", "Levels", e, e, e, e},
         "shortcut 2 to the end lands after the last set slot"},
    };
    for (auto const& r : rows) {
        favourites = {favourite("Curves"), favourite("Levels"), favourite("Noise"),
                      favourite("Fast Blur")};
        shortcuts.assign(9, EffectEntry{});
        set_slots({"Curves", "Levels", "Noise", "Fast Blur", "Box Blur"});
        open();
        PreferencesEffectsScrollPanel& list =
            r.shortcut_list ? window->shortcuts_list : window->favorites_list;
        // Looked up among the children and not in `rows`, because target 4 of the four favourites
        // is the "New +" row.
        lxsdk::ui::widget const& target = *list.list.children.at(r.target);
        drag(*list.rows[r.dragged], {0, 10}, point_in(target, 0.5f, r.fy));
        EXPECT_EQ(r.shortcut_list ? slot_names() : names_of(favourites), r.expected) << r.reason;
        // Asked through the panel, since the dragged row may have been destroyed by the drop.
        EXPECT_FALSE(list.drag_window.native_window->is_shown()) << r.reason;
        EXPECT_FALSE(list.marker.native_window->is_shown()) << r.reason;
    }
}

TEST_F(PreferencesListsTest, ADropWhereTheDragBeganChangesNothingAndRebuildsNothing) {
    // The two equal neighbours make a needless move invisible in the names, so the test also
    // compares the row's address.
    favourites = {favourite("Curves"), favourite("Curves"), favourite("Levels")};
    open();
    PreferencesEffectSlot* const second = window->favorites_list.rows[1].get();
    drag(*second, {0, 9}, point_in(*second, 0.5f, 0.5f));
    EXPECT_EQ(window->favorites_list.rows[1].get(), second) << "the rows were not made again";
    EXPECT_EQ(names_of(favourites), (std::vector<std::string>{"Curves", "Curves", "Levels"}));
}

TEST_F(PreferencesListsTest, TheDraggedRowMovesEvenWhenAnEqualEntryComesFirst) {
    favourites = {favourite("Curves", "a"), favourite("Levels"), favourite("Curves", "a"),
                  favourite("Noise")};
    open();
    lxsdk::ui::widget const& first = *window->favorites_list.list.children[0];
    // The entry at index 2 goes to 0. Moving the one at index 0 instead would leave "Curves",
    // "Levels", "Curves", "Noise".
    drag(*window->favorites_list.rows[2], {0, -9}, point_in(first, 0.5f, 0.25f));
    // Taking the first equal entry instead would find it in the first place already.
    EXPECT_EQ(names_of(favourites),
              (std::vector<std::string>{"Curves", "Curves", "Levels", "Noise"}));
}

TEST_F(PreferencesListsTest, HoldingTheCursorAboveAScrolledListScrollsItToTheFirstPlace) {
    // Only entry 20 is "Noise", so it can be told apart at the front after the drop.
    for (int i = 0; i < 30; ++i)
        favourites.push_back(favourite(i == 20 ? "Noise" : "Curves"));
    open();
    PreferencesEffectsScrollPanel& list = window->favorites_list;
    list.scroll_bar.set_value(200, true);
    PreferencesEffectSlot& row = *list.rows[20];
    _vec2<int> const from = point_in(row, 0.5f, 0.5f);
    place(from);
    fire(&row, event_type::mouse_down, left_button);
    place({from.x, from.y + 9});
    fire(&row, event_type::mouse_move);
    int const above = list.calc_absolute_pos().y - 60;
    // No move is fired after this: the timer event alone has to find the cursor above the list and
    // scroll.
    place({from.x, above});
    std::vector<int> positions;
    // The limit of ten ticks ends the loop if the list never reaches the top.
    while (list.scroll_bar.position > 0 && positions.size() < 10) {
        fire(&list, event_type::timer, PreferencesEffectsScrollPanel::drag_timer);
        positions.push_back(list.scroll_bar.position);
    }
    // From 200 the ticks give 140, 80 and 20; the last would give -40 and stops at 0.
    EXPECT_EQ(positions, (std::vector<int>{140, 80, 20, 0})) << "60 units a tick";
    EXPECT_EQ(list.drop_index, 0);
    fire(&row, event_type::mouse_up, left_button);
    EXPECT_EQ(favourites.front().effect->name, "Noise");
}

TEST_F(PreferencesListsTest, ADragEndsWithoutADropWhenTheRowLosesTheMouse) {
    favourites = {favourite("Curves"), favourite("Levels")};
    open();
    PreferencesEffectsScrollPanel& list = window->favorites_list;
    PreferencesEffectSlot& row = *list.rows[0];
    _vec2<int> const from = point_in(row, 0.5f, 0.5f);
    place(from);
    fire(&row, event_type::mouse_down, left_button);
    // A drop here, on the lower half of the second row, would give "Levels", "Curves". The
    // unchanged order at the end therefore shows that none took place.
    place(point_in(*list.rows[1], 0.5f, 0.75f));
    fire(&row, event_type::mouse_move);
    ASSERT_TRUE(row.dragging);
    // The platform took the capture away; the release never reaches the row.
    lxsdk::ui::mouse::capture_lost();
    fire(&row, event_type::capture_lost);
    EXPECT_FALSE(row.dragging);
    EXPECT_FALSE(list.drag_window.native_window->is_shown());
    EXPECT_FALSE(list.marker.native_window->is_shown());
    EXPECT_EQ(names_of(favourites), (std::vector<std::string>{"Curves", "Levels"}));
}

} // namespace
