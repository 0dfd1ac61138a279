/*
 * Parses the text of a search file against a list of effects and composes it back, comparing both
 * directions with expected results. Parsing sorts each line into favourites, blacklist or kept
 * lines, and two helpers flatten the entries to short strings, so that a table row can state the
 * whole outcome. Entries point into the effects vector handed to parse, so a test that looks at
 * them keeps that vector alive and does not change it afterwards. The compose tests start from a
 * hand-built SearchFile or a parsed one and compare the bytes written.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plugin/data/search_file.h"
#include "tests/plugin/data/sample_effects.h"

using plugin_testing::named;
using plugin_testing::sample_effects;

namespace {

using Lines = std::vector<std::string>;

// A favourite as "key|Effect" or "key|Effect|Override".
Lines describe_favourites(SearchFile const& file) {
    Lines lines;
    for (auto const& entry : file.favourites) {
        std::string line = entry.name + "|" + entry.effect->name;
        // The third part appears only for a set override, so an expected "levels|Levels" also
        // states that the override is null.
        if (entry.override_effect)
            line += "|" + entry.override_effect->name;
        lines.push_back(line);
    }
    return lines;
}

// Blacklist entries carry no alias and no override. Both are checked here, so the expected lists
// need only the display names, and every test that uses this helper checks them too.
Lines describe_blacklist(SearchFile const& file) {
    Lines lines;
    for (auto const& entry : file.blacklist) {
        EXPECT_EQ(entry.name, entry.effect->lower_name);
        EXPECT_EQ(entry.override_effect, nullptr);
        lines.push_back(entry.effect->name);
    }
    return lines;
}

// Each row names the content of all three lists, so a line that lands in the wrong list fails
// twice. In "a = b = c" the part after the first = is "b = c", which names no effect, so the line
// is kept. In "a#b = levels # curves # x" the # before the = belongs to the alias; the override is
// then "curves # x", which is not installed and is dropped, leaving "a#b|Levels".
TEST(SearchFileParse, ReadsEachLineForm) {
    struct {
        char const* why;
        std::string text;
        Lines favourites;
        Lines blacklist;
        Lines kept;
    } const cases[] = {
        {"a bare name", "Curves", {"curves|Curves"}, {}, {}},
        {"any case, blanks and a carriage return", "  cURVES \t\r\n", {"curves|Curves"}, {}, {}},
        {"a name with an override",
         "fast blur # blur fade",
         {"fast blur|Fast Blur|Blur Fade"},
         {},
         {}},
        {"an alias with an override",
         "grain = noise # fast blur",
         {"grain|Noise|Fast Blur"},
         {},
         {}},
        {"an alias keeps its blanks inside", " My  Grain=Noise", {"my  grain|Noise"}, {}, {}},
        {"an empty alias", "= curves", {"|Curves"}, {}, {}},
        {"only the first = splits", "a = b = c", {}, {}, {"a = b = c"}},
        {"an alias may start with -", "-x = levels", {"-x|Levels"}, {}, {}},
        {"the first # after = splits", "a#b = levels # curves # x", {"a#b|Levels"}, {}, {}},
        {"a blacklist line", "-curves", {}, {"Curves"}, {}},
        {"a blacklist line ignores its override", "  -Fast Blur # Levels", {}, {"Fast Blur"}, {}},
        {"a blank after - names no installed effect", "- curves", {}, {}, {"- curves"}},
        {"an override that is not installed is dropped",
         "levels # nothing",
         {"levels|Levels"},
         {},
         {}},
        {"an effect that is not installed is kept as read",
         "Grain = Nothing # Curves\r",
         {},
         {},
         {"Grain = Nothing # Curves\r"}},
        {"blank lines are dropped, lines with an empty name kept as read",
         "\n \t\r\n#lonely\n# curves\n=\nx =\n=# levels\n-\n - # x",
         {},
         {},
         {"#lonely", "# curves", "=", "x =", "=# levels", "-", " - # x"}},
        {"two lines of one effect give two favourites",
         "curves\nCurves",
         {"curves|Curves", "curves|Curves"},
         {},
         {}},
        {"entries and kept lines in file order",
         "Levels\n-Noise\nGone\nc = curves\n-gone too\n",
         {"levels|Levels", "c|Curves"},
         {"Noise"},
         {"Gone", "-gone too"}},
        {"only ASCII letters are folded", "\xC3\x89TUDE", {}, {}, {"\xC3\x89TUDE"}},
    };
    // Declared outside the loop because the entries of every parsed file point into it.
    auto const effects = sample_effects();
    for (auto const& c : cases) {
        SearchFile const file = SearchFile::parse(c.text, effects);
        EXPECT_EQ(describe_favourites(file), c.favourites) << c.why;
        EXPECT_EQ(describe_blacklist(file), c.blacklist) << c.why;
        EXPECT_EQ(file.kept_lines, c.kept) << c.why;
    }
}

// The added "LEVELS" has the same lower-case name as "Levels" at index 1 but stands at the end of
// the list. Both the favourite and the blacklist line must point to index 1, which comparing
// addresses shows and comparing names would not.
TEST(SearchFileParse, MatchesTheFirstEffectOfAName) {
    auto effects = sample_effects();
    // Added before parsing: growing the vector afterwards could move its elements and leave the
    // entries' pointers dangling.
    effects.push_back(plugin_testing::make_effect(30, "LEVELS", "Other"));
    SearchFile const file = SearchFile::parse("levels\n-LEVELS", effects);
    ASSERT_EQ(file.favourites.size(), 1u);
    EXPECT_EQ(file.favourites[0].effect, &effects[1]);
    ASSERT_EQ(file.blacklist.size(), 1u);
    EXPECT_EQ(file.blacklist[0].effect, &effects[1]);
}

// With no effects at all no name can be matched, so the lines must survive as kept lines, in their
// original spelling and order, instead of being lost.
TEST(SearchFileParse, WithoutInstalledEffectsKeepsEveryNamingLine) {
    std::string const text(SearchFile::default_text);
    SearchFile const file = SearchFile::parse(text, {});
    EXPECT_TRUE(file.favourites.empty());
    EXPECT_EQ(file.kept_lines,
              (Lines{"Curves", "Levels", "Fast Blur", "Box Blur", "Camera Lens Blur",
                     "CC Radial Blur", "Grain = Noise", "EXR = EXtractoR"}));
}

// A favourite whose name is its effect's lower-case name is written as the display name alone, any
// other as "alias = Effect". So "fast blur" becomes "Fast Blur" and "grain" becomes "grain = Noise
// # Fast Blur". The empty alias gives " = Curves", with the blank before the = still written. Kept
// lines get only a line feed added, so "-Old One\r" ends in "\r\n".
TEST(SearchFileCompose, WritesBlacklistFavouritesThenKeptLines) {
    auto const effects = sample_effects();
    SearchFile const file{{{"fast blur", &named(effects, "Fast Blur"), nullptr},
                           {"grain", &named(effects, "Noise"), &named(effects, "Fast Blur")},
                           {"", &named(effects, "Curves"), nullptr},
                           {"levels", &named(effects, "Levels"), &named(effects, "Blur Fade")}},
                          {{"noise", &named(effects, "Noise"), nullptr},
                           {"levels", &named(effects, "Levels"), nullptr}},
                          {"Gone = Missing", "-Old One\r"},
                          {}};
    EXPECT_EQ(file.compose(), "-Noise\n-Levels\nFast Blur\ngrain = Noise # Fast Blur\n = Curves\n"
                              "Levels # Blur Fade\nGone = Missing\n-Old One\r\n");
    // A file without entries composes to no bytes at all, not to a lone line feed.
    EXPECT_EQ(SearchFile{}.compose(), "");
}

// The input mixes the kinds of lines, while compose groups them with the blacklist first, so the
// text may differ from the input. The order within each list must survive, and from then on the
// text is stable: composing the second file gives the same bytes.
TEST(SearchFileCompose, ReadsBackWhatItWrote) {
    auto const effects = sample_effects();
    SearchFile const first = SearchFile::parse(
        "Curves\n-box blur\ngrain = noise # fast blur\n= levels\nmissing # curves\n-GONE\n"
        "exr = extractor\n",
        effects);
    std::string const text = first.compose();
    // Parsed against the same vector as the first file, so that equal entries also point to the
    // same effects.
    SearchFile const second = SearchFile::parse(text, effects);
    EXPECT_EQ(second.favourites, first.favourites);
    EXPECT_EQ(second.blacklist, first.blacklist);
    EXPECT_EQ(second.kept_lines, first.kept_lines);
    EXPECT_EQ(second.compose(), text);
}

TEST(SearchFileCompose, WritesAFavouriteWhoseOverrideIsMissingBackAsItsLine) {
    auto effects = sample_effects();
    // Removed before parsing, since erasing shifts the later effects and would make existing
    // pointers name the wrong ones.
    std::erase_if(effects, [](EffectInfo const& e) { return e.name == "Fast Blur"; });
    SearchFile file = SearchFile::parse(
        "grain = noise # fast blur\nlevels # Nothing \r\nCurves\ngrain = noise # fast blur",
        effects);
    EXPECT_EQ(describe_favourites(file),
              (Lines{"grain|Noise", "levels|Levels", "curves|Curves", "grain|Noise"}))
        << "the favourite is there for this session, without its override";
    // The first line keeps its lower-case "noise" and the second its trailing blank and carriage
    // return: they come from the text read, not from the effects' display names.
    EXPECT_EQ(file.compose(), "grain = noise # fast blur\nlevels # Nothing \r\nCurves\n"
                              "grain = noise # fast blur\n");

    // A favourite changed since it was read is written as it is now; an unchanged twin still
    // gives its line back.
    file.favourites[0].override_effect = &named(effects, "Curves");
    // Changing the name alone is enough to give up the line read: the result is "lev = Levels",
    // without the "# Nothing" that matched no effect.
    file.favourites[1].name = "lev";
    EXPECT_EQ(file.compose(), "grain = Noise # Curves\nlev = Levels\nCurves\n"
                              "grain = noise # fast blur\n");
    // Index 3 is the unchanged twin of the first favourite. Its line must not come back through
    // index 0, which was read from identical text but has been changed.
    file.favourites.erase(file.favourites.begin() + 3);
    EXPECT_EQ(file.compose(), "grain = Noise # Curves\nlev = Levels\nCurves\n")
        << "a removed favourite takes its line with it";
}

TEST(SearchFileDefaultText, IsTheNinetySevenBytesOfTheDefaultList) {
    EXPECT_EQ(SearchFile::default_text.size(), 97u);
    EXPECT_EQ(SearchFile::default_text.back(), 'R') << "no line feed after the last line";
    auto const effects = sample_effects();
    // The last expected entry, "exr|EXtractoR", also shows that a final line without a line feed
    // is parsed like the others.
    SearchFile const file = SearchFile::parse(SearchFile::default_text, effects);
    EXPECT_EQ(describe_favourites(file),
              (Lines{"curves|Curves", "levels|Levels", "fast blur|Fast Blur", "box blur|Box Blur",
                     "camera lens blur|Camera Lens Blur", "cc radial blur|CC Radial Blur",
                     "grain|Noise", "exr|EXtractoR"}));
}

} // namespace
