// Ranking a short query over a large installation (3,000 effects, 10,000 presets, 50
// favourites) against one memmem pass over the same lower-case names: what any search of
// those names has to pay at least.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "plugin/data/effect_index.h"
#include "plugin/data/effect_info.h"
#include "plugin/data/effect_search.h"
#include "tests/bench/effect_installation.h"

namespace {

constexpr int effect_count = 3'000;
constexpr int preset_count = 10'000;
constexpr int favourite_count = 50;

struct Installation {
    std::vector<EffectInfo> effects;
    // Built once, as the popup builds it when its list is set.
    EffectIndex index;
    std::vector<EffectEntry> favourites;
    std::vector<EffectEntry> blacklist;
    // Per query length, queries taken from the words, used in turn.
    std::vector<std::vector<std::string>> queries;
};

Installation const& installation() {
    static Installation const made = [] {
        Installation result;
        result.effects = bench_installation::make_effects(effect_count, preset_count);
        result.index = EffectIndex(result.effects);
        result.favourites =
            bench_installation::make_favourites(result.effects, favourite_count, 257);
        result.queries.resize(5);
        for (std::size_t length = 1; length <= 4; ++length)
            for (char const* word : bench_installation::words)
                result.queries[length].emplace_back(word, length);
        return result;
    }();
    return made;
}

void BM_rank(benchmark::State& state) {
    Installation const& data = installation();
    auto const& queries = data.queries[static_cast<std::size_t>(state.range(0))];
    std::size_t next = 0;
    for (auto _ : state) {
        EffectSearch const found = EffectSearch::rank(queries[next++ % queries.size()], data.index,
                                                      data.favourites, data.blacklist);
        benchmark::DoNotOptimize(found.effect_hits.data());
        benchmark::DoNotOptimize(found.preset_hits.data());
    }
}
BENCHMARK(BM_rank)->DenseRange(1, 4);

void BM_rank_baseline(benchmark::State& state) {
    Installation const& data = installation();
    auto const& queries = data.queries[static_cast<std::size_t>(state.range(0))];
    std::size_t next = 0;
    for (auto _ : state) {
        std::string const& query = queries[next++ % queries.size()];
        std::size_t hits = 0;
        for (auto const& effect : data.effects)
            hits += memmem(effect.lower_name.data(), effect.lower_name.size(), query.data(),
                           query.size()) != nullptr;
        benchmark::DoNotOptimize(hits);
    }
}
BENCHMARK(BM_rank_baseline)->DenseRange(1, 4);

} // namespace
