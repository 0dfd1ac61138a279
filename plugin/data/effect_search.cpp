#include "plugin/data/effect_search.h"

#include <cstdint>
#include <string>

namespace {

// Every effect's state by its position in the list, so that the duplicate and blacklist
// tests cost the same whatever the number of hits.
enum class mark : std::uint8_t { open, listed, hidden };

} // namespace

EffectSearch EffectSearch::rank(std::string_view query_text, EffectIndex const& effects,
                                std::vector<EffectEntry> const& favourites,
                                std::vector<EffectEntry> const& blacklist) {
    EffectSearch result;
    if (query_text.empty())
        return result;
    std::string const query = lower_case_ascii(query_text);

    std::vector<mark> marks(effects.size(), mark::open);
    for (auto const& entry : blacklist) {
        std::size_t const index = effects.index_of(entry.effect);
        if (index < effects.size())
            marks[index] = mark::hidden;
    }
    auto const take = [&](std::size_t index) {
        if (marks[index] != mark::open)
            return;
        marks[index] = mark::listed;
        (effects.is_preset(index) ? result.preset_hits : result.effect_hits)
            .push_back(&effects.effect(index));
    };

    // Room for every possible hit at once: growing the lists hit by hit cost more than the
    // scan itself for a one-letter query.
    result.effect_hits.reserve(effects.size() - effects.preset_count());
    result.preset_hits.reserve(effects.preset_count());

    // One scan of the favourites: prefix hits are taken at once and infix hits after the
    // scan, which gives the order of a prefix pass followed by an infix pass.
    std::vector<std::size_t> infix_favourites;
    for (auto const& favourite : favourites) {
        std::size_t const index = effects.index_of(favourite.effect);
        auto const at = std::string_view(favourite.name).find(query);
        if (index == effects.size() || at == std::string_view::npos)
            continue;
        if (at == 0)
            take(index);
        else
            infix_favourites.push_back(index);
    }
    for (std::size_t const index : infix_favourites)
        take(index);
    result.favourite_effects = result.effect_hits.size();
    result.favourite_presets = result.preset_hits.size();

    EffectIndex::Matches const found = effects.find(query);
    for (std::uint32_t const index : found.prefix)
        take(index);
    for (std::uint32_t const index : found.infix)
        take(index);
    return result;
}
