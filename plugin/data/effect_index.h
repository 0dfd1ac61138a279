#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "plugin/data/effect_info.h"

// The lower_names of one effect list laid end to end, with each entry's kind and the set of
// bytes in its name beside them, so that a search reads a few compact blocks instead of every
// record and the name it points to, and passes over most names on their byte set alone.
// It points into the list it was built from: whoever replaces the list builds it again.
class EffectIndex {
public:
    // Positions in the list, each in list order.
    struct Matches {
        // Entries whose lower_name starts with the query.
        std::vector<std::uint32_t> prefix;
        // Entries whose lower_name holds it elsewhere only.
        std::vector<std::uint32_t> infix;
    };

    EffectIndex() = default;
    explicit EffectIndex(std::vector<EffectInfo> const& effects);

    std::size_t size() const { return presets.size(); }
    std::size_t preset_count() const { return presets_in_list; }
    EffectInfo const& effect(std::size_t index) const { return first[index]; }
    bool is_preset(std::size_t index) const { return presets[index] != 0; }
    // The position of effect in the list, or size() when it is none of the list's records.
    std::size_t index_of(EffectInfo const* effect) const;

    // Every entry whose lower_name holds query byte for byte; an empty query is found nowhere.
    Matches find(std::string_view query) const;

private:
    std::string_view name(std::size_t index) const;

    EffectInfo const* first = nullptr;
    // The names one after the other: name i begins at starts[i] and ends just before
    // starts[i + 1].
    std::string names;
    std::vector<std::uint32_t> starts{0};
    // Per name a bit for each byte it holds, several bytes sharing some of the bits.
    std::vector<std::uint64_t> byte_sets;
    std::vector<std::uint8_t> presets;
    std::size_t presets_in_list = 0;
};
