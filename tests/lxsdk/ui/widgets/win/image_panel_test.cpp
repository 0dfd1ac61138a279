// The image panel in a real window: wheel, presses and moves arrive as the system sends them,
// with the cursor set where the toolkit reads it.

#include <windows.h>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "lxsdk/ui/bitmap.h"
#include "lxsdk/ui/drawer.h"
#include "lxsdk/ui/event_manager.h"
#include "lxsdk/ui/mouse.h"
#include "lxsdk/ui/native_window.h"
#include "lxsdk/ui/widgets/image_panel.h"
#include "lxsdk/ui/window.h"
#include "tests/support/temp_folder.h"
#include "tests/support/win/offscreen_target.h"
#include "tests/support/win/pump_messages.h"
#include "tests/support/win/shown_window.h"

using lxsdk::filesystem::file_path;
using lxsdk::filesystem::testing::temp_folder;
using lxsdk::math::_vec2;
using lxsdk::math::ivec4;
using lxsdk::math::vec4;
using lxsdk::ui::event_info;
using lxsdk::ui::event_manager;
using lxsdk::ui::event_type;
using lxsdk::ui::ImagePanel;
using lxsdk::ui::window;
namespace flags = lxsdk::ui::window_flags;
namespace mouse = lxsdk::ui::mouse;

namespace {

using view_state = std::array<float, 4>;

// A PNG of one opaque colour, `size` pixels.
file_path write_png(temp_folder const& folder, char const* name, _vec2<int> size, std::uint8_t b,
                    std::uint8_t g, std::uint8_t r) {
    lxsdk::ui::bitmap image;
    image.create(size);
    auto const data = image.lock();
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x) {
            // Rows are addressed through `stride`, in bytes, and not through the width, because a
            // row may be longer than its pixels. Each pixel takes 4 bytes, in the order blue,
            // green, red, alpha.
            std::uint8_t* p = data.data + static_cast<std::size_t>(y) * data.stride +
                              static_cast<std::size_t>(x) * 4;
            p[0] = b;
            p[1] = g;
            p[2] = r;
            p[3] = 255;
        }
    image.unlock(data);
    file_path const path = folder / name;
    // A gtest ASSERT needs a function that returns void, so this helper throws, which fails the
    // test just the same.
    if (!image.save_file(path, 1))
        throw std::runtime_error("test image not written");
    return path;
}

// A shown popup window at screen (50, 50), 400×300 units (the test prefix runs at 96 dpi), with
// a 200×100 image panel at (50, 50) whose value_changed events are kept.
class ImagePanelWin : public ShownWindow {
protected:
    static constexpr _vec2<int> origin{left + 50, top + 50}; // the panel's top-left on the screen

    ImagePanelWin() : ShownWindow(400, 300) {}

    // Runs while the window is still hidden, so the panel is already in place when it is shown.
    void before_show() override { panel.create(w.get_root_widget(), {50, 50, 200, 100}); }

    void SetUp() override {
        ShownWindow::SetUp();
        // The event's value is the address of four floats: pan x, pan y, zoom and a fourth that
        // stays 0 in these tests. They are copied out here, so `views` does not depend on what
        // that address holds later.
        event_manager::instance().add_event(
            &panel, &w, event_type::value_changed, [this](event_info const& info) {
                view_state v;
                std::memcpy(v.data(), reinterpret_cast<void const*>(info.value), sizeof(v));
                views.push_back(v);
            });
    }

    // The cursor at a point of the panel; the moves it causes are delivered before going on.
    void cursor_at(int x, int y) {
        // This hides the inherited `cursor_at` and counts from the panel's corner, not the
        // window's. The extra WM_MOUSEMOVE makes sure that the panel sees a move even if the
        // cursor was already at that point.
        SetCursorPos(origin.x + x, origin.y + y);
        pump_messages();
        send(WM_MOUSEMOVE);
    }

