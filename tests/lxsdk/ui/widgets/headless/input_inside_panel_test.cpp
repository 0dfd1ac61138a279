// The editor where text is measured by the stand-in's fixed rule (each code point half the
// font size wide: 6 units at the default 12, so n characters measure 6n + 1), keys are held
// and the cursor placed through the stand-in, and compositions are played through the
// stand-in input method. The box is at (10, 10) and its editor at (13, 13) of the window,
// 194 × 14, with 28 units of room after the text.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lxsdk/ui/clipboard.h"
#include "lxsdk/ui/headless/input_stand_in.h"
#include "lxsdk/ui/headless/native_ime.h"
#include "lxsdk/ui/ime.h"
#include "lxsdk/ui/mouse.h"
#include "tests/lxsdk/ui/widgets/input_box_fixture.h"

using lxsdk::math::ivec4;
using lxsdk::ui::clipboard;
using lxsdk::ui::cursor;
using lxsdk::ui::event_type;
using lxsdk::ui::focus_cause;
using lxsdk::ui::InputBox;
using lxsdk::ui::InputInsidePanel;
namespace keyboard = lxsdk::ui::keyboard;
namespace stand_in = lxsdk::ui::stand_in;
namespace mouse = lxsdk::ui::mouse;

namespace {

constexpr std::uint64_t vk_end = 35, vk_home = 36, vk_left = 37, vk_right = 39;
constexpr std::uint64_t vk_a = 65, vk_c = 67, vk_v = 86, vk_x = 88, vk_z = 90;
constexpr int editor_x = 13, editor_y = 13;

std::string const grinning = "\xF0\x9F\x98\x80";
std::string const changed_entry = entry("box", event_type::value_changed);
using log_type = event_recorder::log_type;

class InputInsidePanelPosix : public InputBoxTest {
protected:
    void SetUp() override {
        stand_in::reset_input();
        InputBoxTest::SetUp();
    }
    void TearDown() override {
        stand_in::reset_input();
        if (mouse::get_captured_widget())
            mouse::capture_lost();
        InputBoxTest::TearDown();
    }

    InputInsidePanel& p() { return box.inside; }
    lxsdk::ui::native_ime& ime() { return w.ime->get_native(); }

    void press(std::uint64_t virtual_key, bool shift = false, bool ctrl = false) {
        stand_in::set_key_down(keyboard::key::shift, shift);
        stand_in::set_key_down(keyboard::key::ctrl, ctrl);
        key(virtual_key);
        stand_in::set_key_down(keyboard::key::shift, false);
        stand_in::set_key_down(keyboard::key::ctrl, false);
    }

    // The cursor `x` units right of the editor's left edge, wherever it has scrolled to.
    void cursor_over_text(int x) {
        stand_in::set_cursor_position({editor_x + p().rect.x + x, editor_y + 5});
    }

    void click(int x) {
        cursor_over_text(x);
        w.process_event(event_type::mouse_down, 0);
        w.process_event(event_type::mouse_up, 0);
    }

