/*
 * Runs EffectLists on real files in a temporary folder and compares both the lists in memory and
 * the text on disk. The files are read when the effects are set; adding an entry or setting a
 * shortcut then saves. Entries point into the model's own effect list, so the tests look effects
 * up there by name, and again after each replacement. Lines whose effect is not installed are kept
 * and written back behind the others, and a file that has not been read, or cannot be, is left
 * alone.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "plugin/data/effect_lists.h"
#include "plugin/data/effect_search.h"
#include "plugin/data/search_file.h"
#include "tests/plugin/data/sample_effects.h"
#include "tests/support/temp_folder.h"

using lxsdk::filesystem::file_path;
using plugin_testing::make_effect;
using plugin_testing::named;
using plugin_testing::sample_effects;
using namespace lxsdk::filesystem::testing;

namespace {

// The order of the members matters: the paths and the model are built from the folder, and the
// callback uses the counter, so both come before the model. Destruction runs the other way round,
// so the model goes while its folder still exists.
class EffectListsTest : public ::testing::Test {
protected:
    temp_folder folder;
    file_path const search_path = folder / "effects_search.txt";
    file_path const shortcut_path = folder / "effects_shortcuts.txt";
    int hidden = 0;
    // Counts how often the model asks for its popup to be hidden.
    EffectLists lists{folder.path(), [this] { ++hidden; }};

    // The reference leads into the model's current list and must be fetched again after
    // set_effects.
    EffectInfo const& effect(std::string const& name) const { return named(lists.effects(), name); }

    // Both files with the given texts, read with the sample effects installed.
    void load(std::string const& search, std::string const& shortcuts) {
        // The files have to be in place before set_effects, which is the call that reads them.
        write_file(search_path, search);
        write_file(shortcut_path, shortcuts);
        lists.set_effects(sample_effects());
    }

    // Nine effects for nine slots. The check of slot 8, the last one, makes sure that they are
    // really full.
    void fill_all_slots() {
        load("", "");
        for (char const* name : {"Curves", "Levels", "Fast Blur", "Box Blur", "Camera Lens Blur",
                                 "CC Radial Blur", "Noise", "EXtractoR", "Blur Fade"})
            lists.create_shortcut(effect(name));
        ASSERT_TRUE(lists.shortcuts()[8].effect);
    }
};

TEST_F(EffectListsTest, ReadsBothFilesWhenTheEffectsAreSet) {
    // A leading "-" puts a line on the blacklist. "grain = noise # fast blur" gives the name grain
    // to Noise, with Fast Blur as its override.
    load("Curves\n-noise\ngrain = noise # fast blur\n", "Fas = fast blur\nLev = levels\n");
    ASSERT_EQ(lists.favourites().size(), 2u);
    EXPECT_EQ(lists.favourites()[1].name, "grain");
    EXPECT_EQ(lists.favourites()[1].override_effect, &effect("Fast Blur"));
    ASSERT_EQ(lists.blacklist().size(), 1u);
    EXPECT_EQ(lists.blacklist()[0].effect, &effect("Noise"));
    ASSERT_EQ(lists.shortcuts().size(), 9u);
    // There are nine slots whether used or not, but the labels skip the empty ones.
    EXPECT_EQ(lists.shortcut_labels(), (std::vector<std::string>{"Fas", "Lev"}));
    EXPECT_TRUE(lists.any_shortcut_set());

    // Every pointer leads into the new list once it is replaced.
    lists.set_effects(sample_effects());
    EXPECT_EQ(lists.favourites()[0].effect, &effect("Curves"));
    EXPECT_EQ(lists.shortcuts()[1].effect, &effect("Levels"));
}

TEST_F(EffectListsTest, TheSearchWalksTheListAsItIsNow) {
    load("", "");
    using Hits = std::vector<EffectInfo const*>;
    // Fetches the index and both lists anew for each query, as a search made after set_effects
    // would.
    auto const search = [&](char const* query) {
        return EffectSearch::rank(query, lists.index(), lists.favourites(), lists.blacklist());
    };
    // "u" is in "Curves" and three blurs of the first list.
    lists.set_effects(
        {make_effect(1, "Turbulent Noise", "Noise"), make_effect(-1, "Fade Out", "")});
    // Both new names contain a "u", Turbulent and Out. A stale index would still offer the old
    // Curves and blurs, or pointers into the list that is gone.
    EffectSearch const replaced = search("u");
    EXPECT_EQ(replaced.effect_hits, Hits{&lists.effects()[0]});
    EXPECT_EQ(replaced.preset_hits, Hits{&lists.effects()[1]});

    lists.set_effects({});
    EffectSearch const emptied = search("u");
    EXPECT_TRUE(emptied.effect_hits.empty());
    EXPECT_TRUE(emptied.preset_hits.empty());
}

TEST_F(EffectListsTest, AddEntryAppendsEvenATwinAndSaves) {
    // Curves is a favourite already, so the first call below adds an exact twin.
    load("Curves\n", "");
    lists.add_entry(effect("Curves"), false);
    lists.add_entry(effect("Glow Pulse"), true);
    ASSERT_EQ(lists.favourites().size(), 2u);
    // The entry's own name is in lower case, while the file gets the effect's spelling.
    EXPECT_EQ(lists.favourites()[1], (EffectEntry{"curves", &effect("Curves"), nullptr}));
    ASSERT_EQ(lists.blacklist().size(), 1u);
    EXPECT_EQ(lists.blacklist()[0], (EffectEntry{"glow pulse", &effect("Glow Pulse"), nullptr}));
    // The blacklist is written before the favourites, although its entry was added last.
    EXPECT_EQ(read_file(search_path), "-Glow Pulse\nCurves\nCurves\n");
    EXPECT_EQ(hidden, 0) << "adding an entry leaves the popup open";
}

TEST_F(EffectListsTest, CreateShortcutTakesTheFirstEmptySlotAndHides) {
    load("", "Fas = fast blur\n");
    lists.create_shortcut(effect("CC Radial Blur"));
    EXPECT_EQ(lists.shortcuts()[1], (EffectEntry{"CC ", &effect("CC Radial Blur"), nullptr}));
    // The label is "CC " with its blank, hence two blanks before the equals sign. The untouched
    // first line is rewritten too, with the effect's spelling.
    EXPECT_EQ(read_file(shortcut_path), "Fas = Fast Blur\nCC  = CC Radial Blur\n");
    EXPECT_EQ(hidden, 1);
}

TEST_F(EffectListsTest, ShortcutOperationsThatChangeNothingStillHide) {
    fill_all_slots();
    std::string const search_before = read_file(search_path);
    std::string const shortcuts_before = read_file(shortcut_path);
    auto const slots_before = lists.shortcuts();
    // Files written now would show up as changed content.
    write_file(search_path, search_before + "# marker\n");
    write_file(shortcut_path, shortcuts_before + "# marker\n");
    // Filling the slots has already hidden the popup nine times.
    hidden = 0;

    // No slot is free for a new shortcut, 9 is one past the last index, and 100 is far outside.
    // Each call must leave slots and files alone and still hide the popup, which makes 3.
    lists.create_shortcut(effect("Glow Pulse"));
    lists.replace_shortcut(effect("Glow Pulse"), 9);
    lists.replace_shortcut(effect("Glow Pulse"), 100);
    EXPECT_EQ(lists.shortcuts(), slots_before);
    EXPECT_EQ(read_file(search_path), search_before + "# marker\n");
    EXPECT_EQ(read_file(shortcut_path), shortcuts_before + "# marker\n");
    EXPECT_EQ(hidden, 3);

    load("", "Fas = fast blur\n");
    hidden = 0;
    // Only slot 0 is used now, so index 1 is in range but empty.
    lists.replace_shortcut(effect("Levels"), 1);
    EXPECT_EQ(lists.shortcuts()[1].effect, nullptr) << "an empty slot is not replaced";
    EXPECT_EQ(read_file(shortcut_path), "Fas = fast blur\n");
    EXPECT_EQ(hidden, 1);
}

TEST_F(EffectListsTest, ReplaceShortcutSetsEffectAndNewLabel) {
    load("", "Fas = fast blur\nmy = levels\n");
    // The label "my" was the user's own; it is not carried over but made anew from the new
    // effect's name, "Glo".
    lists.replace_shortcut(effect("Glow Pulse"), 1);
    EXPECT_EQ(lists.shortcuts()[1], (EffectEntry{"Glo", &effect("Glow Pulse"), nullptr}));
    EXPECT_EQ(read_file(shortcut_path), "Fas = Fast Blur\nGlo = Glow Pulse\n");
    EXPECT_EQ(hidden, 1);
}

TEST_F(EffectListsTest, OperationsIgnoreAnEffectOutsideTheList) {
    load("", "");
    // It shares its name with an effect in the list, so a match by name alone would wrongly accept
    // it.
    EffectInfo const stranger = plugin_testing::make_effect(99, "Curves", "Other");
    lists.add_entry(stranger, false);
    lists.create_shortcut(stranger);
    EXPECT_TRUE(lists.favourites().empty());
    EXPECT_FALSE(lists.any_shortcut_set());
    // The one call comes from create_shortcut, which hides even when it refuses the effect;
    // add_entry never does here.
    EXPECT_EQ(hidden, 1);
}

TEST_F(EffectListsTest, LinesOfMissingEffectsSurviveASessionWithoutThem) {
    load("Old = Gone Effect # Curves\r\nCurves\n-Missing Too\ngrain = noise # gone effect\n",
         "Gon = gone effect\nLev = levels\n");
    // Curves and grain remain. The line "grain" counts as present although its override is
    // missing, because its main effect, Noise, is installed; "Old" is the reverse case and is left
    // out.
    ASSERT_EQ(lists.favourites().size(), 2u);
    lists.add_entry(effect("Levels"), false);
    lists.create_shortcut(effect("Noise"));
    // Lines without an effect move behind the known ones but keep their exact text, down to the
    // "\r\n" of the first. The override that was not found is written back as well.
    EXPECT_EQ(read_file(search_path), "Curves\ngrain = noise # gone effect\nLevels\n"
                                      "Old = Gone Effect # Curves\r\n-Missing Too\n");
    EXPECT_EQ(read_file(shortcut_path), "Lev = Levels\nNoi = Noise\nGon = gone effect\n");

    // The next session has the effect again.
    auto effects = sample_effects();
    effects.push_back(plugin_testing::make_effect(40, "Gone Effect", "Other"));
    // Reads the files as just saved. "Old" now stands behind Levels and so becomes the last
    // favourite, and grain gets its override.
    lists.set_effects(effects);
    EXPECT_EQ(lists.favourites()[1],
              (EffectEntry{"grain", &effect("Noise"), &effect("Gone Effect")}));
    EXPECT_EQ(lists.favourites().back(),
              (EffectEntry{"old", &effect("Gone Effect"), &effect("Curves")}));
    EXPECT_EQ(lists.shortcut_labels(), (std::vector<std::string>{"Lev", "Noi", "Gon"}));
}

TEST_F(EffectListsTest, AnEmptyEffectListKeepsEveryLine) {
    std::string const search = "Curves\n-Noise\nGrain = Noise # Fast Blur\n";
    std::string const shortcuts = "Fas = Fast Blur\nCC = CC Radial Blur\n";
    write_file(search_path, search);
    write_file(shortcut_path, shortcuts);
    // With no effects installed, every line is one of a missing effect.
    lists.set_effects({});
    EXPECT_TRUE(lists.favourites().empty());
    EXPECT_TRUE(lists.blacklist().empty());
    EXPECT_FALSE(lists.any_shortcut_set());
    EXPECT_TRUE(lists.save_lists());
    // The order is kept too: "-Noise" stays second, where an entry that had found its effect would
    // have moved to the front.
    EXPECT_EQ(read_file(search_path), search);
    EXPECT_EQ(read_file(shortcut_path), shortcuts);
}

TEST_F(EffectListsTest, NothingIsWrittenBeforeTheFilesWereRead) {
    write_file(search_path, "Curves\n");
    write_file(shortcut_path, "Fas = Fast Blur\n");
    // What a constructor's or a failed first step's save amounts to.
    EXPECT_FALSE(lists.save_lists());
    EXPECT_EQ(read_file(search_path), "Curves\n");
    EXPECT_EQ(read_file(shortcut_path), "Fas = Fast Blur\n");

    std::filesystem::remove(std_path(search_path));
    std::filesystem::remove(std_path(shortcut_path));
    // With the files gone there is nothing left to protect, yet the save still refuses. An empty
    // search file made now would be taken for the user's own list later.
    EXPECT_FALSE(lists.save_lists());
    EXPECT_FALSE(exists(search_path)) << "no early empty file hides the default list";
    EXPECT_FALSE(exists(shortcut_path));
}

TEST_F(EffectListsTest, AFileThatCannotBeReadIsNotReplaced) {
    write_file(search_path, "Curves\n");
    // A folder where the shortcut file should be: it exists but reads as nothing.
    std::filesystem::create_directory(std_path(shortcut_path));
    lists.set_effects(sample_effects());
    EXPECT_FALSE(lists.any_shortcut_set());
    // Adding an entry saves, and the trouble with one file must not hold up the other.
    lists.add_entry(effect("Levels"), false);
    EXPECT_EQ(read_file(search_path), "Curves\nLevels\n") << "the readable file is still saved";
    EXPECT_TRUE(is_folder(shortcut_path));
    // One file that cannot be saved is enough for false, even though the other one was written.
    EXPECT_FALSE(lists.save_lists());
}

TEST_F(EffectListsTest, AMissingSearchFileGetsTheDefaultList) {
    // Only the search file is missing, so this part tests its default alone.
    write_file(shortcut_path, "");
    lists.set_effects(sample_effects());
    EXPECT_EQ(read_file(search_path), std::string(SearchFile::default_text));
    // Counted in bytes on disk, so line ends written in a longer form would show.
    EXPECT_EQ(file_size(search_path), 97u);
    ASSERT_EQ(lists.favourites().size(), 8u);
    EXPECT_EQ(lists.favourites()[6], (EffectEntry{"grain", &effect("Noise"), nullptr}));
    EXPECT_EQ(lists.favourites()[7], (EffectEntry{"exr", &effect("EXtractoR"), nullptr}));
    // The temporary files of a save must be gone once it is done.
    EXPECT_FALSE(exists(shortcut_path.add_extension("tmp")));
    EXPECT_FALSE(exists(search_path.add_extension("tmp")));

    // There is no default for the shortcuts, and an empty search file stays empty.
    std::filesystem::remove(std_path(shortcut_path));
    // Empty is not the same as missing: a user who cleared the list does not get the default back.
    write_file(search_path, "");
    lists.set_effects(sample_effects());
    EXPECT_FALSE(exists(shortcut_path));
    EXPECT_EQ(read_file(search_path), "");
    EXPECT_TRUE(lists.favourites().empty());
}

TEST(EffectListsFolder, AMissingDataFolderLeavesTheListsEmpty) {
    temp_folder folder;
    // The folder is never created, and there is no callback, so create_shortcut below also has to
    // cope with nothing to call.
    EffectLists lists(folder / "Lumivex", nullptr);
    lists.set_effects(sample_effects());
    EXPECT_TRUE(lists.favourites().empty());
    ASSERT_EQ(lists.shortcuts().size(), 9u);
    lists.create_shortcut(named(lists.effects(), "Curves"));
    // The shortcut works in memory for this session even though it cannot be stored.
    EXPECT_EQ(lists.shortcut_labels(), std::vector<std::string>{"Cur"});
    EXPECT_FALSE(lists.save_lists());
    EXPECT_FALSE(exists(folder / "Lumivex"));
}

TEST_F(EffectListsTest, TakeListsReplacesTheThreeLists) {
    load("Curves\n", "Fas = fast blur\n");
    // The slots are handed over as a full set of nine, with empty entries for the unused ones.
    std::vector<EffectEntry> slots(9);
    slots[0] = {"New", &effect("Noise"), nullptr};
    lists.take_lists({{"n", &effect("Noise"), &effect("Blur Fade")}},
                     {{"levels", &effect("Levels"), nullptr}}, slots);
    // The new lists are saved explicitly here. The old Curves and Fas lines must be gone, since
    // the lists are replaced and not merged.
    EXPECT_TRUE(lists.save_lists());
    // The entry "levels" is named like its effect and gets the short form, while "n" differs and
    // is written with its name and override.
    EXPECT_EQ(read_file(search_path), "-Levels\nn = Noise # Blur Fade\n");
    EXPECT_EQ(read_file(shortcut_path), "New = Noise\n");
}

} // namespace
