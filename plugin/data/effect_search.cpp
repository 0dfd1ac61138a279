#include "plugin/data/effect_search.h"

#include <cstdint>
#include <functional>
#include <string>

namespace {

enum class mark : std::uint8_t { open, listed, hidden };

// Every effect's state by its position in the list, so that the duplicate and blacklist
// tests cost the same whatever the number of hits.
class Marks {
public:
    explicit Marks(std::vector<EffectInfo> const& list)
        : effects(list), marks(list.size(), mark::open) {}

    // The position of effect in the list, or the list's size when it is not in it.
    std::size_t index_of(EffectInfo const* effect) const {
        std::less<EffectInfo const*> const before;
        if (!effect || effects.empty() || before(effect, effects.data()) ||
            !before(effect, effects.data() + effects.size()))
            return effects.size();
        return static_cast<std::size_t>(effect - effects.data());
    }

    mark& operator[](std::size_t index) { return marks[index]; }

private:
    std::vector<EffectInfo> const& effects;
    std::vector<mark> marks;
};

} // namespace

EffectSearch EffectSearch::rank(std::string_view query_text, std::vector<EffectInfo> const& effects,
                                std::vector<EffectEntry> const& favourites,
                                std::vector<EffectEntry> const& blacklist) {
    EffectSearch result;
    if (query_text.empty())
        return result;
    std::string const query = lower_case_ascii(query_text);

    Marks marks(effects);
    for (auto const& entry : blacklist) {
        std::size_t const index = marks.index_of(entry.effect);
        if (index < effects.size())
            marks[index] = mark::hidden;
    }
    auto const take = [&](std::size_t index) {
        if (marks[index] != mark::open)
            return;
        marks[index] = mark::listed;
        EffectInfo const& effect = effects[index];
        (effect.is_preset ? result.preset_hits : result.effect_hits).push_back(&effect);
    };

    // One scan per list: prefix hits are taken at once and infix hits after the scan,
    // which gives the order of a prefix pass followed by an infix pass.
    std::vector<std::size_t> infix_hits;
    auto const consider = [&](std::string_view key, std::size_t index) {
        if (index >= effects.size() || marks[index] != mark::open)
            return;
        auto const at = key.find(query);
        if (at == 0)
            take(index);
        else if (at != std::string_view::npos)
            infix_hits.push_back(index);
    };
    auto const take_infix_hits = [&] {
        for (std::size_t const index : infix_hits)
            take(index);
        infix_hits.clear();
    };

    for (auto const& favourite : favourites)
        consider(favourite.name, marks.index_of(favourite.effect));
    take_infix_hits();
    result.favourite_effects = result.effect_hits.size();
    result.favourite_presets = result.preset_hits.size();

    for (std::size_t index = 0; index < effects.size(); ++index)
        consider(effects[index].lower_name, index);
    take_infix_hits();
    return result;
}