    // The high word of wParam carries a signed delta. The cast keeps the bits of a negative one:
    // -120 travels as 65416. A positive delta zooms in.
    void wheel(int delta) { send(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(delta))); }

    // The cursor is placed before the press, because the drag is measured from where the button
    // went down.
    void drag(_vec2<int> from, _vec2<int> to) {
        cursor_at(from.x, from.y);
        send(WM_LBUTTONDOWN);
        cursor_at(to.x, to.y);
        send(WM_LBUTTONUP);
    }

    // The image point under a panel point, in image units.
    _vec2<float> image_point(_vec2<int> p) const {
        // Undoes the drawing: subtract the drawn corner, divide by the zoom. It needs a loaded
        // image, as the zoom is 0 before that.
        return {static_cast<float>(p.x - panel.draw_rect.x) / panel.zoom,
                static_cast<float>(p.y - panel.draw_rect.y) / panel.zoom};
    }

    std::optional<view_state> last_view() const {
        // Dereferencing the result needs at least one recorded event, so callers act on the panel
        // first.
        if (views.empty())
            return std::nullopt;
        return views.back();
    }

    temp_folder folder;
    ImagePanel panel;
    std::vector<view_state> views;
};

TEST_F(ImagePanelWin, ASmallImageIsCentredAndNeitherPansNorZoomsBelowFit) {
    // The fit is the smaller of 200 / 50 = 4 and 100 / 50 = 2. At zoom 2 the image is 100×100,
    // which leaves 100 units across, 50 on each side.
    panel.load_image(write_png(folder, "small.png", {50, 50}, 0, 0, 255));
    EXPECT_EQ(panel.image_size, (_vec2<int>{50, 50}));
    EXPECT_FLOAT_EQ(panel.zoom, 2);
    EXPECT_EQ(panel.draw_rect, (ivec4{50, 0, 100, 100}));

    // The image is no larger than the panel in either direction, so there is no range to pan in
    // and the offset of (50, 30) is held at 0. The view is still reported.
    drag({100, 50}, {150, 80});
    EXPECT_EQ(panel.pan, (_vec2<int>{0, 0}));
    EXPECT_EQ(panel.draw_rect, (ivec4{50, 0, 100, 100}));
    ASSERT_FALSE(views.empty()) << "each drag step reports the view";
    EXPECT_EQ(*last_view(), (view_state{0, 0, 2, 0}));

    // The cursor is off centre, and left of the image, so a zoom step that wrongly got through
    // would also move the pan. The views of that move are cleared before the wheel is counted.
    cursor_at(20, 20);
    views.clear();
    wheel(-120);
    wheel(-120);
    EXPECT_FLOAT_EQ(panel.zoom, 2) << "towards the user stops at fit";
    // Each notch reports the view, even when it changes nothing.
    EXPECT_EQ(views, (std::vector<view_state>{{0, 0, 2, 0}, {0, 0, 2, 0}}));
}

TEST_F(ImagePanelWin, WheelStepsZoomAboutTheCursor) {
    // The image has exactly the panel's size, so it starts at zoom 1 with no pan.
    panel.load_image(write_png(folder, "wide.png", {200, 100}, 0, 0, 255));
    ASSERT_FLOAT_EQ(panel.zoom, 1);
    _vec2<int> const cursor{150, 70};
    cursor_at(cursor.x, cursor.y);
    _vec2<float> const before = image_point(cursor);

    for (int step = 0; step < 4; ++step)
        wheel(120);
    // Each notch multiplies the zoom by 1.1, and 1.1 to the fourth power is 1.4641.
    EXPECT_NEAR(panel.zoom, 1.4641f, 1e-4f);
    _vec2<float> const after = image_point(cursor);
    // The pan is kept in whole units, so each of the four steps may round by up to one. Divided by
    // the zoom, that allowance is about 2.7 image units.
    EXPECT_NEAR(after.x, before.x, 4 / panel.zoom) << "the point under the cursor stays";
    EXPECT_NEAR(after.y, before.y, 4 / panel.zoom);
    ASSERT_EQ(views.size(), 4u);
    EXPECT_EQ(views.back(), (view_state{static_cast<float>(panel.pan.x),
                                        static_cast<float>(panel.pan.y), panel.zoom, 0}));

    wheel(-120);
    EXPECT_NEAR(panel.zoom, 1.4641f / 1.1f, 1e-4f);
}

