/*
 * Checks the helpers that turn effect names into shortcut labels and lower-case keys, and the
 * lookup that takes such a key. Names are UTF-8: a label is cut between whole characters, and only
 * ASCII letters change case. The lookup does not fold the name it is given, so a caller has to
 * lower-case it first.
 */
#include <gtest/gtest.h>

#include <string>

#include "plugin/data/effect_info.h"
#include "tests/plugin/data/sample_effects.h"

namespace {

TEST(ShortcutLabel, TakesThreeCharactersAndCapitalisesOnlyAsciiLetters) {
    // In the cut sequence E6 announces three bytes but only two are left, so it counts alone: a,
    // b, E6. The last case splits its literals because a \x escape would take the hex digits a, b
    // and c with it.
    struct {
        char const* why;
        std::string name;
        std::string label;
    } const cases[] = {
        {"three letters, first upper-cased", "fast blur", "Fas"},
        {"an upper-case start stays", "Fast Blur", "Fas"},
        {"the blank counts as a character", "CC Radial Blur", "CC "},
        {"a two-letter name", "ab", "Ab"},
        {"a one-letter name", "x", "X"},
        {"an empty name", "", ""},
        {"a digit stays", "3D Glasses", "3D "},
        {"two-byte characters are whole", "\xC3\xA9tude", "\xC3\xA9tu"},
        {"a non-ASCII first letter is not upper-cased", "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9",
         "\xC3\xA9\xC3\xA9\xC3\xA9"},
        {"three- and four-byte characters are whole", "\xE6\x97\xA5\xF0\x9F\x98\x80z!",
         "\xE6\x97\xA5\xF0\x9F\x98\x80z"},
        {"a sequence cut by the end of the name counts byte by byte", "ab\xE6\x97", "Ab\xE6"},
        {"a stray continuation byte is one character",
         "\x80"
         "abc",
         "\x80"
         "ab"},
    };
    for (auto const& c : cases)
        EXPECT_EQ(shortcut_label(c.name), c.label) << c.why;
}

TEST(LowerCaseAscii, ChangesOnlyAsciiLetters) {
    // The characters @ and [ sit right before A and right after Z in ASCII, so a range that is one
    // too wide would change them.
    EXPECT_EQ(lower_case_ascii("CC Radial BLUR [Z]@"), "cc radial blur [z]@");
    EXPECT_EQ(lower_case_ascii("\xC3\x89T\xC3\x89"), "\xC3\x89t\xC3\x89");
}

TEST(FindEffect, AnswersTheFirstEntryOfThatLowerCaseName) {
    auto effects = plugin_testing::sample_effects();
    // This entry has the lower-case name "curves" too, but comes last. Growing the vector may move
    // its elements, so addresses are taken only afterwards.
    effects.push_back(plugin_testing::make_effect(20, "CURVES", "Other"));
    EXPECT_EQ(find_effect(effects, "curves"), &effects[0]);
    EXPECT_EQ(find_effect(effects, "Curves"), nullptr) << "the name must be lower-case already";
    EXPECT_EQ(find_effect(effects, "curve"), nullptr);
    EXPECT_EQ(find_effect({}, ""), nullptr);
}

} // namespace
