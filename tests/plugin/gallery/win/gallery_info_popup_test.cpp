// The progress popup over a shown gallery-sized owner: where it opens and what it paints.

#include <windows.h>

#include <gtest/gtest.h>

#include "plugin/controls/color_scheme.h"
#include "plugin/gallery/gallery_info_popup.h"
#include "tests/lxsdk/ui/widgets/win/paint_probe.h"
#include "tests/support/win/shown_window.h"

namespace {

// The owner is the shown window at (50, 50), 300 x 200.
class GalleryInfoPopupWin : public ShownWindow {
protected:
    // The fill comes first because it would otherwise overwrite the two colours. White text on a
    // black background lets one threshold on a single channel tell text from background.
    void before_show() override {
        scheme.fill(0);
        scheme.popup_back = {0, 0, 0, 1};
        scheme.popup_text = {1, 1, 1, 1};
    }
    ColorScheme scheme;
};

TEST_F(GalleryInfoPopupWin, OpensCentredOnItsOwnerAndPaintsItsTextInTheMiddle) {
    GalleryInfoPopup popup(&w, &scheme, "Saving images...");
    auto const handle = static_cast<HWND>(popup.native_window->hwnd);
    EXPECT_EQ(GetWindow(handle, GW_OWNER), hwnd());
    EXPECT_FALSE(IsWindowVisible(handle)) << "the caller shows it";
    RECT placed{};
    GetWindowRect(handle, &placed);
    // The popup is 240 x 40, so a 300 x 200 owner leaves margins of 30 at each side and 80 above
    // and below.
    EXPECT_EQ(placed.left, left + (300 - 240) / 2);
    EXPECT_EQ(placed.top, top + (200 - 40) / 2);
    EXPECT_EQ(placed.right - placed.left, 240);
    EXPECT_EQ(placed.bottom - placed.top, 40);

    painted_window const painted(popup);
    // -1 stands for no text pixel found yet; if nothing is painted, first stays -1 and the
    // assertion below stops the test.
    int first = -1, last = -1, highest = -1, lowest = -1;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 240; ++x)
            if (painted.at(x, y).g > 128) {
                first = first < 0 || x < first ? x : first;
                last = x > last ? x : last;
                // Rows are scanned from the top, so the first hit fixes highest and the last hit
                // leaves lowest, while x needs a minimum and a maximum across rows.
                highest = highest < 0 ? y : highest;
                lowest = y;
            }
    ASSERT_GE(first, 20) << "text inside its box";
    EXPECT_LE(last, 220);
    EXPECT_GT(last - first, 60) << "the whole message";
    EXPECT_NEAR((first + last) / 2, 120, 3) << "centred across";
    EXPECT_NEAR((highest + lowest) / 2, 20, 3) << "centred down";
    EXPECT_TRUE(same_colour(painted.at(5, 5), 0, 0, 0)) << "the popup's background";
}

} // namespace
