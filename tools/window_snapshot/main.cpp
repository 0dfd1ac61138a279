// window_snapshot_demo OUTPUT.png
// Builds a small window (a background, two panels with a shadow and a line of text) and
// writes what it shows into OUTPUT.png: a check that offscreen pictures of windows work on
// this machine, and the pattern for pictures of the application's windows.

#include <windows.h>

#include <cstdio>
#include <exception>
#include <string>

#include "lxsdk/base/text.h"
#include "lxsdk/ui/drawer.h"
#include "lxsdk/ui/event_manager.h"
#include "lxsdk/ui/window.h"
#include "window_snapshot.h"

namespace {

// A widget that fills itself with its background colour and draws its name.
class panel : public lxsdk::ui::widget {
public:
    explicit panel(lxsdk::ui::window& owner) : w(owner) {
        lxsdk::ui::bind_event(this, lxsdk::ui::event_type::draw, &panel::draw, this);
    }

private:
    void draw() {
        lxsdk::ui::drawer& d = *w.drawer;
        d.set_brush_color(theme.get_theme_color("default_back_color"));
        d.draw_rect({0, 0, rect.w, rect.h});
        d.set_text_color({1, 1, 1, 1});
        d.set_text_font("tahoma", 12, lxsdk::ui::font_weight::normal,
                        lxsdk::ui::font_style::normal);
        d.set_text_format(lxsdk::ui::text_align::center, lxsdk::ui::text_valign::center);
        d.draw_text({0, 0, rect.w, rect.h}, name);
    }

    lxsdk::ui::window& w;
};

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fputs("usage: window_snapshot_demo OUTPUT.png\n", stderr);
        return 2;
    }
    try {
        lxsdk::ui::window w;
        w.create("demo", {0, 0, 320, 200}, lxsdk::ui::window_flags::popup);
        panel background(w), left(w), right(w);
        background.set_name("");
        background.create(w.get_root_widget(), {0, 0, 320, 200});
        background.set_background({0.15f, 0.15f, 0.17f, 1.0f});
        left.set_name("left");
        left.create(background, {20, 20, 130, 160});
        left.set_background({0.2f, 0.4f, 0.8f, 1.0f});
        right.set_name("right");
        right.shadow = true;
        right.shadow_size = 10;
        right.create(background, {170, 20, 130, 160});
        right.set_background({0.8f, 0.3f, 0.2f, 1.0f});
        tools::save_window_snapshot(w, argv[1]);
        std::printf("window_snapshot_demo: wrote %ls\n", argv[1]);
    } catch (std::exception const& e) {
        std::fprintf(stderr, "window_snapshot_demo: %s\n", e.what());
        return 1;
    }
    return 0;
}
