// Ranking a short query over a large installation (3,000 effects, 10,000 presets, 50
// favourites) against one memmem pass over the same lower-case names: what any search of
// those names has to pay at least.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "plugin/effect_info.h"
#include "plugin/effect_search.h"

namespace {

constexpr int effect_count = 3'000;
constexpr int preset_count = 10'000;
constexpr int favourite_count = 50;

char const* const words[] = {"blur",  "glow",   "noise", "color",  "curves", "light", "shadow",
                             "fast",  "radial", "lens",  "camera", "grain",  "shift", "wave",
                             "tint",  "levels", "sharp", "fade",   "turb",   "echo",  "edge",
                             "bevel", "stroke", "mask",  "matte",  "key",    "film",  "vignette"};
constexpr std::uint32_t word_count = sizeof(words) / sizeof(words[0]);

struct Installation {
    std::vector<EffectInfo> effects;
    std::vector<EffectEntry> favourites;
    std::vector<EffectEntry> blacklist;
    // Per query length, queries taken from the words, used in turn.
    std::vector<std::vector<std::string>> queries;
};

// Two or three words per name, capitalised the way hosts list them, the same every run.
std::string make_name(std::uint32_t& seed) {
    std::string name;
    std::uint32_t const parts = 2 + seed % 2;
    for (std::uint32_t i = 0; i < parts; ++i) {
        seed = seed * 1'664'525u + 1'013'904'223u;
        std::string word = words[(seed >> 8) % word_count];
        word[0] = static_cast<char>(word[0] - 'a' + 'A');
        name += (i ? " " : "") + word;
    }
    return name;
}

Installation const& installation() {
    static Installation const made = [] {
        Installation result;
        std::uint32_t seed = 12'345;
        for (int i = 0; i < effect_count + preset_count; ++i) {
            bool const preset = i >= effect_count;
            std::string name = make_name(seed);
            std::string lower = lower_case_ascii(name);
            result.effects.push_back({preset ? ~(i - effect_count) : i, std::move(name),
                                      std::move(lower), preset ? "Animation Preset" : "Stylize",
                                      preset});
        }
        for (int i = 0; i < favourite_count; ++i) {
            EffectInfo const& effect = result.effects[static_cast<std::size_t>(i) * 257];
            // Every other favourite has an alias.
            std::string key =
                i % 2 ? words[static_cast<std::uint32_t>(i) % word_count] : effect.lower_name;
            result.favourites.push_back({std::move(key), &effect, nullptr});
        }
        result.queries.resize(5);
        for (std::size_t length = 1; length <= 4; ++length)
            for (char const* word : words)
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
        EffectSearch const found = EffectSearch::rank(
            queries[next++ % queries.size()], data.effects, data.favourites, data.blacklist);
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
