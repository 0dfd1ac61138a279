/*
 * Keeps the effect list together with the favourites, blacklist and shortcuts that point into it.
 * set_effects is the entry point: it replaces the list, rebuilds the index and reloads both files,
 * in that order, as each step uses the one before. Edits change a list in memory and then save
 * both files, except take_lists, which leaves saving to its caller. The two read flags decide
 * which files a save may write.
 */
#include "plugin/data/effect_lists.h"

#include <functional>
#include <utility>

#include "plugin/data/search_file.h"
#include "plugin/data/shortcut_file.h"
#include "plugin/data/text_file.h"

EffectLists::EffectLists(lxsdk::filesystem::file_path data_folder, std::function<void()> hide_popup)
    : folder(std::move(data_folder)), hide(std::move(hide_popup)) {}

lxsdk::filesystem::file_path EffectLists::search_path() const {
    return folder.append(search_file_name);
}

lxsdk::filesystem::file_path EffectLists::shortcut_path() const {
    return folder.append(shortcut_file_name);
}

void EffectLists::set_effects(std::vector<EffectInfo> list) {
    effect_list = std::move(list);
    // Must follow the move, because the index keeps a pointer to the list's first record.
    effect_index = EffectIndex(effect_list);
    load_search_file();
    load_shortcut_file();
}

void EffectLists::load_search_file() {
    favourite_list.clear();
    blacklist_entries.clear();
    kept_search_lines.clear();
    search_favourite_lines.clear();
    auto const path = search_path();
    TextFile file = TextFile::read(path);
    // The default text is read back from disk, so a first run takes the same path as later ones.
    if (file.status == TextFile::Status::missing &&
        TextFile::replace(path, SearchFile::default_text))
        file = TextFile::read(path);
    // A missing file that could not be made holds nothing that a later write could lose.
    search_read = file.status != TextFile::Status::unreadable;
    SearchFile parsed = SearchFile::parse(file.text, effect_list);
    favourite_list = std::move(parsed.favourites);
    blacklist_entries = std::move(parsed.blacklist);
    kept_search_lines = std::move(parsed.kept_lines);
    search_favourite_lines = std::move(parsed.favourite_lines);
}

void EffectLists::load_shortcut_file() {
    TextFile const file = TextFile::read(shortcut_path());
    // A missing file counts as read, so the next save may create it; only an unreadable one blocks
    // writing.
    shortcuts_read = file.status != TextFile::Status::unreadable;
    ShortcutFile parsed = ShortcutFile::parse(file.text, effect_list);
    shortcut_slots = std::move(parsed.slots);
    kept_shortcut_lines = std::move(parsed.kept_lines);
}

bool EffectLists::save_lists() {
    bool search_saved = false;
    if (search_read) {
        SearchFile const file{favourite_list, blacklist_entries, kept_search_lines,
                              search_favourite_lines};
        search_saved = TextFile::replace(search_path(), file.compose());
    }
    // Runs even if the search file was not saved, so a failure on one file does not hold back the
    // other.
    bool shortcuts_saved = false;
    if (shortcuts_read) {
        ShortcutFile const file{shortcut_slots, kept_shortcut_lines};
        shortcuts_saved = TextFile::replace(shortcut_path(), file.compose());
    }
    return search_saved && shortcuts_saved;
}

bool EffectLists::in_list(EffectInfo const& effect) const {
    // Compares by address through index_of, which answers size() for a foreign record; an equal
    // copy of a listed effect is therefore not in the list.
    return effect_index.index_of(&effect) < effect_index.size();
}

void EffectLists::add_entry(EffectInfo const& effect, bool to_blacklist) {
    // An entry must point into the list, or it would dangle once the list is replaced.
    if (!in_list(effect))
        return;
    auto& list = to_blacklist ? blacklist_entries : favourite_list;
    list.push_back({effect.lower_name, &effect, nullptr});
    save_lists();
}

void EffectLists::create_shortcut(EffectInfo const& effect) {
    if (in_list(effect)) {
        // Only the first empty slot is filled. With all nine set the loop ends without a change
        // and nothing is saved.
        for (auto& slot : shortcut_slots) {
            if (slot.effect)
                continue;
            slot = {shortcut_label(effect.name), &effect, nullptr};
            save_lists();
            break;
        }
    }
    // Outside the branch above, so the popup hides even when no slot was filled. The test is
    // needed because calling an empty std::function throws.
    if (hide)
        hide();
}

void EffectLists::replace_shortcut(EffectInfo const& effect, unsigned index) {
    // A slot must already be set, so this cannot fill one behind an empty slot, where
    // shortcut_labels would not reach it.
    if (in_list(effect) && index < shortcut_slots.size() && shortcut_slots[index].effect) {
        shortcut_slots[index] = {shortcut_label(effect.name), &effect, nullptr};
        save_lists();
    }
    if (hide)
        hide();
}

void EffectLists::take_lists(std::vector<EffectEntry> new_favourites,
                             std::vector<EffectEntry> new_blacklist,
                             std::vector<EffectEntry> new_shortcuts) {
    // Only the entries change; the kept lines and read flags stay from the last load, so the next
    // save still writes those lines back.
    favourite_list = std::move(new_favourites);
    blacklist_entries = std::move(new_blacklist);
    shortcut_slots = std::move(new_shortcuts);
}

std::vector<std::string> EffectLists::shortcut_labels() const {
    std::vector<std::string> labels;
    for (auto const& slot : shortcut_slots) {
        // With slots 1, 2 and 4 set and 3 empty, only the first two labels are returned, so a
        // label's position always equals its slot's index.
        if (!slot.effect)
            break;
        labels.push_back(slot.name);
    }
    return labels;
}
