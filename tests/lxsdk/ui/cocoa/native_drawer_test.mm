#import <AppKit/AppKit.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "lxsdk/ui/drawer.h"
#include "lxsdk/ui/event_manager.h"
#include "lxsdk/ui/window.h"
#include "tests/support/cocoa/window_capture.h"

namespace {

using lxsdk::ui::testing::capture_window;
using lxsdk::ui::testing::captured_window;

class painted : public lxsdk::ui::widget {
public:
    painted(lxsdk::ui::window& owner, std::function<void(lxsdk::ui::drawer&)> p)
        : w(owner), paint(std::move(p)) {
        lxsdk::ui::event_manager::instance().add_event(
            this, this, lxsdk::ui::event_type::draw,
            [this](lxsdk::ui::event_info const&) { paint(*w.drawer); });
    }

private:
    lxsdk::ui::window& w;
    std::function<void(lxsdk::ui::drawer&)> paint;
};

TEST(CocoaDrawerProbe, Experiment) {
    lxsdk::ui::window w;
    w.create("probe", {0, 0, 100, 60}, 0);
    painted p(w, [](lxsdk::ui::drawer& d) {
        std::printf("painting\n");
        d.set_brush_color({1, 0, 0, 1});
        d.draw_rect({10, 10, 20, 20});
        d.set_pen_color({0, 0, 1, 1}, 2);
        d.draw_rect_border({40, 10, 20, 20});
        d.set_text_color({0, 0, 0, 1});
        d.draw_text({0, 35, 100, 20}, "Hello");
    });
    p.create(w.get_root_widget(), {0, 0, 100, 60});
    captured_window const shot = capture_window(w);
    for (auto [x, y] : {std::pair{0, 0}, {15, 15}, {40, 10}, {41, 11}, {45, 15}, {9, 9}}) {
        auto const c = shot.at(x, y);
        std::printf("%d,%d: %d %d %d %d\n", x, y, c[0], c[1], c[2], c[3]);
    }
    int nonzero = 0;
    for (auto b : shot.pixels) nonzero += b != 0;
    std::printf("nonzero %d\n", nonzero);
}

} // namespace
