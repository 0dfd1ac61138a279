#pragma once

#include "lxsdk/ui/window.h"
#include "tools/window_snapshot/demo_panel.h"

namespace tools {

// The demo's window: a background and two panels, the right one with a shadow where the
// drawer has shadows.
struct demo_window {
    explicit demo_window(bool shadow) : background(w), left(w), right(w) {
        w.create("demo", {0, 0, 320, 200}, lxsdk::ui::window_flags::popup);
        background.set_name("");
        background.create(w.get_root_widget(), {0, 0, 320, 200});
        background.set_background({0.15f, 0.15f, 0.17f, 1.0f});
        left.set_name("left");
        left.create(background, {20, 20, 130, 160});
        left.set_background({0.2f, 0.4f, 0.8f, 1.0f});
        right.set_name("right");
        right.shadow = shadow;
        right.shadow_size = 10;
        right.create(background, {170, 20, 130, 160});
        right.set_background({0.8f, 0.3f, 0.2f, 1.0f});
    }

    lxsdk::ui::window w;
    demo_panel background, left, right;
};

} // namespace tools
