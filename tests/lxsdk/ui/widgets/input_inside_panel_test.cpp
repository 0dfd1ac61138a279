// The editor's text rules, driven through the window's routing as typed characters and
// unmodified editing keys arrive: what changes, what is reported on the InputBox and in which
// order. Nothing here depends on text widths, held keys or the cursor, so it runs on every
// platform.

#include <gtest/gtest.h>

#include <algorithm>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "lxsdk/ui/mouse.h"
#include "lxsdk/ui/native_window.h"
#include "tests/lxsdk/ui/widgets/input_box_fixture.h"

using lxsdk::ui::event_info;
using lxsdk::ui::event_manager;
using lxsdk::ui::event_type;
using lxsdk::ui::focus_cause;
using lxsdk::ui::InputBox;
using lxsdk::ui::InputInsidePanel;
using lxsdk::ui::native_window;

namespace {

constexpr std::uint64_t vk_end = 35, vk_home = 36, vk_left = 37, vk_right = 39, vk_delete = 46;

std::string const grinning = "\xF0\x9F\x98\x80"; // U+1F600, a surrogate pair in UTF-16
std::string const replacement = "\xEF\xBF\xBD";  // U+FFFD

using log_type = event_recorder::log_type;

lxsdk::utils::wide_string bullets(std::size_t n) {
    return lxsdk::utils::wide_string(n, 0x25CF);
}

std::string const changed_entry = entry("box", event_type::value_changed);
std::string const char_entry = entry("box", event_type::key_char);

class InputInsidePanelText : public InputBoxTest {
protected:
    InputInsidePanel& p() { return box.inside; }

