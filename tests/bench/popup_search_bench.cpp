// The popup's whole search (ranking, one row per hit, the layout of the list and the window)
// over a large installation (3,050 effects, 10,000 presets, 300 favourites) against the
// ranking alone, for a query that lists most of the installation ("e"), a few hundred ("bl")
// and a handful ("gaussian"). The difference is what making the rows costs.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "plugin/effect_search.h"
#include "plugin/effects_settings.h"
#include "plugin/quorvel_window.h"
#include "tests/bench/effect_installation.h"

namespace {

constexpr int effect_count = 3'050;
constexpr int preset_count = 10'000;
constexpr int favourite_count = 300;
char const* const queries[] = {"e", "bl", "gaussian"};

// A popup on the headless backend over its own data folder, removed at exit.
struct Popup {
    Popup() {
        folder = std::filesystem::temp_directory_path() / "quorvel-popup-bench";
        std::filesystem::create_directories(folder);
        std::vector<EffectInfo> effects =
            bench_installation::make_effects(effect_count, preset_count);
        {
            std::ofstream search(folder / EffectLists::search_file_name, std::ios::trunc);
            for (EffectEntry const& f :
                 bench_installation::make_favourites(effects, favourite_count, 43)) {
                if (f.name != f.effect->lower_name)
                    search << f.name << " = ";
                search << f.effect->name << "\n";
            }
        }
        settings.save_location = (folder / "captures").string();
        QuorvelWindow::places where;
        where.data_folder = folder.string();
        // Nothing listens there: the news check ends at once.
        where.news_url = "http://127.0.0.1:1/scripts/lx_quorvel/";
        popup = std::make_unique<QuorvelWindow>(nullptr, &settings, where);
        popup->set_effects(std::move(effects));
    }
    ~Popup() {
        popup.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    std::filesystem::path folder;
    EffectsSettings settings;
    std::unique_ptr<QuorvelWindow> popup;
};

Popup& popup() {
    static Popup made;
    return made;
}

void BM_popup_search(benchmark::State& state) {
    QuorvelWindow& p = *popup().popup;
    std::string const query = queries[state.range(0)];
    for (auto _ : state) {
        // As typed into the empty box the popup opens with: the list grows from nothing.
        // Setting the text reports the change, which runs the search.
        p.search_box.inside.set_text("");
        p.search_box.inside.set_text(query);
        benchmark::DoNotOptimize(p.rows.data());
    }
    state.counters["rows"] = static_cast<double>(p.rows.size());
}
BENCHMARK(BM_popup_search)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

void BM_popup_search_baseline(benchmark::State& state) {
    QuorvelWindow& p = *popup().popup;
    std::string const query = queries[state.range(0)];
    for (auto _ : state) {
        EffectSearch const found =
            EffectSearch::rank(query, p.effects(), p.favourites(), p.blacklist());
        benchmark::DoNotOptimize(found.effect_hits.data());
        benchmark::DoNotOptimize(found.preset_hits.data());
    }
}
BENCHMARK(BM_popup_search_baseline)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

} // namespace
