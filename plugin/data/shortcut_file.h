#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "plugin/data/effect_info.h"

// The text of "effects_shortcuts.txt": lines "label = effect", one per set shortcut slot.
struct ShortcutFile {
    static constexpr std::size_t slot_count = 9;

    // Fills slots from the first, in line order, until all nine are set; lines without "="
    // are ignored. A line whose effect is not in effects takes no slot and is kept as read,
    // and so is one naming an installed effect once all nine slots are set.
    static ShortcutFile parse(std::string_view text, std::vector<EffectInfo> const& effects);

    // The set slots, then the kept lines, every line ended by 0x0A.
    std::string compose() const;

    // Always slot_count entries after parse.
    std::vector<EffectEntry> slots;
    std::vector<std::string> kept_lines;
};
