#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "plugin/data/effect_info.h"

// The text of "effects_search.txt": favourites with their aliases and overrides, and the
// blacklist. Meant to be edited by hand too, so reading forgives case and blanks.
struct SearchFile {
    // Written when the file is missing at the moment it is read.
    static constexpr std::string_view default_text = "Curves\nLevels\n\nFast Blur\nBox Blur\n"
                                                     "Camera Lens Blur\nCC Radial Blur\n\n"
                                                     "Grain = Noise\n\nEXR = EXtractoR";

    // Reads lines of these forms, each matched without regard to case:
    //   effect [# override]          a favourite keyed by the effect's lower_name
    //   -effect                      a blacklist entry ("#" parts are ignored)
    //   alias = effect [# override]  a favourite keyed by the alias
    // Names are matched to the first effect of effects with that lower_name. Nothing the
    // user wrote is lost because an effect was missing once: a line that names an effect
    // not in effects, or that the reader does not take at all (an empty name, a comment), is
    // kept as read; lines of nothing but blanks are dropped. A favourite whose override is
    // not found has none, and remembers its line.
    static SearchFile parse(std::string_view text, std::vector<EffectInfo> const& effects);

    // Blacklist, favourites and kept lines, one line each, every line ended by 0x0A. A
    // favourite that is still as it was read from a remembered line is written as that line.
    std::string compose() const;

    // A favourite read from a line whose override is not installed, and that line.
    struct FavouriteLine {
        EffectEntry favourite;
        std::string line;
    };

    std::vector<EffectEntry> favourites;
    std::vector<EffectEntry> blacklist;
    std::vector<std::string> kept_lines;
    std::vector<FavouriteLine> favourite_lines;
};
