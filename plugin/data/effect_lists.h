#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "lxsdk/base/non_copyable.h"
#include "lxsdk/filesystem/file_path.h"
#include "plugin/data/effect_index.h"
#include "plugin/data/effect_info.h"
#include "plugin/data/search_file.h"

// The popup's effect list and the user's three lists that point into it, with the list
// operations of the result rows and the two data files they are kept in.
//
// A file is written only after it was read in this run: until then the lists are empty or
// stale, and writing them would replace the user's favourites or shortcuts with nothing.
class EffectLists : lxsdk::non_copyable_non_moveable {
public:
    static constexpr std::size_t shortcut_count = 9;
    static constexpr char const* search_file_name = "effects_search.txt";
    static constexpr char const* shortcut_file_name = "effects_shortcuts.txt";

    // Both files live in data_folder; hide_popup runs after every shortcut operation.
    EffectLists(lxsdk::filesystem::file_path data_folder, std::function<void()> hide_popup);

    // Replaces the effect list, indexes it for the search and reads both files again, since
    // every entry points into the list.
    void set_effects(std::vector<EffectInfo> list);

    // Empties favourites and blacklist, writes the default text when the file is missing,
    // then reads the file into the two lists.
    void load_search_file();
    // Nine empty slots, then as many filled from the file as it names installed effects.
    void load_shortcut_file();
    // Both files from the current lists, search file first. true when both were replaced;
    // a file not read in this run is left as it is, which also answers false.
    bool save_lists();

    // Appends {effect's lower_name, effect} to the blacklist or the favourites, also when
    // the effect is there already, and saves. The caller runs the search again.
    void add_entry(EffectInfo const& effect, bool to_blacklist);
    // Puts the effect on the first empty slot, if any, and saves; hides the popup.
    void create_shortcut(EffectInfo const& effect);
    // Replaces a set slot's effect and label and saves; an index above 8 or an empty slot
    // changes nothing. Hides the popup.
    void replace_shortcut(EffectInfo const& effect, unsigned index);

    // The lists edited by the Preferences window, taken over after "OK"; their entries
    // point into effects(). The caller saves them.
    void take_lists(std::vector<EffectEntry> new_favourites, std::vector<EffectEntry> new_blacklist,
                    std::vector<EffectEntry> new_shortcuts);

    // Labels of the slots from the first up to the first empty one.
    std::vector<std::string> shortcut_labels() const;
    bool any_shortcut_set() const { return !shortcut_slots.empty() && shortcut_slots[0].effect; }

    std::vector<EffectInfo> const& effects() const { return effect_list; }
    // What the search walks: always built from effects() as it is now.
    EffectIndex const& index() const { return effect_index; }
    std::vector<EffectEntry> const& favourites() const { return favourite_list; }
    std::vector<EffectEntry> const& blacklist() const { return blacklist_entries; }
    std::vector<EffectEntry> const& shortcuts() const { return shortcut_slots; }

    lxsdk::filesystem::file_path search_path() const;
    lxsdk::filesystem::file_path shortcut_path() const;

private:
    bool in_list(EffectInfo const& effect) const;

    lxsdk::filesystem::file_path folder;
    std::function<void()> hide;

    std::vector<EffectInfo> effect_list;
    EffectIndex effect_index;
    std::vector<EffectEntry> favourite_list;
    std::vector<EffectEntry> blacklist_entries;
    std::vector<EffectEntry> shortcut_slots;

    // Lines naming effects that are not installed now, written back after the entries, and
    // the lines of favourites whose override is not installed now.
    std::vector<std::string> kept_search_lines;
    std::vector<SearchFile::FavouriteLine> search_favourite_lines;
    std::vector<std::string> kept_shortcut_lines;
    bool search_read = false;
    bool shortcuts_read = false;
};
