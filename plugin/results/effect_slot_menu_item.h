#pragma once

#include <string>
#include <string_view>
#include <vector>

// One line of a result row's context menu, as the row hands it to the toolkit's popup menu.
struct EffectSlotMenuItem {
    // Every id a row's menu can answer.
    static constexpr unsigned title = 1;
    static constexpr unsigned separator_line = 2;
    static constexpr unsigned add_favourite = 3;
    static constexpr unsigned add_blacklist = 4;
    static constexpr unsigned create_shortcut = 5;
    static constexpr unsigned replace_shortcut = 6;
    // Item first_slot + i replaces shortcut slot i.
    static constexpr unsigned first_slot = 61;
    static constexpr unsigned slot_count = 9;
    static constexpr int root = -1;

    unsigned id = 0;
    int parent = root;
    std::string text;
    bool enabled = true;
    bool separator = false;

    friend bool operator==(EffectSlotMenuItem const&, EffectSlotMenuItem const&) = default;
};

// The menu of a row for the effect called `name`, in the order it shows: the name as a
// disabled title, a separator, "Add to Favorites" unless the row came from a favourite,
// "Create Shortcut" while a slot is free, "Replace Shortcut" with one item per set slot
// (`labels` holds the labels of the leading set slots), and "Blacklist".
std::vector<EffectSlotMenuItem> effect_slot_menu(std::string_view name, bool favourite,
                                                 std::vector<std::string> const& labels);

// Menus take a lone '&' as the mark of the next letter's shortcut and hide it; doubling it
// shows names such as "Blur & Sharpen" as they are written.
std::string menu_caption(std::string_view text);
