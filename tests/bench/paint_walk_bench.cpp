#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "lxsdk/ui/drawer.h"
#include "lxsdk/ui/event_manager.h"
#include "lxsdk/ui/headless/native_drawer.h"
#include "lxsdk/ui/widget.h"
#include "lxsdk/ui/window.h"

using lxsdk::ui::event_info;
using lxsdk::ui::event_manager;
using lxsdk::ui::event_type;
using lxsdk::ui::widget;
using lxsdk::ui::window;

namespace {

constexpr int row_height = 20;

// A list as a popup shows it: a viewport of 100 units holding a content panel of rows,
// scrolled so that the same six rows meet the viewport whatever the length of the list.
class scrolled_list {
public:
    scrolled_list(int rows, int first_shown) : row_widgets(static_cast<std::size_t>(rows)) {
        w.create("list", {0, 0, 200, 120}, 0);
        viewport.create(w.get_root_widget(), {0, 10, 200, 100});
        content.create(viewport, {0, -(first_shown * row_height + 10), 200, rows * row_height});
        for (int i = 0; i < rows; ++i) {
            widget& row = row_widgets[static_cast<std::size_t>(i)];
            row.create(content, {0, i * row_height, 200, row_height});
            event_manager::instance().add_event(
                &row, this, event_type::draw, [this, &row](event_info const&) {
                    w.drawer->draw_text({0, 0, row.rect.w, row.rect.h}, "row");
                });
        }
    }
    scrolled_list(scrolled_list const&) = delete;
    scrolled_list& operator=(scrolled_list const&) = delete;

    void paint() {
        w.drawer->get_native().operations.clear();
        w.process_draw(&w.get_root_widget(), {0, 0, 200, 120});
    }

    window w;
    widget viewport, content;
    std::vector<widget> row_widgets;
};

void paint_list(benchmark::State& state, int rows, int first_shown) {
    auto const list = std::make_unique<scrolled_list>(rows, first_shown);
    for (auto _ : state) {
        list->paint();
        benchmark::DoNotOptimize(list->w.drawer->get_native().operations.data());
    }
}

// Ten thousand rows, the middle ones shown.
void BM_paint_scrolled_rows(benchmark::State& state) {
    paint_list(state, 10000, 5000);
}
BENCHMARK(BM_paint_scrolled_rows);

// Ten rows, the first ones shown.
void BM_paint_scrolled_rows_baseline(benchmark::State& state) {
    paint_list(state, 10, 0);
}
BENCHMARK(BM_paint_scrolled_rows_baseline);

} // namespace
