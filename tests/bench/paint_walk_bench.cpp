#include <benchmark/benchmark.h>

#include <memory>
#include <type_traits>
#include <vector>

#include "lxsdk/ui/drawer.h"
#include "lxsdk/ui/event_manager.h"
#include "lxsdk/ui/headless/native_drawer.h"
#include "lxsdk/ui/widget.h"
#include "lxsdk/ui/widgets/flow_panel.h"
#include "lxsdk/ui/window.h"
#include "plugin/data/effect_info.h"
#include "plugin/results/effect_slot.h"

using lxsdk::ui::event_info;
using lxsdk::ui::event_manager;
using lxsdk::ui::event_type;
using lxsdk::ui::FlowPanel;
using lxsdk::ui::widget;
using lxsdk::ui::window;

namespace {

constexpr int row_height = 20;

// A plain row that draws one text.
struct text_row {
    explicit text_row(window& w) : owner(w) {}
    void attach(widget& list) {
        row.create(list, {0, 0, 200, row_height});
        event_manager::instance().add_event(
            &row, this, event_type::draw, [this](event_info const&) {
                owner.drawer->draw_text({0, 0, row.rect.w, row.rect.h}, "row");
            });
    }
    window& owner;
    widget row;
};

// A result row of the popup, which answers nothing asked of it here.
class idle_owner final : public QuorvelInterface {
public:
    void add_entry(EffectInfo const&, bool) override {}
    void create_shortcut(EffectInfo const&) override {}
    void replace_shortcut(EffectInfo const&, unsigned) override {}
};

struct effect_row {
    effect_row(window&, idle_owner& owner, EffectInfo const& effect) : row(&owner, true) {
        row.effect = &effect;
    }
    void attach(widget& list) { row.create(list, {0, 0, 200, row_height}); }
    EffectSlot row;
};

// A list as a popup shows it: a viewport of 100 units holding a flow panel of rows, which
// stacks them and takes their height, scrolled so that the same six rows meet the viewport
// whatever the length of the list.
template <class Row>
class scrolled_list {
public:
    scrolled_list(int rows, int first_shown) : content(0, false, true, true) {
        w.create("list", {0, 0, 200, 120}, 0);
        viewport.create(w.get_root_widget(), {0, 10, 200, 100});
        content.create(viewport, {0, -(first_shown * row_height + 10), 200, 0});
        row_widgets.reserve(static_cast<std::size_t>(rows));
        for (int i = 0; i < rows; ++i) {
            if constexpr (std::is_same_v<Row, effect_row>)
                row_widgets.push_back(std::make_unique<Row>(w, owner, effect));
            else
                row_widgets.push_back(std::make_unique<Row>(w));
            row_widgets.back()->attach(content);
        }
        content.update_layout();
    }
    scrolled_list(scrolled_list const&) = delete;
    scrolled_list& operator=(scrolled_list const&) = delete;

    void paint() {
        w.drawer->get_native().operations.clear();
        w.process_draw(&w.get_root_widget(), {0, 0, 200, 120});
    }

    window w;
    idle_owner owner;
    EffectInfo const effect{1, "Gaussian Blur", "gaussian blur", "Blur & Sharpen", false};
    widget viewport;
    FlowPanel content;
    std::vector<std::unique_ptr<Row>> row_widgets;
};

template <class Row>
void paint_list(benchmark::State& state, int rows, int first_shown) {
    auto const list = std::make_unique<scrolled_list<Row>>(rows, first_shown);
    for (auto _ : state) {
        list->paint();
        benchmark::DoNotOptimize(list->w.drawer->get_native().operations.data());
    }
}

// Ten thousand rows, the middle ones shown.
void BM_paint_scrolled_rows(benchmark::State& state) {
    paint_list<text_row>(state, 10000, 5000);
}
BENCHMARK(BM_paint_scrolled_rows);

// Ten rows, the first ones shown.
void BM_paint_scrolled_rows_baseline(benchmark::State& state) {
    paint_list<text_row>(state, 10, 0);
}
BENCHMARK(BM_paint_scrolled_rows_baseline);

// The same with the popup's result rows.
void BM_paint_scrolled_effect_rows(benchmark::State& state) {
    paint_list<effect_row>(state, 10000, 5000);
}
BENCHMARK(BM_paint_scrolled_effect_rows);

void BM_paint_scrolled_effect_rows_baseline(benchmark::State& state) {
    paint_list<effect_row>(state, 10, 0);
}
BENCHMARK(BM_paint_scrolled_effect_rows_baseline);

} // namespace
