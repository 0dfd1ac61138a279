/*
 * Saves effect lists over two awkward file states: a list file too large to read, and a symbolic
 * link already sitting at the temporary name of a save. Both tests first read the folder through
 * set_effects and then edit the lists, so the save has new content to write.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "plugin/data/effect_lists.h"
#include "tests/plugin/data/sample_effects.h"
#include "tests/support/temp_folder.h"

using lxsdk::filesystem::file_path;
using namespace lxsdk::filesystem::testing;

namespace {

// A file too large to map exists but cannot be read; unlike a folder in its place, it could
// be replaced, so only the model's own bookkeeping keeps it. Sparse, so it costs no space.
TEST(EffectListsUnreadable, AFileTooLargeToReadIsNeverReplaced) {
    temp_folder folder;
    std::uintmax_t const size = (std::uintmax_t{1} << 32) + 1;
    for (std::string const name : {"effects_search.txt", "effects_shortcuts.txt"}) {
        file_path const path = folder / name;
        write_file(path, "Curves\n");
        std::filesystem::resize_file(std_path(path), size);
        EffectLists lists(folder.path(), nullptr);
        lists.set_effects(plugin_testing::sample_effects());
        // Both lists are changed, so there is new content for whichever of the two files is the
        // oversized one.
        lists.add_entry(plugin_testing::named(lists.effects(), "Levels"), false);
        lists.create_shortcut(plugin_testing::named(lists.effects(), "Levels"));
        EXPECT_FALSE(lists.save_lists()) << name;
        EXPECT_EQ(file_size(path), size) << name;
        // Without this the second round would still find the search file oversized, and its failed
        // save would prove nothing about the shortcuts.
        std::filesystem::remove(std_path(path));
    }
}

TEST(EffectListsPlanted, SavingNeverWritesThroughALinkAtATemporaryName) {
    temp_folder folder;
    temp_folder elsewhere;
    write_file(elsewhere / "victim", "theirs");
    // Opening the temporary name for writing would follow the link and overwrite the victim file.
    for (std::string const name : {"effects_search.txt", "effects_shortcuts.txt"})
        std::filesystem::create_symlink(std_path(elsewhere / "victim"),
                                        std_path(folder / (name + ".tmp")));
    EffectLists lists(folder.path(), nullptr);
    lists.set_effects(plugin_testing::sample_effects());
    lists.create_shortcut(plugin_testing::named(lists.effects(), "Levels"));
    // The link must not make the save fail either: the shortcut file still gets its line.
    EXPECT_TRUE(lists.save_lists());
    EXPECT_EQ(read_file(elsewhere / "victim"), "theirs");
    EXPECT_EQ(read_file(folder / "effects_shortcuts.txt"), "Lev = Levels\n");
}

} // namespace
