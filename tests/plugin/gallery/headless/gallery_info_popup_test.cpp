// The progress popup's picture as the headless drawer records it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plugin/controls/color_scheme.h"
#include "plugin/gallery/gallery_info_popup.h"
#include "tests/plugin/controls/headless/drawn_calls.h"

namespace {

using calls = std::vector<std::string>;

// The popup is 240 x 40 and its text box leaves 20 free on the left and right, so 240 - 2 * 20 =
// 200 remain for the message. An empty message records no text call at all, only the background.
TEST(GalleryInfoPopupDraw, FillsItsBackgroundAndCentresTheMessageInItsTextBox) {
    ColorScheme scheme;
    // Red behind and blue for the text, so that swapped colours would show in the recorded calls.
    scheme.popup_back = {1, 0, 0, 1};
    scheme.popup_text = {0, 0, 1, 1};
    struct row {
        char const* message;
        calls expected;
    };
    row const rows[] = {
        {"Saving images...",
         {"rect 0 0 240 40 (1 0 0 1)", "text \"Saving images...\" 20 0 200 40 (0 0 1 1)"}},
        {"", {"rect 0 0 240 40 (1 0 0 1)"}},
    };
    for (row const& r : rows) {
        lxsdk::ui::window gallery;
        gallery.create("gallery", {0, 0, 600, 400}, 0);
        GalleryInfoPopup popup(&gallery, &scheme, r.message);
        EXPECT_EQ(popup.get_root_widget().rect, (lxsdk::math::ivec4{0, 0, 240, 40}));
        EXPECT_EQ(drawn_calls(popup.get_root_widget()), r.expected) << r.message;
    }
}

} // namespace