    void compose(std::uint64_t value, std::u16string const& composition = u"", int at = 0) {
        ime().composition = composition;
        ime().cursor = at;
        w.process_event(event_type::ime_composition, value);
    }
};

TEST_F(InputInsidePanelPosix, TheViewScrollsToKeepTheCaretAndShowsTheEndAfterEachEdit) {
    focus();
    struct step {
        char const* why;
        std::u16string typed; // else press `key` with Control
        std::uint64_t key;
        bool ctrl;
        int x, width, caret_x;
    };
    std::vector<step> const steps{
        {"a short text fills the view", u"abc", 0, false, 0, 194, 19},
        {"40 characters: the end meets the right edge", std::u16string(37, u'm'), 0, false, -47,
         269, 241},
        {"Home brings the start back", u"", vk_home, false, 0, 269, 0},
        {"a step right stays in view", u"", vk_right, false, 0, 269, 7},
        {"End scrolls to the end again", u"", vk_end, false, -47, 269, 241},
        {"Home and an edit at the start: the end shows", u"", vk_home, false, 0, 269, 0},
        {"", u"Z", 0, false, -53, 275, 7},
        {"everything selected", u"", vk_a, true, -53, 275, 247},
        {"and erased: the view is reset", u"\b", 0, false, 0, 194, 0},
    };
    for (auto const& s : steps) {
        if (s.typed.empty())
            press(s.key, false, s.ctrl);
        else
            type(s.typed);
        EXPECT_EQ(p().rect.x, s.x) << s.why;
        EXPECT_EQ(p().rect.w, s.width) << s.why;
        EXPECT_EQ(p().caret_x, s.caret_x) << s.why;
    }
}

TEST_F(InputInsidePanelPosix, AFontSizeSetOnTheBoxRemeasuresTheCaretAtOnce) {
    focus();
    type(u"abc");
    ASSERT_EQ(p().caret_x, 19);
    box.theme.set_theme_style("input_font_size", 20.0f);
    EXPECT_EQ(p().caret_x, 31);
    EXPECT_EQ(p().measure_text("abc"), (lxsdk::math::_vec2<int>{31, 26}));
}

TEST_F(InputInsidePanelPosix, AClickPutsTheCaretOnTheNearerEdgeOfACharacter) {
    struct row {
        char const* why;
        std::string text;
        int x;
        int caret;
    };
    std::vector<row> const rows{
        {"the left edge", "abcd", 0, 0},
        {"left half of the first character", "abcd", 2, 0},
        {"its middle counts as the right half", "abcd", 3, 1},
        {"right half of the first character", "abcd", 5, 1},
        {"left half of the second", "abcd", 7, 1},
        {"right half of the second", "abcd", 10, 2},
        {"beyond the text: its end", "abcd", 100, 4},
        {"left half of a pair: before it", "a" + grinning + "b", 7, 1},
        {"right half of a pair: after it, never between its halves", "a" + grinning + "b", 10, 3},
        {"after the pair", "a" + grinning + "b", 16, 4},
    };
    focus();
    for (auto const& r : rows) {
        p().set_text(r.text);
        click(r.x);
        EXPECT_EQ(p().caret, r.caret) << r.why;
        EXPECT_EQ(p().selection, 0) << r.why;
    }
}

TEST_F(InputInsidePanelPosix, DraggingSelectsFromThePressUntilTheRelease) {
    focus();
    p().set_text("abcd");
    cursor_over_text(3);
    w.process_event(event_type::mouse_down, 0);
    EXPECT_EQ(state(), "a|bcd");
    EXPECT_EQ(mouse::get_captured_widget(), &p());
    cursor_over_text(20);
    w.process_event(event_type::mouse_move, 0);
    EXPECT_EQ(state(), "a[bc|]d");
    stand_in::set_cursor_position({0, 0}); // outside the box: the capture still routes here
    w.process_event(event_type::mouse_move, 0);
    EXPECT_EQ(state(), "[|a]bcd") << "left of the text counts as its start";
    w.process_event(event_type::mouse_up, 0);
    EXPECT_EQ(mouse::get_captured_widget(), nullptr);
    EXPECT_FALSE(p().selecting);
    cursor_over_text(20);
    w.process_event(event_type::mouse_move, 0);
    EXPECT_EQ(state(), "[|a]bcd") << "moves after the release select nothing";

    cursor_over_text(10);
    w.process_event(event_type::mouse_double_click, 0);
    EXPECT_EQ(state(), "[abcd|]");
}

TEST_F(InputInsidePanelPosix, ADragEndsOnlyBetweenWholeCodePoints) {
    focus();
    p().set_text("a" + grinning + "b");
    click(0);
    cursor_over_text(0);
    w.process_event(event_type::mouse_down, 0);
    cursor_over_text(10); // the right half of the pair
    w.process_event(event_type::mouse_move, 0);
    EXPECT_EQ(p().caret, 3);
    EXPECT_EQ(p().get_selected_text(), "a" + grinning);
    w.process_event(event_type::mouse_up, 0);
}

TEST_F(InputInsidePanelPosix, LosingTheFocusInTheMiddleOfADragLetsGoOfTheMouse) {
    focus();
    p().set_text("abcd");
    cursor_over_text(3);
    w.process_event(event_type::mouse_down, 0);
    ASSERT_EQ(mouse::get_captured_widget(), &p());
    w.process_event(event_type::focus_out, 0); // the application was switched away from
    EXPECT_EQ(mouse::get_captured_widget(), nullptr);
    EXPECT_FALSE(p().selecting);
}

TEST_F(InputInsidePanelPosix, ACaptureTakenAwayInTheMiddleOfADragEndsIt) {
    focus();
    p().set_text("abcd");
    cursor_over_text(3);
    w.process_event(event_type::mouse_down, 0);
    w.process_event(event_type::capture_lost, 0);
    EXPECT_FALSE(p().selecting);
    cursor_over_text(20);
    w.process_event(event_type::mouse_move, 0);
    EXPECT_EQ(state(), "a|bcd") << "later moves over the text select nothing";
}

TEST_F(InputInsidePanelPosix, ShiftExtendsTheSelectionFromWhereItStarted) {
    struct step {
        bool shift;
        std::uint64_t key;
        char const* state;
    };
    struct row {
        char const* why;
        std::vector<step> steps;
    };
    // Each row starts from "abcde|fg".
    std::vector<row> const rows{
        {"Shift+Left three times, then Right",
         {{true, vk_left, "abcd[|e]fg"},
          {true, vk_left, "abc[|de]fg"},
          {true, vk_left, "ab[|cde]fg"},
          {false, vk_right, "abc|defg"}}},
        {"Shift+Home, then Shift+End keeps the start",
         {{true, vk_home, "[|abcde]fg"}, {true, vk_end, "abcde[fg|]"}}},
        {"turning back across the start",
         {{true, vk_right, "abcde[f|]g"},
          {true, vk_right, "abcde[fg|]"},
          {true, vk_right, "abcde[fg|]"},
          {true, vk_left, "abcde[f|]g"},
          {true, vk_left, "abcde|fg"},
          {true, vk_left, "abcd[|e]fg"}}},
    };
    focus();
    for (auto const& r : rows) {
        p().set_text("abcdefg");
        press(vk_left);
        press(vk_left);
        ASSERT_EQ(state(), "abcde|fg");
        std::size_t n = 0;
        for (auto const& s : r.steps) {
            press(s.key, s.shift);
            EXPECT_EQ(state(), s.state) << r.why << ", step " << n++;
        }
    }
}

TEST_F(InputInsidePanelPosix, ShiftMovesOverAPairAsOneCharacter) {
    focus();
    p().set_text("a" + grinning + "b");
    press(vk_home);
    press(vk_right);
    press(vk_right, true);
    EXPECT_EQ(p().caret, 3);
    EXPECT_EQ(p().selection, -2);
    EXPECT_EQ(p().get_selected_text(), grinning);
    press(vk_left, true);
    press(vk_left, true);
    EXPECT_EQ(p().caret, 0);
    EXPECT_EQ(p().selection, 1);
}

TEST_F(InputInsidePanelPosix, CharactersTypedWithControlHeldAreNeitherInsertedNorReported) {
    focus();
    type(u"ab");
    events.take();
    stand_in::set_key_down(keyboard::key::ctrl, true);
    type(u"x\x16\b");
    stand_in::set_key_down(keyboard::key::ctrl, false);
    EXPECT_EQ(state(), "ab|");
    EXPECT_TRUE(events.take().empty());
    stand_in::set_key_down(keyboard::key::ctrl, true);
    type(u"\r");
    stand_in::set_key_down(keyboard::key::ctrl, false);
    EXPECT_EQ(events.take(), (log_type{entry("box", event_type::action)}))
        << "Enter still acts with Control held";
}

TEST_F(InputInsidePanelPosix, ControlChordsEditTheText) {
    focus();
    clipboard::set_text("kept");
    struct step {
        char const* why;
        std::uint64_t key;
        bool shift;
        char const* state;
        char const* clipboard;
    };
    std::vector<step> const steps{
        {"Ctrl+A selects all", vk_a, false, "[abc|]", "kept"},
        {"Ctrl+C copies the selection", vk_c, false, "[abc|]", "abc"},
        {"Ctrl+X cuts it", vk_x, false, "|", "abc"},
        {"Ctrl+A on an empty text", vk_a, false, "|", "abc"},
        {"Ctrl+V pastes", vk_v, false, "abc|", "abc"},
        {"Ctrl+V again", vk_v, false, "abcabc|", "abc"},
        {"Ctrl+Z steps back", vk_z, false, "abc|", "abc"},
        {"Ctrl+Z again", vk_z, false, "|", "abc"},
        {"Ctrl+Shift+Z steps forward", vk_z, true, "abc|", "abc"},
    };
    type(u"abc");
    for (auto const& s : steps) {
        press(s.key, s.shift, true);
        EXPECT_EQ(state(), s.state) << s.why;
        EXPECT_EQ(clipboard::get_text(), s.clipboard) << s.why;
    }
    for (std::uint64_t k : {vk_a, vk_c, vk_x, vk_v, vk_z})
        press(k);
    EXPECT_EQ(state(), "abc|") << "without Control these keys do nothing";
}

TEST_F(InputInsidePanelPosix, AMaskedBoxRefusesToCopyOrCut) {
    p().masked = true;
    focus();
    type(u"secret");
    clipboard::set_text("kept");
    press(vk_a, false, true);
    press(vk_c, false, true);
    press(vk_x, false, true);
    EXPECT_EQ(clipboard::get_text(), "kept");
    EXPECT_EQ(box.get_text(), "secret");
    EXPECT_EQ(p().masked_text, std::u16string(6, u'\u25CF'));
    press(vk_v, false, true);
    EXPECT_EQ(box.get_text(), "kept") << "pasting replaces the selection";
    type(u"\xD83D\xDE00");
    EXPECT_EQ(p().caret_x, 37) << "measured on one bullet per unit: six, not five characters";
}

TEST_F(InputInsidePanelPosix, ACompositionIsShownInPlaceAndCommittedOnce) {
    ime().language = 0x0411; // Japanese
    focus();
    type(u"ab");
    press(vk_left);
    events.take();

    compose(0);
    EXPECT_EQ(p().ime_mode, 1);
    EXPECT_EQ(p().composition_start, 1);
    compose(1, u"xy", 2);
    EXPECT_EQ(state(), "axy|b");
    EXPECT_EQ(p().composition_length, 2);
    EXPECT_EQ(p().composition_rect, (ivec4{7, -1, 13, 16}))
        << "after the text before it, centred in the panel's height";
    compose(1, u"XYZ", 1);
    EXPECT_EQ(state(), "aX|YZb");
    EXPECT_TRUE(events.take().empty()) << "a running composition is not a change yet";
    compose(2, u"\u6F22", 1);
    EXPECT_EQ(box.get_text(), "a\xE6\xBC\xA2"
                              "b");
    EXPECT_EQ(p().caret, 2);
    EXPECT_EQ(events.take(), (log_type{changed_entry}));
    EXPECT_EQ(p().composition_length, 0);
    EXPECT_EQ(p().ime_mode, 0);
}

TEST_F(InputInsidePanelPosix, TheLookOfACompositionFollowsThePrimaryLanguage) {
    struct row {
        std::uint16_t language;
        std::uint8_t mode;
    };
    std::vector<row> const rows{
        {0x0411, 1}, {0x0412, 2}, {0x0812, 2}, {0x0409, 0}, {0x0804, 0}, {0x0000, 0},
    };
    focus();
    for (auto const& r : rows) {
        ime().language = r.language;
        compose(0);
        EXPECT_EQ(p().ime_mode, r.mode) << "language " << r.language;
        compose(2);
    }
}

TEST_F(InputInsidePanelPosix, ACompositionMayReplaceItselfUpToTheLimitAndNeverPassesTheEnd) {
    focus();
    type(u"a");
    p().max_length = 4;
    struct step {
        char const* why;
        std::u16string composition;
        int cursor;
        char const* state;
        int beeps;
    };
    std::vector<step> const steps{
        {"two units after one", u"bc", 2, "abc|", 0},
        {"three units replace the two: the limit counts them as room", u"def", 3, "adef|", 0},
        {"four are cut to three", u"ghij", 4, "aghi|", 1},
        {"a cursor past the composition stays at its end", u"xy", 9, "axy|", 1},
        {"a cursor before it stays at its start", u"xy", -3, "a|xy", 1},
        {"a lone surrogate from the input method is dropped", u"\xD83Dq", 1, "aq|", 1},
    };
    compose(0);
    for (auto const& s : steps) {
        compose(1, s.composition, s.cursor);
        EXPECT_EQ(state(), s.state) << s.why;
        EXPECT_EQ(beeps, s.beeps) << s.why;
    }
}

TEST_F(InputInsidePanelPosix, ACompositionOverASelectionReplacesIt) {
    focus();
    type(u"abc");
    press(vk_a, false, true);
    events.take();
    compose(0);
    EXPECT_EQ(events.take(), (log_type{changed_entry}));
    compose(1, u"k", 1);
    EXPECT_EQ(state(), "k|");
}

TEST_F(InputInsidePanelPosix, TextReplacedUnderARunningCompositionIsNoFault) {
    focus();
    type(u"ab");
    press(vk_left);
    compose(0);
    compose(1, u"xyz", 3);
    p().set_text(""); // the application clears the field mid-composition
    compose(1, u"q", 1);
    EXPECT_EQ(state(), "q|");
    compose(2, u"qr", 2);
    EXPECT_EQ(state(), "qr|");
}

TEST_F(InputInsidePanelPosix, ACompositionOverTextThatMovedNeverSplitsAPair) {
    // A character typed while the composition runs moves the text under it, so that the
    // composition's old extent may start or end between the halves of a pair.
    struct row {
        char const* why;
        int start, length;
        std::string text;
    } const rows[] = {
        {"starting inside the pair: the insert goes before it", 2, 0, "ax" + grinning + "b"},
        {"ending inside the pair: the whole pair is replaced", 0, 2, "xb"},
    };
    for (row const& r : rows) {
        focus();
        p().set_text("a" + grinning + "b");
        compose(0);
        p().composition_start = r.start;
        p().composition_length = r.length;
        compose(1, u"x", 1);
        EXPECT_EQ(box.get_text(), r.text) << r.why;
        compose(2, u"x", 1);
    }
}

TEST_F(InputInsidePanelPosix, ADragWhoseAnchorTheTextMovedStillSelectsWholeCodePoints) {
    focus();
    p().set_text("a" + grinning + "b");
    cursor_over_text(0);
    w.process_event(event_type::mouse_down, 0);
    p().anchor = 2; // between the halves, as after typing during the drag
    cursor_over_text(16);
    w.process_event(event_type::mouse_move, 0);
    EXPECT_EQ(p().caret, 4);
    EXPECT_EQ(p().selection, -1) << "the anchor moves to the end of the pair";
    EXPECT_EQ(p().get_selected_text(), "b");
    w.process_event(event_type::mouse_up, 0);
}

TEST_F(InputInsidePanelPosix, TheInputMethodServesOnlyPlainFocusedFields) {
    focus();
    EXPECT_TRUE(ime().on);
    EXPECT_EQ(ime().caret_rect, (ivec4{editor_x + 36, editor_y + 3, 194, 14}));
    w.set_focus(&w.get_root_widget(), focus_cause::program);
    EXPECT_FALSE(ime().on);

    for (int kind : {0, 1}) {
        InputBox other;
        other.inside.masked = kind == 0;
        other.inside.input_type = kind;
        other.create(w.get_root_widget(), {10, 40, 200, 20});
        w.set_focus(&other, focus_cause::program);
        EXPECT_FALSE(ime().on) << (kind == 0 ? "a masked box" : "a digits box");
    }
}

TEST_F(InputInsidePanelPosix, ARunningCompositionIsCompletedWhenTheCaretMovesOrTheFocusArrives) {
    ime().composing = true;
    focus();
    EXPECT_EQ(ime().completions, 1) << "focus arriving during a composition";
    type(u"abcd");
    click(100);
    EXPECT_EQ(ime().completions, 1) << "a click that leaves the caret where it is";
    click(0);
    EXPECT_EQ(ime().completions, 2) << "a click that moves it";
    w.set_focus(&w.get_root_widget(), focus_cause::program);
    EXPECT_EQ(ime().completions, 3) << "losing the focus";
}

TEST_F(InputInsidePanelPosix, AFocusedEditorDestroyedDetachesTheInputMethod) {
    auto doomed = std::make_unique<InputBox>();
    doomed->create(w.get_root_widget(), {10, 40, 200, 20});
    w.set_focus(doomed.get(), focus_cause::program);
    ASSERT_TRUE(ime().on);
    doomed.reset();
    EXPECT_FALSE(ime().on);
}

TEST_F(InputInsidePanelPosix, TheCursorIsAnIBeamOverTheText) {
    cursor_over_text(20);
    w.process_event(event_type::mouse_move, 0);
    EXPECT_EQ(stand_in::get_cursor(), cursor::text);
    stand_in::set_cursor_position({250, 80});
    w.process_event(event_type::mouse_move, 0);
    EXPECT_EQ(stand_in::get_cursor(), cursor::arrow);

    focus();
    EXPECT_EQ(stand_in::get_cursor(), cursor::arrow) << "focused while the cursor is elsewhere";
    w.set_focus(&w.get_root_widget(), focus_cause::program);
    cursor_over_text(20);
    mouse::set_cursor(cursor::arrow);
    focus();
    EXPECT_EQ(stand_in::get_cursor(), cursor::text) << "focused under the cursor";
}

TEST_F(InputInsidePanelPosix, ADismissedContextMenuChangesNothing) {
    focus();
    type(u"abc");
    press(vk_a, false, true);
    events.take();
    cursor_over_text(5);
    w.process_event(event_type::mouse_down, 2);
    EXPECT_EQ(state(), "[abc|]");
    EXPECT_TRUE(events.take().empty());
    EXPECT_EQ(stand_in::get_cursor(), cursor::text) << "the I-beam is back after the menu";
}

} // namespace
