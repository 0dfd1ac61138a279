// At 144 dpi (1.5 device pixels per unit). These tests run in a Wine prefix set to that
// resolution (run_at_144dpi.sh) and skip at any other.

#include <windows.h>

#include <gtest/gtest.h>

#include "lxsdk/ui/mouse.h"
#include "lxsdk/ui/native_window.h"
#include "lxsdk/ui/window.h"
#include "lxsdk/ui/window_geometry.h"
#include "tests/support/event_recorder.h"
#include "tests/support/win/at_144_dpi.h"
#include "tests/support/win/pump_messages.h"

using lxsdk::math::_vec2;
using lxsdk::math::ivec4;
using lxsdk::ui::event_type;
using lxsdk::ui::widget;
using lxsdk::ui::window;
namespace flags = lxsdk::ui::window_flags;

namespace {

using Dpi144 = At144Dpi<>;

// The position given to create is that of the outer frame, while the size is that of the client
// area: 100 becomes 150, and 400 × 300 becomes 600 × 450.
TEST_F(Dpi144, AWindowIsPlacedAndSizedInDevicePixels) {
    window w;
    w.create("placed", {100, 100, 400, 300}, 0);
    RECT outer{}, client{};
    GetWindowRect(static_cast<HWND>(w.native_window->hwnd), &outer);
    GetClientRect(static_cast<HWND>(w.native_window->hwnd), &client);
    EXPECT_EQ(outer.left, 150);
    EXPECT_EQ(outer.top, 150);
    EXPECT_EQ(client.right, 600);
    EXPECT_EQ(client.bottom, 450);
    ivec4 const reported = w.native_window->get_rect();
    EXPECT_EQ(reported.x, 100);
    EXPECT_EQ(reported.y, 100);
    // get_rect reports the outer size, frame included. The frame's thickness is up to the system,
    // so the expected value is computed from the real window.
    EXPECT_EQ(reported.w, lxsdk::ui::mul_div(outer.right - outer.left, 96, 144));
    EXPECT_EQ(reported.h, lxsdk::ui::mul_div(outer.bottom - outer.top, 96, 144));
}

TEST_F(Dpi144, CursorPositionsScaleAndTruncateTowardZero) {
    window w;
    w.create("cursor", {100, 100, 400, 300}, flags::popup); // client at device (150, 150)
    w.show(true);
    // 150 and 30 pixels into the client area are 150 / 1.5 = 100 and 30 / 1.5 = 20 units.
    SetCursorPos(150 + 150, 150 + 30);
    EXPECT_EQ(lxsdk::ui::mouse::get_position(&w.get_root_widget()), (_vec2<int>{100, 20}));
    // One pixel left of the window is -1 / 1.5 = -0.67 units, which truncates to 0; rounding down
    // would give -1.
    SetCursorPos(150 - 1, 150 + 30);
    EXPECT_EQ(lxsdk::ui::mouse::get_position(&w.get_root_widget()).x, 0);
}

TEST_F(Dpi144, RepaintsCoverWholePixelsAndPaintReachesTheWidgetsThere) {
    window w;
    w.create("paint", {100, 100, 200, 200}, flags::popup);
    widget inside, beyond;
    inside.create(w.get_root_widget(), {10, 10, 20, 20});
    beyond.create(w.get_root_widget(), {31, 31, 20, 20});
    w.show(true);
    // Lets the first paint happen now, so that it does not mix with the repaints examined below.
    pump_messages();
    HWND const hwnd = static_cast<HWND>(w.native_window->hwnd);

    // Empties the update region, so that the rectangle read back is due to inside.update() alone.
    ValidateRect(hwnd, nullptr);
    inside.update(); // units 10..30 are pixels 15..45
    RECT bounds{};
    GetUpdateRect(hwnd, &bounds, FALSE);
    EXPECT_EQ(bounds.left, 15);
    EXPECT_EQ(bounds.top, 15);
    EXPECT_EQ(bounds.right, 45);
    EXPECT_EQ(bounds.bottom, 45);

    // Pixel 44 holds parts of units 29 and 30: the clip grows to both, not touching `beyond`.
    ValidateRect(hwnd, nullptr);
    event_recorder events;
    events.listen(inside, "inside", {event_type::draw});
    events.listen(beyond, "beyond", {event_type::draw});
    RECT const pixel{44, 44, 45, 45};
    InvalidateRect(hwnd, &pixel, FALSE);
    // Delivers the paint message directly instead of waiting for the queue, so the draws are
    // already logged when take() runs.
    UpdateWindow(hwnd);
    EXPECT_EQ(events.take(), (event_recorder::log_type{entry("inside", event_type::draw)}));

    // `beyond` starts at unit 31, which is 46.5 pixels, in the middle of this pixel.
    RECT const next{46, 46, 47, 47}; // units 30.67..31.33: meets both edges
    InvalidateRect(hwnd, &next, FALSE);
    UpdateWindow(hwnd);
    EXPECT_EQ(events.take(), (event_recorder::log_type{entry("inside", event_type::draw),
                                                       entry("beyond", event_type::draw)}));
}

TEST_F(Dpi144, ResizingReportsTheClientSizeInUnits) {
    window w;
    w.create("size", {0, 0, 200, 100}, flags::popup);
    // A popup has no frame, so the new outer size is also the client size: 450 / 1.5 = 300 and 300
    // / 1.5 = 200. The root widget has to follow during the call, as no messages are pumped.
    SetWindowPos(static_cast<HWND>(w.native_window->hwnd), nullptr, 0, 0, 450, 300,
                 SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(w.get_root_widget().rect, (ivec4{0, 0, 300, 200}));
}

} // namespace