TEST_F(ImagePanelWin, DraggingAZoomedImageRightStopsWhenItsLeftEdgeMeetsThePanels) {
    panel.load_image(write_png(folder, "wide.png", {200, 100}, 0, 0, 255));
    // Writing `zoom` alone moves nothing; `update_layout` derives `draw_rect` from it. The image
    // becomes 400×200 and is centred at (200 - 400) / 2 = -100 and (100 - 200) / 2 = -50.
    panel.zoom = 2;
    panel.update_layout();
    ASSERT_EQ(panel.draw_rect, (ivec4{-100, -50, 400, 200}));

    cursor_at(50, 50);
    send(WM_LBUTTONDOWN);
    EXPECT_TRUE(panel.dragging);
    EXPECT_EQ(mouse::get_captured_widget(), &panel);
    // The cursor has moved by (30, 10) since the press, so x goes from -100 to -70.
    cursor_at(80, 60);
    EXPECT_EQ(panel.draw_rect.x, -70) << "follows the cursor inside the range";
    EXPECT_EQ(*last_view(), (view_state{30, 10, 2, 0}));
    // The offset is now 140, but the image overhangs by only 100 on each side, so the pan stops at
    // 100 and the left edge at 0. The y pan is back at 0 because the cursor is level with the
    // press again.
    cursor_at(190, 50);
    EXPECT_EQ(panel.draw_rect.x, 0);
    EXPECT_EQ(panel.pan.x, 100);
    EXPECT_EQ(*last_view(), (view_state{100, 0, 2, 0}));

    send(WM_LBUTTONUP);
    EXPECT_FALSE(panel.dragging);
    // The toolkit's captured widget and the system's capture are separate records, and the release
    // has to clear both.
    EXPECT_EQ(mouse::get_captured_widget(), nullptr);
    EXPECT_EQ(GetCapture(), nullptr);
    views.clear();
    cursor_at(10, 10);
    EXPECT_TRUE(views.empty()) << "moves after the release pan nothing";
}

TEST_F(ImagePanelWin, OnlyTheLeftButtonDrags) {
    panel.load_image(write_png(folder, "wide.png", {200, 100}, 0, 0, 255));
    cursor_at(50, 50);
    for (UINT const press : {UINT{WM_RBUTTONDOWN}, UINT{WM_MBUTTONDOWN}}) {
        send(press);
        EXPECT_FALSE(panel.dragging);
        EXPECT_EQ(mouse::get_captured_widget(), nullptr);
    }
}

TEST_F(ImagePanelWin, ResizingRefitsAndALargerPanelRaisesTheFloor) {
    panel.load_image(write_png(folder, "small.png", {50, 50}, 0, 0, 255));
    ASSERT_FLOAT_EQ(panel.zoom, 2);
    // The fit rises to the smaller of 300 / 50 = 6 and 240 / 50 = 4.8. The old zoom of 2 is below
    // that and is lifted to it; the 240-unit square is then centred at (300 - 240) / 2 = 30.
    panel.set_rect({50, 50, 300, 240});
    EXPECT_FLOAT_EQ(panel.zoom, 240.0f / 50);
    EXPECT_EQ(panel.draw_rect, (ivec4{30, 0, 240, 240}));
    // The fit falls back to 2, but a zoom above the floor is kept. The square now overhangs, and
    // centring gives (200 - 240) / 2 = -20 and (100 - 240) / 2 = -70.
    panel.set_rect({50, 50, 200, 100});
    EXPECT_FLOAT_EQ(panel.zoom, 240.0f / 50) << "a smaller panel lowers only the floor";
    EXPECT_EQ(panel.draw_rect, (ivec4{-20, -70, 240, 240})) << "centred on the overhang";
}

TEST_F(ImagePanelWin, BeforeAnyImageTheWheelAndDragMoveOnlyThePan) {
    cursor_at(30, 20);
    // Without an image the zoom is 0, and a tenth more of 0 is still 0. The pan still takes its
    // step about the cursor: -30 / 10 = -3 and -20 / 10 = -2.
    wheel(120);
    EXPECT_EQ(panel.pan, (_vec2<int>{-3, -2})) << "30 and 20 from a drawn size of 0, by 10 %";
    EXPECT_FLOAT_EQ(panel.zoom, 0);
    // The drag adds (10, 5) to the pan of (-3, -2) and gives (7, 3), with no image size to limit
    // it.
    drag({30, 20}, {40, 25});
    EXPECT_EQ(panel.pan, (_vec2<int>{7, 3}));
    EXPECT_EQ(*last_view(), (view_state{7, 3, 0, 0}));
    EXPECT_EQ(panel.draw_rect, (ivec4{}));
}

