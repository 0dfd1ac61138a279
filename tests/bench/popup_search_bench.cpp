// The popup's whole search (ranking, one row per hit, the layout of the list and the window)
// over a large installation (3,050 effects, 10,000 presets, 300 favourites) against the
// ranking alone, for a query that lists most of the installation ("e"), a few hundred ("bl")
// and a handful ("gaussian"). The difference is what making the rows costs.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "plugin/data/effect_search.h"
#include "plugin/popup/quorvel_window.h"
#include "tests/bench/allocation_counter.h"
#include "tests/bench/bench_popup.h"
#include "tests/bench/effect_installation.h"

namespace {

constexpr int effect_count = 3'050;
constexpr int preset_count = 10'000;
constexpr int favourite_count = 300;
char const* const queries[] = {"e", "bl", "gaussian"};

bench_popup& popup() {
    static bench_popup made = [] {
        std::vector<EffectInfo> effects =
            bench_installation::make_effects(effect_count, preset_count);
        // Only written into the search file, before the list moves into the popup.
        std::vector<EffectEntry> const favourites =
            bench_installation::make_favourites(effects, favourite_count, 43);
        return bench_popup("quorvel-popup-bench", std::move(effects), favourites);
    }();
    return made;
}

void BM_popup_search(benchmark::State& state) {
    QuorvelWindow& p = *popup().popup;
    std::string const query = queries[state.range(0)];
    std::uint64_t const allocations_before = allocation_counter::total();
    for (auto _ : state) {
        // As typed into the empty box the popup opens with: the list grows from nothing.
        // Setting the text reports the change, which runs the search.
        p.search_box.inside.set_text("");
        p.search_box.inside.set_text(query);
        benchmark::DoNotOptimize(p.rows.data());
    }
    auto const rows = static_cast<double>(p.rows.size());
    double const allocations =
        static_cast<double>(allocation_counter::total() - allocations_before) /
        static_cast<double>(state.iterations());
    state.counters["rows"] = rows;
    state.counters["allocations"] = allocations;
    // The whole search's allocations shared out over its rows: what a row costs, once the
    // rows outnumber the rest.
    state.counters["allocations/row"] = rows > 0 ? allocations / rows : 0;
}
BENCHMARK(BM_popup_search)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

void BM_popup_search_baseline(benchmark::State& state) {
    QuorvelWindow& p = *popup().popup;
    std::string const query = queries[state.range(0)];
    for (auto _ : state) {
        EffectSearch const found =
            EffectSearch::rank(query, p.lists.index(), p.favourites(), p.blacklist());
        benchmark::DoNotOptimize(found.effect_hits.data());
        benchmark::DoNotOptimize(found.preset_hits.data());
    }
}
BENCHMARK(BM_popup_search_baseline)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

} // namespace
