#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "plugin/data/effect_index.h"
#include "plugin/data/effect_info.h"

// The ranked hits of one query, shared by the popup and the Preferences effect picker.
//
// Four passes, each in list order: favourites whose key starts with the query, favourites
// whose key contains it, effects whose lower_name starts with it, effects whose lower_name
// contains it. A favourite stands for its effect, never its override. An effect is listed
// once, in the first place it is found, and never when the blacklist names it; presets and
// effects go to separate lists. Keys are compared byte for byte with the query lower-cased
// in ASCII only.
struct EffectSearch {
    // Linear in the sizes of the three lists. Entries pointing outside the indexed list are
    // passed over, so every hit points into it.
    static EffectSearch rank(std::string_view query, EffectIndex const& effects,
                             std::vector<EffectEntry> const& favourites,
                             std::vector<EffectEntry> const& blacklist);

    // Whether the hit at index of its list was found through a favourite.
    bool is_favourite_effect(std::size_t index) const { return index < favourite_effects; }
    bool is_favourite_preset(std::size_t index) const { return index < favourite_presets; }

    std::vector<EffectInfo const*> effect_hits;
    std::vector<EffectInfo const*> preset_hits;
    // The leading hits of each list that the two favourite passes found.
    std::size_t favourite_effects = 0;
    std::size_t favourite_presets = 0;
};
