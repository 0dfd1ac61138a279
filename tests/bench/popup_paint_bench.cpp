// Painting the real popup with a list of 10,000 rows scrolled to its middle against the
// popup with 10 rows: only the rows in view may cost anything.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "lxsdk/ui/drawer.h"
#include "lxsdk/ui/headless/native_drawer.h"
#include "plugin/popup/quorvel_window.h"
#include "tests/bench/bench_popup.h"

namespace {

// Every effect matches the query, so the list holds all of them under one header.
std::vector<EffectInfo> matching_effects(int count) {
    std::vector<EffectInfo> effects;
    for (int i = 0; i < count; ++i) {
        std::string name = "Glow " + std::to_string(i);
        effects.push_back({i, name, lower_case_ascii(name), "Stylize", false});
    }
    return effects;
}

void paint_popup(benchmark::State& state, int rows) {
    bench_popup made("quorvel-paint-bench-" + std::to_string(rows), matching_effects(rows), {});
    QuorvelWindow& p = *made.popup;
    p.search_box.inside.set_text("glow");
    p.scroll_bar.set_value(p.flow_panel.rect.h / 2, true);
    lxsdk::ui::widget& root = p.get_root_widget();
    auto& operations = p.drawer->get_native().operations;
    for (auto _ : state) {
        operations.clear();
        p.process_draw(&root, {0, 0, root.rect.w, root.rect.h});
        benchmark::DoNotOptimize(operations.data());
    }
    state.counters["rows"] = static_cast<double>(p.rows.size());
    state.counters["operations"] = static_cast<double>(operations.size());
}

void BM_paint_popup(benchmark::State& state) {
    paint_popup(state, 10'000);
}
BENCHMARK(BM_paint_popup)->Unit(benchmark::kMicrosecond);

void BM_paint_popup_baseline(benchmark::State& state) {
    paint_popup(state, 10);
}
BENCHMARK(BM_paint_popup_baseline)->Unit(benchmark::kMicrosecond);

} // namespace
