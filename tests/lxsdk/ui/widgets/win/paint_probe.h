#pragma once

#include <memory>
#include <utility>

#include "lxsdk/ui/drawer.h"
#include "lxsdk/ui/native_window.h"
#include "lxsdk/ui/window.h"
#include "lxsdk/ui/window_geometry.h"
#include "tests/support/win/offscreen_target.h"

// A window's widget tree painted into an offscreen surface of its root's size, to be probed
// afterwards: at the window's own resolution (the shared test prefix runs at 96 dpi, one
// pixel per unit) or at the one given. The window's own drawer is put back once the paint is
// done.
class painted_window {
public:
    explicit painted_window(lxsdk::ui::window& w) : painted_window(w, w.native_window->dpi.x) {}

    painted_window(lxsdk::ui::window& w, int dpi)
        : surface(lxsdk::ui::mul_div(w.get_root_widget().rect.w, dpi, 96),
                  lxsdk::ui::mul_div(w.get_root_widget().rect.h, dpi, 96),
                  static_cast<float>(dpi)) {
        lxsdk::ui::widget& root = w.get_root_widget();
        std::unique_ptr<lxsdk::ui::drawer> own = std::move(w.drawer);
        w.drawer = std::make_unique<lxsdk::ui::drawer>(std::move(surface.drawer));
        w.draw_offset = {};
        w.process_draw(&root, {0, 0, root.rect.w, root.rect.h});
        w.drawer = std::move(own);
    }

    offscreen_target::pixel at(int x, int y) const { return surface.at(x, y); }
    int width() const { return surface.w; }
    int height() const { return surface.h; }

private:
    offscreen_target surface;
};

inline bool same_colour(offscreen_target::pixel p, int r, int g, int b) {
    auto const within = [](int a, int e) { return a - e < 3 && e - a < 3; };
    return within(p.r, r) && within(p.g, g) && within(p.b, b) && p.a > 250;
}