TEST_F(ImagePanelWin, DrawsTheBackgroundAndTheImageStretchedIntoItsRectangle) {
    offscreen_target target(400, 300);
    std::unique_ptr<lxsdk::ui::drawer> painter =
        std::make_unique<lxsdk::ui::drawer>(std::move(target.drawer));
    // The window paints into the offscreen target while its own drawer waits in `painter`. The
    // second swap must be reached before the test ends, so the checks between the two are EXPECTs,
    // which do not return early.
    std::swap(w.drawer, painter);
    panel.set_background(vec4{0, 1, 0, 1});
    auto const paint = [&] { w.process_draw(&w.get_root_widget(), {0, 0, 400, 300}); };
    // The thresholds leave room for smoothing and rounding, yet tell the two colours apart.
    auto const green = [](offscreen_target::pixel p) { return p.g > 200 && p.r < 50; };
    auto const red = [](offscreen_target::pixel p) { return p.r > 200 && p.g < 50; };

    paint();
    EXPECT_TRUE(green(target.at(150, 100))) << "only the background before any image";

    panel.load_image(write_png(folder, "red.png", {50, 50}, 0, 0, 255));
    paint();
    std::swap(w.drawer, painter);
    // The panel sits at (50, 50); the image is drawn at (50, 0) inside it, 100×100.
    EXPECT_TRUE(green(target.at(60, 100)));
    // On the window the image covers 100 to 199 across and 50 to 149 down. Both points are 5
    // pixels inside opposite corners, while the green ones lie in the bands to its left and right.
    EXPECT_TRUE(red(target.at(105, 55)));
    EXPECT_TRUE(red(target.at(195, 145)));
    EXPECT_TRUE(green(target.at(240, 100)));
}

TEST_F(ImagePanelWin, OnlyTheBackgroundKeyAsksForARepaint) {
    struct row {
        char const* key;
        bool repaints;
    };
    for (row const r : {row{"default_back_color", true}, row{"button_color_normal", false}}) {
        HWND const hwnd = static_cast<HWND>(w.native_window->hwnd);
        // Clears whatever update area is pending, so that the rectangle read afterwards comes from
        // the theme change alone.
        ValidateRect(hwnd, nullptr);
        panel.theme.set_theme_style(r.key, vec4{0, 0, 1, 1});
        RECT dirty{};
        EXPECT_EQ(GetUpdateRect(hwnd, &dirty, FALSE) != 0, r.repaints) << r.key;
        if (r.repaints) {
            // A RECT holds right and bottom edges, so the last two numbers are 50 + 200 and 50 +
            // 100 and not a size.
            EXPECT_EQ((ivec4{dirty.left, dirty.top, dirty.right, dirty.bottom}),
                      (ivec4{50, 50, 250, 150}));
        }
    }
}

TEST_F(ImagePanelWin, ADestroyedOrInterruptedDragLetsGoOfTheMouse) {
    auto doomed = std::make_unique<ImagePanel>();
    // This panel is created after the fixture's and covers the whole window, so it takes the press
    // even though the cursor is over both.
    doomed->create(w.get_root_widget(), {0, 0, 400, 300});
    cursor_at(10, 10);
    send(WM_LBUTTONDOWN);
    ASSERT_EQ(mouse::get_captured_widget(), doomed.get());
    ASSERT_EQ(GetCapture(), static_cast<HWND>(w.native_window->hwnd));
    // The panel is destroyed in the middle of its drag. If it kept the capture, the toolkit would
    // go on sending mouse input to a widget that no longer exists.
    doomed.reset();
    EXPECT_EQ(mouse::get_captured_widget(), nullptr);
    EXPECT_EQ(GetCapture(), nullptr);

    // Another window takes the capture during a drag, which no release will end.
    cursor_at(10, 10);
    send(WM_LBUTTONDOWN);
    ASSERT_EQ(mouse::get_captured_widget(), &panel);
    window thief;
    thief.create("thief", {500, 500, 50, 50}, flags::popup);
    // Windows sends WM_CAPTURECHANGED to the window that loses the capture before SetCapture
    // returns, so the drag is already over on the next line, without a button release.
    SetCapture(static_cast<HWND>(thief.native_window->hwnd));
    EXPECT_FALSE(panel.dragging);
    EXPECT_EQ(mouse::get_captured_widget(), nullptr);
    // Gives up the other window's capture, so that it does not reach into the next test.
    ReleaseCapture();
}

TEST_F(ImagePanelWin, AFileThatIsNoImageThrows) {
    file_path const path = folder / "not.png";
    // The name ends in .png but the content is plain text, so the failure has to come from
    // decoding and not from the extension or a missing file.
    lxsdk::filesystem::testing::write_file(path, "not an image");
    EXPECT_THROW(panel.load_image(path), std::exception);
}

} // namespace
