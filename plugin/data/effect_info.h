#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One installed effect or animation preset as the popup lists it.
struct EffectInfo {
    // The host's installed-effect key; for a preset file the complement of its index in the
    // preset path list, so that every preset file's key is negative.
    std::int32_t key = 0;
    std::string name;
    // name with A to Z turned into a to z: what searches and the data files match against.
    std::string lower_name;
    std::string category;
    // Everything that tells presets from effects asks this, never the sign of key: an
    // installed effect without a host category counts as a preset too.
    bool is_preset = false;

    friend bool operator==(EffectInfo const&, EffectInfo const&) = default;
};

// A favourite, a blacklist entry or a shortcut slot. The pointers lead into the popup's
// effect list and are rebuilt whenever that list is replaced.
struct EffectEntry {
    // Favourite: its search key (an alias, or the effect's lower_name); blacklist entry: the
    // effect's lower_name; shortcut slot: its label (empty for an empty slot).
    std::string name;
    // Null marks an empty shortcut slot.
    EffectInfo const* effect = nullptr;
    // Favourites only: what is applied instead of effect.
    EffectInfo const* override_effect = nullptr;

    friend bool operator==(EffectEntry const&, EffectEntry const&) = default;
};

// Only the ASCII letters change; every other byte, UTF-8 included, stays as it is.
std::string lower_case_ascii(std::string_view text);

// The label a new shortcut gets: the name's first three characters, the first upper-cased
// when it is an ASCII letter. Characters are UTF-8 sequences, so the label never ends in a
// cut one; a byte that starts no whole sequence counts as one character.
std::string shortcut_label(std::string_view name);

// The first entry whose lower_name equals lower_name byte for byte, or null.
EffectInfo const* find_effect(std::vector<EffectInfo> const& effects, std::string_view lower_name);
