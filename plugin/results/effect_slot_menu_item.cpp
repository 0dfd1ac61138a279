/*
 * Builds a row's context menu as a flat list in display order, where only the parent id of an item
 * says that it sits in a submenu.
 */
#include "plugin/results/effect_slot_menu_item.h"

#include <algorithm>

std::string menu_caption(std::string_view text) {
    std::string caption;
    caption.reserve(text.size());
    for (char const c : text) {
        caption += c;
        if (c == '&')
            caption += '&';
    }
    return caption;
}

std::vector<EffectSlotMenuItem> effect_slot_menu(std::string_view name, bool favourite,
                                                 std::vector<std::string> const& labels) {
    using item = EffectSlotMenuItem;
    std::vector<item> menu;
    // The effect name and the shortcut labels go through menu_caption, as either may hold an '&';
    // the fixed captions have none.
    menu.push_back({item::title, item::root, menu_caption(name), false, false});
    menu.push_back({item::separator_line, item::root, {}, true, true});
    if (!favourite)
        menu.push_back({item::add_favourite, item::root, "Add to Favorites"});
    // Labels past the ninth are left out, and with nine or more "Create Shortcut" goes too.
    std::size_t const n = std::min<std::size_t>(labels.size(), item::slot_count);
    if (n < item::slot_count)
        menu.push_back({item::create_shortcut, item::root, "Create Shortcut"});
    if (n > 0) {
        menu.push_back({item::replace_shortcut, item::root, "Replace Shortcut"});
        // Ids count from 0 and captions from 1: label 0 gets id 61 and "1. ", label 8 gets id 69
        // and "9. ".
        for (std::size_t i = 0; i < n; ++i)
            menu.push_back({item::first_slot + static_cast<unsigned>(i),
                            static_cast<int>(item::replace_shortcut),
                            std::to_string(i + 1) + ". " + menu_caption(labels[i])});
    }
    menu.push_back({item::add_blacklist, item::root, "Blacklist"});
    return menu;
}
