#pragma once

#include <windows.h>

#include <wincodec.h>

#include <memory>
#include <stdexcept>

#include "lxsdk/base/com_apartment_win.h"
#include "lxsdk/ui/win/native_drawer.h"
#include "tools/window_snapshot/offscreen_surface.h"

// A drawer that paints into a bitmap the test can read back, on a thread with OLE as a
// user-interface thread has it; the surface is the one pictures of windows are painted into.
class offscreen_target {
public:
    struct pixel {
        int b = 0, g = 0, r = 0, a = 0;
    };

    explicit offscreen_target(int width = 200, int height = 200, float dpi = 96.0f)
        : w(width), h(height),
          surface(static_cast<unsigned>(width), static_cast<unsigned>(height), dpi),
          drawer(std::make_unique<lxsdk::ui::native_drawer>(surface.target())) {}

    // The pixel in device pixels, as drawn so far (after the outermost end_draw).
    pixel at(int x, int y) const {
        WICRect const one{x, y, 1, 1};
        BYTE bytes[4] = {};
        if (FAILED(surface.pixels()->CopyPixels(&one, 4, 4, bytes)))
            throw std::runtime_error("unable to read the test target back");
        return {bytes[0], bytes[1], bytes[2], bytes[3]};
    }

    // Opens a drawing of the whole surface (a stand-in for the root widget), runs `paint`
    // inside it and closes it.
    template <class Paint>
    void paint(Paint&& body) {
        drawer->start_draw({0, 0, w, h}, {0, 0, w, h});
        body(*drawer);
        drawer->end_draw();
    }

    int w, h;

private:
    // First in, last out: the surface and the drawer live inside the apartment.
    lxsdk::utils::com_apartment ole{lxsdk::utils::com_apartment::model::ole};

public:
    tools::offscreen_surface surface;
    std::unique_ptr<lxsdk::ui::native_drawer> drawer;
};

// Coarse probes: Wine's rasteriser is not bit-exact, so "lit" and "dark" leave room.
inline bool lit(offscreen_target::pixel p) {
    return p.a > 200;
}
inline bool dark(offscreen_target::pixel p) {
    return p.a < 50;
}
