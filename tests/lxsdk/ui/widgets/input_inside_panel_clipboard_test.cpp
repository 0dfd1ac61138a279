// Copying and pasting through the clipboard (the system's under Windows, where these tests run
// apart from every other, and the process's own stand-in elsewhere).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lxsdk/ui/clipboard.h"
#include "tests/lxsdk/ui/widgets/input_box_fixture.h"

using lxsdk::ui::clipboard;
using lxsdk::ui::event_type;

namespace {

using log_type = event_recorder::log_type;
std::string const changed_entry = entry("box", event_type::value_changed);

class InputInsidePanelClipboard : public InputBoxTest {
protected:
    lxsdk::ui::InputInsidePanel& p() { return box.inside; }
};

TEST_F(InputInsidePanelClipboard, PastingTakesTheFirstLineUpToTheLimit) {
    struct row {
        char const* why;
        std::string before;
        int caret;
        std::uint64_t max_length;
        std::string clipboard;
        std::string text;
        int beeps;
    };
    std::vector<row> const rows{
        {"at the caret", "ad", 1, ~std::uint64_t{0}, "bc", "abcd", 0},
        {"two lines joined by CR LF", "", 0, ~std::uint64_t{0}, "first\r\nsecond", "first", 0},
        {"a line feed alone ends the line too", "", 0, ~std::uint64_t{0}, "one\ntwo", "one", 0},
        {"room for three", "ab", 2, 5, "cdefg", "abcde", 1},
        {"an empty clipboard", "ab", 2, ~std::uint64_t{0}, "", "ab", 0},
    };
    for (auto const& r : rows) {
        beeps = 0;
        p().set_text(r.before);
        p().caret = r.caret;
        p().max_length = r.max_length;
        clipboard::set_text(r.clipboard);
        p().paste();
        EXPECT_EQ(box.get_text(), r.text) << r.why;
        EXPECT_EQ(beeps, r.beeps) << r.why;
    }
}

TEST_F(InputInsidePanelClipboard, PastingOverASelectionReportsTheEraseAndTheInsert) {
    p().set_text("abcd");
    p().caret = 1;
    p().selection = 2;
    clipboard::set_text("XY");
    events.take();
    p().paste();
    EXPECT_EQ(box.get_text(), "aXYd");
    EXPECT_EQ(p().caret, 3);
    EXPECT_EQ(events.take(), (log_type{changed_entry, changed_entry}));
}

TEST_F(InputInsidePanelClipboard, CopyingPutsTheSelectedTextNeverTheBullets) {
    struct row {
        bool masked;
        int caret, selection;
        std::string copied;
    };
    std::vector<row> const rows{
        {false, 4, -2,
         "\xC3\xA9"
         "d"},
        {false, 1, 2, "b\xC3\xA9"},
        {true, 0, 5,
         "ab\xC3\xA9"
         "de"},
    };
    for (auto const& r : rows) {
        p().masked = r.masked;
        p().set_text("ab\xC3\xA9"
                     "de");
        p().caret = r.caret;
        p().selection = r.selection;
        p().copy_selection();
        EXPECT_EQ(clipboard::get_text(), r.copied);
    }
}

TEST_F(InputInsidePanelClipboard, CopyingOrCuttingNothingKeepsTheClipboard) {
    p().set_text("abc");
    p().caret = 1;
    p().selection = 0;
    clipboard::set_text("kept");
    p().copy_selection();
    EXPECT_EQ(clipboard::get_text(), "kept");
}

} // namespace