    void select_all() {
        p().caret = static_cast<int>(p().text.size());
        p().selection = -p().caret;
    }
};

TEST_F(InputInsidePanelText, TypingReportsTheChangeThenTheCharacter) {
    focus();
    type(u"a");
    EXPECT_EQ(events.take(), (log_type{changed_entry, char_entry}));
    type(u"yz");
    select_all();
    events.take();
    type(u"q");
    EXPECT_EQ(events.take(), (log_type{changed_entry, changed_entry, char_entry}))
        << "typing over a selection erases, then inserts";
    EXPECT_EQ(state(), "q|");
}

TEST_F(InputInsidePanelText, EnterAndEscapeOnlyReport) {
    focus();
    type(u"ab");
    events.take();
    type(u"\r\x1b");
    EXPECT_EQ(events.take(),
              (log_type{entry("box", event_type::action), entry("box", event_type::cancel)}));
    EXPECT_EQ(state(), "ab|");
}

TEST_F(InputInsidePanelText, BackspaceAtTheStartChangesNothingButIsReported) {
    focus();
    type(u"\b");
    EXPECT_EQ(events.take(), (log_type{char_entry}));
    type(u"ab");
    key(vk_home);
    events.take();
    type(u"\b");
    EXPECT_EQ(events.take(), (log_type{char_entry}));
    EXPECT_EQ(state(), "|ab");
}

TEST_F(InputInsidePanelText, InputTypesRefuseOtherCharactersSilently) {
    struct row {
        char const* why;
        int input_type;
        std::u16string typed;
        std::string text;
        std::size_t changes;
    };
    std::vector<row> const rows{
        {"any text", 0, u"a1-", "a1-", 3},
        {"decimal digits take digits", 1, u"042", "042", 3},
        {"decimal digits refuse a letter", 1, u"4a", "4", 1},
        {"hexadecimal digits in both cases", 2, u"fA9", "fA9", 3},
        {"hexadecimal digits refuse g and a sign", 2, u"g-e", "e", 1},
    };
    for (auto const& r : rows) {
        InputBox b;
        b.inside.input_type = r.input_type;
        b.create(w.get_root_widget(), {10, 40, 200, 20});
        events.listen(b, "box", {event_type::value_changed, event_type::key_char});
        w.set_focus(&b, focus_cause::program);
        type(r.typed);
        log_type const log = events.take();
        EXPECT_EQ(b.get_text(), r.text) << r.why;
        EXPECT_EQ(static_cast<std::size_t>(std::count(log.begin(), log.end(), changed_entry)),
                  r.changes)
            << r.why;
        EXPECT_EQ(static_cast<std::size_t>(std::count(log.begin(), log.end(), char_entry)),
                  r.typed.size())
            << r.why << ": every character is reported";
        EXPECT_EQ(beeps, 0) << r.why << ": a refusal is silent";
    }
}

TEST_F(InputInsidePanelText, MaxLengthCutsWholeCodePointsAndBeeps) {
    struct row {
        char const* why;
        std::uint64_t max_length;
        std::string before;
        std::u16string typed;
        std::string set; // set_text instead of typing, when not empty
        std::string text;
        int beeps;
        bool in_code_points = false;
    };
    std::u16string const grinning16 = u"\xD83D\xDE00";
    std::vector<row> const rows{
        {"no limit", ~std::uint64_t{0}, "", u"abcdef", "", "abcdef", 0},
        {"typing stops at the limit", 3, "ab", u"cd", "", "abc", 1},
        {"set_text is cut too", 3, "", u"", "abcdef", "abc", 1},
        {"a pair does not fit in one unit", 2, "", u"", "a" + grinning, "a", 1},
        {"a pair fits in two", 3, "", u"", "a" + grinning, "a" + grinning, 0},
        {"a text already past a lowered limit takes nothing", 0, "abcd", u"x", "", "abcd", 1},
        {"in characters: three pairs fit in three", 3, "", u"", grinning + grinning + grinning,
         grinning + grinning + grinning, 0, true},
        {"in characters: a fourth is cut whole", 3, "", u"", "a" + grinning + "b" + grinning,
         "a" + grinning + "b", 1, true},
        {"in characters: a typed pair after two pairs fits", 3, grinning + grinning, grinning16, "",
         grinning + grinning + grinning, 0, true},
        {"in characters: typing into three is refused", 3, "a" + grinning + "b", grinning16, "",
         "a" + grinning + "b", 1, true},
    };
    for (auto const& r : rows) {
        beeps = 0;
        InputBox b;
        b.create(w.get_root_widget(), {10, 40, 200, 20});
        b.inside.set_text(r.before);
        b.inside.max_length = r.max_length;
        b.inside.length_in_code_points = r.in_code_points;
        w.set_focus(&b, focus_cause::program);
        if (r.set.empty())
            type(r.typed);
        else
            b.inside.set_text(r.set);
        EXPECT_EQ(b.get_text(), r.text) << r.why;
        EXPECT_EQ(beeps, r.beeps) << r.why;
    }
}

TEST_F(InputInsidePanelText, TypingIntoAFullBoxLeavesTheUndoRingAndTheListenersAlone) {
    focus();
    type(u"ab");
    p().max_length = 2;
    events.take();
    beeps = 0;
    std::uint32_t const states = p().undo_index;
    type(u"xyz");
    EXPECT_EQ(box.get_text(), "ab");
    EXPECT_EQ(beeps, 3);
    EXPECT_EQ(p().undo_index, states) << "nothing changed, so there is nothing to undo";
    EXPECT_EQ(events.take(), log_type(3, char_entry)) << "only the typed characters are reported";
    p().undo();
    EXPECT_EQ(box.get_text(), "a") << "the first undo takes back the last real edit";
}

TEST_F(InputInsidePanelText, UndoStepsBackNineteenStatesAndRedoWalksForward) {
    focus();
    std::u16string const letters = u"abcdefghijklmnopqrstuvwxy";
    type(letters); // 25 edits
    events.take();
    std::vector<std::string> seen;
    for (int i = 0; i < 30; ++i) {
        p().undo();
        seen.push_back(box.get_text());
    }
    EXPECT_EQ(seen[0], "abcdefghijklmnopqrstuvwx");
    EXPECT_EQ(seen[18], "abcdef") << "the 19th undo reaches the oldest state the ring holds";
    EXPECT_EQ(seen[29], "abcdef") << "and there it stops";
    log_type const undone = events.take();
    EXPECT_EQ(undone, log_type(19, changed_entry)) << "each undo that changed the text reports it";
    EXPECT_EQ(state(), "abcdef|");

    p().redo();
    p().redo();
    EXPECT_EQ(box.get_text(), "abcdefgh");
    EXPECT_EQ(events.take(), log_type(2, changed_entry));
    type(u"Z");
    events.take();
    p().redo();
    EXPECT_EQ(box.get_text(), "abcdefghZ") << "a new edit clears the redo steps";
    EXPECT_TRUE(events.take().empty());
    p().undo();
    EXPECT_EQ(box.get_text(), "abcdefgh");
}

TEST_F(InputInsidePanelText, UndoAndRedoRebuildTheMaskedText) {
    p().masked = true;
    focus();
    type(u"pw");
    p().undo();
    EXPECT_EQ(p().masked_text, bullets(1));
    p().redo();
    EXPECT_EQ(p().masked_text, bullets(2));
    EXPECT_EQ(box.get_text(), "pw") << "the value is the text, never the bullets";
}

TEST_F(InputInsidePanelText, SetTextReportsOnceAndTakesMalformedTextLeniently) {
    struct row {
        char const* why;
        std::string given;
        std::string text;
    };
    std::vector<row> const rows{
        {"plain", "abc", "abc"},
        {"only the first line", "one\r\ntwo", "one"},
        {"a stray byte",
         "a\xFF"
         "b",
         "a" + replacement + "b"},
        {"a sequence cut short at the end", "a\xE2\x82", "a" + replacement + replacement},
        {"an encoded surrogate", "\xED\xA0\x80", replacement + replacement + replacement},
        {"a pair", grinning, grinning},
    };
    p().set_text("old");
    for (auto const& r : rows) {
        events.take();
        EXPECT_NO_THROW(p().set_text(r.given)) << r.why;
        EXPECT_EQ(box.get_text(), r.text) << r.why;
        EXPECT_EQ(events.take(), (log_type{changed_entry})) << r.why;
        EXPECT_FALSE(p().caret_on) << r.why;
    }
    p().set_default_text("\xC3", false);
    EXPECT_EQ(p().default_text, lxsdk::utils::wide_string(1, 0xFFFD));
}

TEST_F(InputInsidePanelText, SurrogateHalvesTypedAloneNeverReachTheText) {
    struct row {
        char const* why;
        std::u16string typed;
        std::string text;
        log_type log;
    };
    std::vector<row> const rows{
        {"a pair arrives as two characters",
         u"\xD83D\xDE00",
         grinning,
         {changed_entry, char_entry}},
        {"a second half alone is dropped", u"\xDE00", "", {}},
        {"a first half followed by a letter is dropped",
         u"\xD83Dz",
         "z",
         {changed_entry, char_entry}},
        {"a first half followed by another pair",
         u"\xD83D\xD83D\xDE00",
         grinning,
         {changed_entry, char_entry}},
        {"Enter in between drops the first half",
         u"\xD83D\r\xDE00",
         "",
         {entry("box", event_type::action)}},
    };
    for (auto const& r : rows) {
        p().set_text("");
        focus();
        type(r.typed);
        EXPECT_EQ(box.get_text(), r.text) << r.why;
        EXPECT_EQ(events.take(), r.log) << r.why;
    }
}

TEST_F(InputInsidePanelText, EditingKeysMoveAndCutWholeCodePoints) {
    focus();
    p().set_text("a" + grinning + "b" + grinning);
    struct step {
        char const* why;
        std::u16string typed; // empty: press `key`
        std::uint64_t key;
        int caret;
        std::string text;
    };
    std::vector<step> const steps{
        {"Left over the pair at the end", u"", vk_left, 4, "a" + grinning + "b" + grinning},
        {"Left over b", u"", vk_left, 3, "a" + grinning + "b" + grinning},
        {"Left over the first pair", u"", vk_left, 1, "a" + grinning + "b" + grinning},
        {"Right over it again", u"", vk_right, 3, "a" + grinning + "b" + grinning},
        {"Backspace erases the whole pair", u"\b", 0, 1, "ab" + grinning},
        {"Delete erases b", u"", vk_delete, 1, "a" + grinning},
        {"Delete erases the whole pair", u"", vk_delete, 1, "a"},
        {"End", u"", vk_end, 1, "a"},
        {"Home", u"", vk_home, 0, "a"},
    };
    for (auto const& s : steps) {
        if (s.typed.empty())
            key(s.key);
        else
            type(s.typed);
        EXPECT_EQ(p().caret, s.caret) << s.why;
        EXPECT_EQ(box.get_text(), s.text) << s.why;
    }
}

TEST_F(InputInsidePanelText, AnUnshiftedMoveAtTheEndDropsTheSelection) {
    focus();
    p().set_text("abc");
    for (std::uint64_t k : {vk_end, vk_right}) {
        select_all();
        key(k);
        EXPECT_EQ(state(), "abc|") << "key " << k;
    }
    for (std::uint64_t k : {vk_home, vk_left}) {
        p().caret = 0;
        p().selection = 2;
        key(k);
        EXPECT_EQ(state(), "|abc") << "key " << k;
    }
}

TEST_F(InputInsidePanelText, LeftAndRightShowTheCaretAtOnceHomeAndEndLeaveItsBlink) {
    focus();
    p().set_text("abc");
    struct row {
        char const* why;
        std::uint64_t key;
        int caret;
        bool shown;
    };
    std::vector<row> const rows{
        {"Left", vk_left, 2, true},   {"Left at the start", vk_left, 0, true},
        {"Right", vk_right, 1, true}, {"Right at the end", vk_right, 3, true},
        {"Home", vk_home, 2, false},  {"Home at the start", vk_home, 0, false},
        {"End", vk_end, 1, false},    {"End at the end", vk_end, 3, false},
    };
    for (auto const& r : rows) {
        p().caret = r.caret;
        p().selection = 0;
        p().caret_on = false;
        key(r.key);
        EXPECT_EQ(p().caret_on, r.shown) << r.why;
    }
}

TEST_F(InputInsidePanelText, AFocusHandOverIsReportedAsTwoFocusInsAndOneFocusOut) {
    w.set_focus(&box, focus_cause::keyboard);
    EXPECT_EQ(w.focused, &box.inside);
    EXPECT_EQ(events.take(), (log_type{entry("box", event_type::focus_out, 2),
                                       entry("box", event_type::focus_in, 0),
                                       entry("box", event_type::focus_in, 1)}))
        << "the box hands the focus on while its own focus_in is being reported";
    EXPECT_TRUE(p().active);
    w.set_focus(&w.get_root_widget(), focus_cause::mouse);
    EXPECT_EQ(events.take(), (log_type{entry("box", event_type::focus_out, 0)}));
    EXPECT_FALSE(p().active);
    EXPECT_FALSE(p().show_selection);
}

TEST_F(InputInsidePanelText, TheBoxLaysOutItsPartsAndGrowsWithThem) {
    EXPECT_EQ(box.margins.name, "Widgetmargins");
    EXPECT_EQ(box.inside.name, "Widgetinside");
    EXPECT_EQ(box.margins.rect, (lxsdk::math::ivec4{3, 3, 195, 14}));
    EXPECT_EQ(p().rect, (lxsdk::math::ivec4{0, 0, 194, 14}));
    EXPECT_EQ(p().view, (lxsdk::math::ivec4{0, 0, 194, 14}));
    EXPECT_EQ(p().extra_width, 28) << "twice the height";

    box.set_rect({10, 10, 250, 26});
    EXPECT_EQ(box.margins.rect, (lxsdk::math::ivec4{3, 3, 245, 20}));
    EXPECT_EQ(p().rect, (lxsdk::math::ivec4{0, 0, 244, 20}));
    EXPECT_EQ(p().view, (lxsdk::math::ivec4{0, 0, 244, 20}));

    InputBox named;
    named.set_name("label");
    named.create(w.get_root_widget(), {0, 0, 50, 20});
    EXPECT_EQ(named.margins.name, "labelmargins");
    EXPECT_EQ(named.inside.name, "labelinside");
}

TEST_F(InputInsidePanelText, TheBlinkTogglesOnlyWhileFocused) {
    auto const blink_timer = [this]() -> std::uint32_t {
        for (auto const& [id, t] : w.native_window->timers)
            if (t.widget == &box.inside && t.key == 1)
                return id;
        return 0;
    };
    EXPECT_EQ(blink_timer(), 0u);
    focus();
    std::uint32_t const id = blink_timer();
    ASSERT_NE(id, 0u);
    EXPECT_FALSE(w.native_window->timers.at(id).once);
    EXPECT_TRUE(p().caret_on);
    w.native_window->process_timer_event(id);
    EXPECT_FALSE(p().caret_on);
    w.native_window->process_timer_event(id);
    EXPECT_TRUE(p().caret_on);
    w.set_focus(&w.get_root_widget(), focus_cause::program);
    EXPECT_EQ(blink_timer(), 0u) << "losing the focus stops it";
    p().caret_on = true;
    lxsdk::ui::event_manager::instance().fire_event(&box.inside, event_type::timer, 1);
    EXPECT_TRUE(p().caret_on) << "a late tick does nothing without the focus";
}

TEST_F(InputInsidePanelText, AFocusedEditorDestroyedWithoutFocusOutLeavesNothingBehind) {
    auto doomed = std::make_unique<InputBox>();
    doomed->create(w.get_root_widget(), {10, 40, 200, 20});
    w.set_focus(doomed.get(), focus_cause::program);
    event_manager::instance().fire_event(&doomed->inside, event_type::mouse_down, 0);
    ASSERT_EQ(lxsdk::ui::mouse::get_captured_widget(), &doomed->inside);
    ASSERT_EQ(w.native_window->timers.size(), 1u);
    doomed.reset();
    EXPECT_TRUE(w.native_window->timers.empty());
    EXPECT_EQ(lxsdk::ui::mouse::get_captured_widget(), nullptr);
    EXPECT_EQ(w.focused, nullptr);
    type(u"a");
    w.process_event(event_type::ime_composition, 2);
}

// Applications react to the box's events; some close what they react to.
TEST_F(InputInsidePanelText, HandlersMayDestroyTheBoxTheyListenTo) {
    struct row {
        char const* why;
        event_type destroy_on;
        std::u16string typed;
    };
    std::vector<row> const rows{
        {"on the erase before an insert", event_type::value_changed, u"x"},
        {"on the character report", event_type::key_char, u"x"},
        {"on Enter", event_type::action, u"\r"},
        {"on Backspace over a selection", event_type::value_changed, u"\b"},
    };
    for (auto const& r : rows) {
        auto doomed = std::make_unique<InputBox>();
        doomed->create(w.get_root_widget(), {10, 40, 200, 20});
        doomed->inside.set_text("abc");
        doomed->inside.selection = -3;
        w.set_focus(doomed.get(), focus_cause::program);
        event_manager::instance().add_event(doomed.get(), &events, r.destroy_on,
                                            [&](event_info const&) { doomed.reset(); });
        type(r.typed);
        EXPECT_EQ(doomed, nullptr) << r.why;
    }
}

TEST_F(InputInsidePanelText, AFailingApplicationHandlerIsReportedNotPassedOn) {
    std::vector<std::exception_ptr> reported;
    native_window::set_error_sink([&](std::exception_ptr e) { reported.push_back(e); });
    event_manager::instance().add_event(
        &box, &events, event_type::value_changed,
        [](event_info const&) { throw std::runtime_error("search failed"); });
    focus();
    EXPECT_NO_THROW(type(u"a"));
    native_window::set_error_sink(nullptr);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(box.get_text(), "a");
}

} // namespace
