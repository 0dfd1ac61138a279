// The drag window beside the cursor: its place, its opacity and owner, what it paints for one
// and for several images, and what it forgets when the drag ends.

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "lxsdk/base/com_apartment_win.h"
#include "plugin/controls/color_scheme.h"
#include "plugin/gallery/gallery_thumbnail.h"
#include "plugin/gallery/gallery_thumbnail_drag.h"
#include "tests/lxsdk/ui/widgets/win/paint_probe.h"
#include "tests/support/temp_folder.h"
#include "tests/support/win/image_pixels.h"
#include "tests/support/win/shown_window.h"

using lxsdk::filesystem::file_path;
using lxsdk::filesystem::testing::temp_folder;

namespace {

// Three red thumbnails over a black pane with white text, dragged out of the shown window.
class GalleryThumbnailDragWin : public ShownWindow {
protected:
    // The files must exist before the thumbnails are made from them, and the drag window is made
    // last, with the window as its owner.
    void before_show() override {
        scheme.fill(0);
        scheme.gallery_first_pane = {0, 0, 0, 1};
        scheme.gallery_text = {1, 1, 1, 1};
        for (char const* name : {"a.png", "b.png", "c.png"}) {
            file_path const file = captures / name;
            lxsdk::ui::bitmap image;
            // The colour arguments run blue, green, red, alpha, so this is opaque red.
            fill(image, {256, 144}, 0, 0, 255, 255);
            ASSERT_TRUE(image.save_file(file, 1));
            owned.push_back(
                std::make_unique<GalleryThumbnail>(&scheme, file, 1, data / "effects_cache"));
            // The raw pointers stay valid while owned grows, because the vector moves its
            // unique_ptrs and not the thumbnails themselves.
            thumbnails.push_back(owned.back().get());
        }
        drag = std::make_unique<GalleryThumbnailDrag>(&w);
    }

    HWND drag_hwnd() const { return static_cast<HWND>(drag->native_window->hwnd); }
    RECT drag_rect() const {
        RECT r{};
        GetWindowRect(drag_hwnd(), &r);
        return r;
    }
    // White pixels where the number is drawn: the bottom-left corner under the picture.
    int number_pixels(painted_window const& painted) const {
        // Green separates the text from everything else here: white text has it, while the red
        // picture and the black pane have none. A 256 x 144 picture fitted to a width of 100 is
        // about 56 high, so when centred it ends above row 80.
        int lit = 0;
        for (int y = 80; y < 100; ++y)
            for (int x = 0; x < 40; ++x)
                lit += painted.at(x, y).g > 128 ? 1 : 0;
        return lit;
    }

    temp_folder captures, data;
    ColorScheme scheme;
    std::vector<std::unique_ptr<GalleryThumbnail>> owned;
    std::vector<GalleryThumbnail*> thumbnails;
    // Declared last, the drag window goes first on destruction, before the thumbnails and the
    // scheme that begin_drag hands it by pointer.
    std::unique_ptr<GalleryThumbnailDrag> drag;
};

TEST_F(GalleryThumbnailDragWin, IsAHiddenHalfTransparentWindowOfTheGallery) {
    EXPECT_FALSE(IsWindowVisible(drag_hwnd()));
    EXPECT_EQ(GetWindow(drag_hwnd(), GW_OWNER), hwnd());
    BYTE alpha = 0;
    DWORD how = 0;
    ASSERT_TRUE(GetLayeredWindowAttributes(drag_hwnd(), nullptr, &alpha, &how));
    // Half of 255, rounded down.
    EXPECT_EQ(alpha, 127);
    // The alpha flag stands alone, so no colour key makes some pixels fully transparent.
    EXPECT_EQ(how, static_cast<DWORD>(LWA_ALPHA));
}

TEST_F(GalleryThumbnailDragWin, SitsBesideThePressAndKeepsItsOffsetToTheCursor) {
    drag->begin_drag(thumbnails, thumbnails[1], {300, 400}, &scheme);
    EXPECT_EQ(drag->count, 3);
    EXPECT_EQ(drag->press_point, (lxsdk::math::_vec2<int>{300, 400}));
    // The window is 100 x 100, and its bottom-left corner lies 4 right of the press and 4 above
    // it: 300 + 4 = 304 and 400 - 4 - 100 = 296.
    EXPECT_EQ(drag->position, (lxsdk::math::_vec2<int>{304, 296}));
    struct row {
        char const* why;
        lxsdk::math::_vec2<int> cursor; // none moved yet for the first
        RECT expected;
    };
    // Each place is the cursor plus (4, -104). In the last row 90 - 104 gives a top of -14, so the
    // window is not pushed back onto the screen.
    row const rows[] = {
        {"right after the press", {300, 400}, {304, 296, 404, 396}},
        {"moved right and down", {350, 420}, {354, 316, 454, 416}},
        {"moved left and up, off the press", {120, 90}, {124, -14, 224, 86}},
    };
    for (row const& r : rows) {
        // The first row checks the place begin_drag chose itself. It is recognised by x 300, so a
        // new row that is meant to move needs another x.
        if (r.cursor.x != 300)
            drag->follow_cursor(r.cursor);
        RECT const placed = drag_rect();
        EXPECT_EQ(placed.left, r.expected.left) << r.why;
        EXPECT_EQ(placed.top, r.expected.top) << r.why;
        EXPECT_EQ(placed.right, r.expected.right) << r.why;
        EXPECT_EQ(placed.bottom, r.expected.bottom) << r.why;
    }
}

TEST_F(GalleryThumbnailDragWin, ShowsThePressedPictureAndTheNumberOnlyForSeveral) {
    drag->begin_drag({thumbnails[0]}, thumbnails[0], {300, 400}, &scheme);
    painted_window const one(*drag);
    EXPECT_TRUE(same_colour(one.at(50, 50), 255, 0, 0)) << "the picture, fitted";
    EXPECT_TRUE(same_colour(one.at(50, 10), 0, 0, 0)) << "the pane above the fitted picture";
    EXPECT_EQ(number_pixels(one), 0) << "no number for one image";

    // A second begin_drag follows without end_drag in between, so it must replace the earlier list
    // and its count of one.
    drag->begin_drag(thumbnails, thumbnails[2], {300, 400}, &scheme);
    painted_window const three(*drag);
    EXPECT_TRUE(same_colour(three.at(50, 50), 255, 0, 0));
    EXPECT_GT(number_pixels(three), 10) << "\"3\" in the bottom-left corner";
}

TEST_F(GalleryThumbnailDragWin, EndingTheDragHidesTheWindowAndForgetsTheList) {
    drag->begin_drag(thumbnails, thumbnails[0], {300, 400}, &scheme);
    // The window has to be really visible first; otherwise the check after end_drag would pass for
    // a window that was never shown.
    drag->show_no_focus();
    pump();
    ASSERT_TRUE(IsWindowVisible(drag_hwnd()));
    drag->end_drag();
    EXPECT_FALSE(IsWindowVisible(drag_hwnd()));
    EXPECT_TRUE(drag->thumbnails.empty());
    EXPECT_EQ(drag->dragged, nullptr);
    EXPECT_EQ(drag->count, 0);
    // Painting after the end runs with a null dragged pointer, so it must cope with having no
    // picture. The probed point is the one that was red during a drag.
    painted_window const after(*drag);
    EXPECT_FALSE(same_colour(after.at(50, 50), 255, 0, 0)) << "nothing left to draw";
}

} // namespace
