/*
 * Reads "label = effect" lines into nine shortcut slots and writes them back, checked against the
 * sample effects. Set slots fill from the front in line order, and lines that name an effect but
 * get no slot are held as kept lines, which compose writes after the slots. A helper flattens the
 * slots to strings and checks their general rules on the way. Slots point into the effects vector
 * given to parse, which has to outlive them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plugin/data/shortcut_file.h"
#include "tests/plugin/data/sample_effects.h"

using plugin_testing::named;
using plugin_testing::sample_effects;

namespace {

using Lines = std::vector<std::string>;

// The set slots as "label|Effect"; the empty ones must all come after them.
Lines describe_slots(ShortcutFile const& file) {
    // The number of slots is fixed: unused ones are there but empty, so callers can index all
    // nine.
    EXPECT_EQ(file.slots.size(), 9u);
    Lines lines;
    bool empty_seen = false;
    for (auto const& slot : file.slots) {
        EXPECT_EQ(slot.override_effect, nullptr);
        // An empty slot is one without an effect, and it must not carry a label either.
        if (!slot.effect) {
            EXPECT_EQ(slot.name, "");
            empty_seen = true;
            continue;
        }
        // Fails for a set slot behind an empty one, which the returned strings alone would not
        // show.
        EXPECT_FALSE(empty_seen) << "set slots are the leading ones";
        lines.push_back(slot.name + "|" + slot.effect->name);
    }
    return lines;
}

// In the longest row "x = gone" uses up no slot, so "7 = noise" still gets the seventh and "9 =
// blur fade" the last. "10 = glow pulse" and "11 = curves" name installed effects but find no slot
// left, so they join the missing ones in kept_lines, in file order. "A=B = curves" is kept because
// its effect would be "B = curves".
TEST(ShortcutFileParse, FillsSlotsInLineOrder) {
    struct {
        char const* why;
        std::string text;
        Lines slots;
        Lines kept;
    } const cases[] = {
        {"an empty file", "", {}, {}},
        {"label as written, effect in any case", " FaS =  FAST blur \r\n", {"FaS|Fast Blur"}, {}},
        {"only the first = splits", "A=B = curves", {}, {"A=B = curves"}},
        {"an empty label", "= levels", {"|Levels"}, {}},
        {"lines without = are ignored", "Curves\n\nCur - curves", {}, {}},
        {"an empty effect is nothing to keep", "Lab =\n =", {}, {}},
        {"a missing effect takes no slot and is kept as read",
         "Cur = Curves\nGo = Gone\r\nLev = Levels",
         {"Cur|Curves", "Lev|Levels"},
         {"Go = Gone\r"}},
        {"twelve lines fill nine slots; the others are kept as read",
         "1 = curves\n2 = levels\n3 = fast blur\n4 = box blur\n5 = camera lens blur\n"
         "6 = cc radial blur\nx = gone\n7 = noise\n8 = extractor\n9 = blur fade\n"
         "10 = glow pulse\n11 = curves\ny = gone too",
         {"1|Curves", "2|Levels", "3|Fast Blur", "4|Box Blur", "5|Camera Lens Blur",
          "6|CC Radial Blur", "7|Noise", "8|EXtractoR", "9|Blur Fade"},
         {"x = gone", "10 = glow pulse", "11 = curves", "y = gone too"}},
    };
    auto const effects = sample_effects();
    for (auto const& c : cases) {
        ShortcutFile const file = ShortcutFile::parse(c.text, effects);
        EXPECT_EQ(describe_slots(file), c.slots) << c.why;
        EXPECT_EQ(file.kept_lines, c.kept) << c.why;
    }
}

// The second line keeps both blanks before its =: a kept line is not split and rebuilt.
TEST(ShortcutFileParse, WithoutInstalledEffectsKeepsEveryShortcut) {
    ShortcutFile const file = ShortcutFile::parse("Fas = Fast Blur\nCC  = CC Radial Blur\n", {});
    EXPECT_EQ(describe_slots(file), Lines{});
    EXPECT_EQ(file.kept_lines, (Lines{"Fas = Fast Blur", "CC  = CC Radial Blur"}));
}

TEST(ShortcutFileCompose, WritesSetSlotsThenKeptLinesAndReadsThemBack) {
    auto const effects = sample_effects();
    ShortcutFile file;
    // Only the first three slots are filled below; the six empty ones must add no lines to the
    // text.
    file.slots.resize(9);
    file.slots[0] = {"Fas", &named(effects, "Fast Blur"), nullptr};
    // The blank in this label and the one before the = give "CC  = " in the text. Reading trims
    // the label to "CC", so this slot does not come back exactly as it was set.
    file.slots[1] = {"CC ", &named(effects, "CC Radial Blur"), nullptr};
    file.slots[2] = {"Glo", &named(effects, "Glow Pulse"), nullptr};
    file.kept_lines = {"Old = Gone"};
    std::string const text = file.compose();
    EXPECT_EQ(text, "Fas = Fast Blur\nCC  = CC Radial Blur\nGlo = Glow Pulse\nOld = Gone\n");

    ShortcutFile const back = ShortcutFile::parse(text, effects);
    EXPECT_EQ(describe_slots(back), (Lines{"Fas|Fast Blur", "CC|CC Radial Blur", "Glo|Glow Pulse"}))
        << "the label is trimmed when read";
    EXPECT_EQ(back.kept_lines, Lines{"Old = Gone"});
    EXPECT_EQ(ShortcutFile{}.compose(), "");
}

} // namespace
