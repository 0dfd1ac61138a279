#pragma once

#include <memory>
#include <utility>

#include "lxsdk/ui/drawer.h"
#include "lxsdk/ui/window.h"
#include "tests/support/win/offscreen_target.h"

// A window's widget tree painted into an offscreen surface of its root's size (the test
// prefix runs at 96 dpi, so one pixel per unit), to be probed afterwards. The window's own
// drawer is put back once the paint is done.
class painted_window {
public:
    explicit painted_window(lxsdk::ui::window& w)
        : surface(w.get_root_widget().rect.w, w.get_root_widget().rect.h) {
        lxsdk::ui::widget& root = w.get_root_widget();
        std::unique_ptr<lxsdk::ui::drawer> own = std::move(w.drawer);
        w.drawer = std::make_unique<lxsdk::ui::drawer>(std::move(surface.drawer));
        w.draw_offset = {};
        w.process_draw(&root, {0, 0, root.rect.w, root.rect.h});
        w.drawer = std::move(own);
    }

    offscreen_target::pixel at(int x, int y) const { return surface.at(x, y); }

private:
    offscreen_target surface;
};

inline bool same_colour(offscreen_target::pixel p, int r, int g, int b) {
    auto const within = [](int a, int e) { return a - e < 3 && e - a < 3; };
    return within(p.r, r) && within(p.g, g) && within(p.b, b) && p.a > 250;
}
