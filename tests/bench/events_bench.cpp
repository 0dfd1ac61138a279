#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <string_view>
#include <unordered_map>

#include "lxsdk/ui/event_manager.h"
#include "lxsdk/ui/theme.h"

using lxsdk::math::vec4;
using lxsdk::ui::bind_event;
using lxsdk::ui::event_info;
using lxsdk::ui::event_manager;
using lxsdk::ui::event_object;
using lxsdk::ui::event_type;
using lxsdk::ui::theme;

namespace {

class counter : public event_object {
public:
    void on_event(event_info const& info) { total += info.value; }
    std::uint64_t total = 0;
};

// A widget's draw event with three handlers: what a paint pass does per widget.
void BM_fire_event(benchmark::State& state) {
    counter target;
    counter owners[3];
    for (counter& owner : owners)
        bind_event(&target, event_type::draw, &counter::on_event, &owner);
    event_manager const& events = event_manager::instance();
    for (auto _ : state)
        benchmark::DoNotOptimize(events.fire_event(&target, event_type::draw, 1));
    benchmark::DoNotOptimize(owners[0].total);
}
BENCHMARK(BM_fire_event);

// The same three bound member functions, called directly.
void BM_fire_event_baseline(benchmark::State& state) {
    counter target;
    counter owners[3];
    std::function<void(event_info const&)> handlers[3];
    for (int i = 0; i < 3; ++i) {
        counter* self = &owners[i];
        auto method = &counter::on_event;
        handlers[i] = [self, method](event_info const& info) { (self->*method)(info); };
    }
    for (auto _ : state) {
        event_info const info{&target, event_type::draw, 1};
        for (auto const& handler : handlers)
            handler(info);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(owners[0].total);
}
BENCHMARK(BM_fire_event_baseline);

constexpr char const* fallthrough_key = "scroll_bar_back_color";

// A key that the widget's own table and the application's table both lack, so the lookup
// reaches the default table: the common case when a control draws.
void BM_theme_lookup(benchmark::State& state) {
    counter widget;
    theme styles(&widget);
    styles.set_theme_style("default_back_color", vec4(0.1f, 0.1f, 0.1f, 1));
    styles.set_theme_style("button_color_normal", vec4(0.2f, 0.2f, 0.2f, 1));
    lxsdk::ui::style_map const saved = theme::plugin_map;
    theme::plugin_map["tooltip_back_color"] = {{}, vec4(0.3f, 0.3f, 0.3f, 1)};
    theme::plugin_map["button_border_color_hover"] = {{}, vec4()};
    for (auto _ : state)
        benchmark::DoNotOptimize(styles.get_theme_color(fallthrough_key));
    theme::plugin_map = saved;
}
BENCHMARK(BM_theme_lookup);

// One standard hash-map find of the same key.
void BM_theme_lookup_baseline(benchmark::State& state) {
    std::unordered_map<std::string_view, vec4> colours;
    for (auto const& [key, value] : theme::default_map)
        colours.emplace(key.std(), value.color);
    std::string_view const key = fallthrough_key;
    for (auto _ : state) {
        auto const found = colours.find(key);
        benchmark::DoNotOptimize(found->second);
    }
}
BENCHMARK(BM_theme_lookup_baseline);

} // namespace
