// The gallery button painted by the platform's drawer with a real icon: where the icon lands
// tells where the whole group (icon, 5 units, caption, 4 units, badge) was centred.

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "lxsdk/ui/bitmap.h"
#include "lxsdk/ui/drawer.h"
#include "lxsdk/ui/event_manager.h"
#include "lxsdk/ui/image_stream.h"
#include "plugin/gallery/gallery_button.h"
#include "tests/lxsdk/ui/widgets/win/paint_probe.h"
#include "tests/support/win/image_pixels.h"
#include "tests/support/win/shown_window.h"

using lxsdk::math::vec4;

namespace {

constexpr int icon_width = 12;
constexpr int frame_height = 12;

// A 90 x 18 "Delete" button at (10, 10) on black, white text, with a 12 x 12 icon of two
// frames: green normally, blue while hovered.
class GalleryButtonWin : public ShownWindow {
protected:
    void before_show() override {
        // The two frames lie one above the other in a 12 x 24 strip: rows 0 to 11 are the normal
        // icon, rows 12 to 23 the hovered one.
        lxsdk::ui::bitmap strip;
        strip.create({icon_width, 2 * frame_height});
        auto const data = strip.lock();
        for (int y = 0; y < 2 * frame_height; ++y)
            for (int x = 0; x < icon_width; ++x) {
                std::uint8_t* p = pixel_at(data, x, y);
                bool const first_frame = y < frame_height;
                // Bytes run blue, green, red, alpha, so the first frame comes out green and the
                // second blue.
                p[0] = first_frame ? 0 : 255;
                p[1] = first_frame ? 255 : 0;
                p[2] = 0;
                p[3] = 255;
            }
        strip.unlock(data);
        strip.save_png(icon_png);
        ASSERT_FALSE(icon_png.empty());

        button.create(w.get_root_widget(), {10, 10, 90, 18});
        button.set_text("Delete");
        lxsdk::ui::theme& look = button.theme;
        // Background and hover border are black in both states, so any lit pixel inside the button
        // belongs to the icon or the text.
        look.set_theme_style("button_color_normal", vec4{0, 0, 0, 1});
        look.set_theme_style("button_color_hover", vec4{0, 0, 0, 1});
        look.set_theme_style("button_border_color_hover", vec4{0, 0, 0, 1});
        look.set_theme_style("button_font_color", vec4{1, 1, 1, 1});
        look.set_theme_style("button_font_color_hover", vec4{1, 1, 1, 1});
        // The stream is given a pointer into icon_png, a member, so the bytes live on after this
        // method returns.
        look.set_theme_style("button_back_image",
                             lxsdk::ui::image_stream{icon_png.data(), icon_png.size(), 2, 1.0f});
    }

    // The width the button measures a text at: its default font, tahoma 11 bold.
    int text_width(std::string const& text) {
        w.drawer->set_text_font("tahoma", 11.0f, lxsdk::ui::font_weight::bold,
                                lxsdk::ui::font_style::normal);
        return text.empty() ? 0 : w.drawer->calc_text_size(text, {0, 0}).x;
    }

    // Declared ahead of the button and therefore destroyed after it, because the button's theme
    // was given a pointer to these bytes.
    std::vector<std::uint8_t> icon_png;
    GalleryButton button{false};
};

TEST_F(GalleryButtonWin, IconCaptionAndBadgeAreCentredAsOneGroup) {
    struct row {
        char const* why;
        std::string badge;
        bool hovered;
        int g, b; // the icon frame's colour
    };
    // The hovered row comes last, since no mouse_leave is fired to undo it.
    row const rows[] = {
        {"five selected: the badge takes part", "(5)", false, 255, 0},
        {"one selected: icon and caption alone", "", false, 255, 0},
        {"hovered: the second frame", "(5)", true, 0, 255},
    };
    for (row const& r : rows) {
        button.badge = r.badge;
        if (r.hovered)
            lxsdk::ui::event_manager::instance().fire_event(&button,
                                                            lxsdk::ui::event_type::mouse_enter, 0);
        int const caption = text_width("Delete");
        int const badge = text_width(r.badge);
        ASSERT_GT(caption, 20) << "the test font is there";
        // The 9 is both gaps, 5 + 4, and stays 9 even without a badge. With a caption of 40 and no
        // badge, x0 is (90 - 12 - 0 - 40 - 9) / 2 = 14; a badge of 16 makes it 6.
        int const x0 = (90 - icon_width - badge - caption - 9) / 2;

        painted_window const painted(w);
        int const icon_x = 10 + x0;
        int const icon_y = 10 + (18 - frame_height) / 2;
        // Two opposite corners must show the frame's colour and the pixels just left and right
        // must be black, which pins both the icon's place and its width.
        EXPECT_TRUE(same_colour(painted.at(icon_x, icon_y), 0, r.g, r.b)) << r.why;
        EXPECT_TRUE(same_colour(painted.at(icon_x + icon_width - 1, icon_y + frame_height - 1), 0,
                                r.g, r.b))
            << r.why;
        EXPECT_TRUE(same_colour(painted.at(icon_x - 1, icon_y + 5), 0, 0, 0)) << r.why;
        EXPECT_TRUE(same_colour(painted.at(icon_x + icon_width, icon_y + 5), 0, 0, 0)) << r.why;

        // Lit text pixels start after the 5-unit gap and end inside the group.
        int first = -1, last = -1;
        // The scan starts right of the icon, as the normal icon's own green would pass the
        // threshold, and stops at the button's right edge, 10 + 90.
        for (int x = icon_x + icon_width; x < 100; ++x)
            for (int y = 10; y < 28; ++y)
                if (painted.at(x, y).g > 100) {
                    first = first < 0 ? x : first;
                    last = x;
                }
        // Unlike x0, the group's end counts the 4-unit gap only when there is a badge to follow
        // it.
        int const group_end = icon_x + icon_width + 5 + caption + (r.badge.empty() ? 0 : 4 + badge);
        // Had no text been painted, first would still be -1 and fail here.
        EXPECT_GE(first, icon_x + icon_width + 5) << r.why;
        // Glyphs rarely fill their measured width to the pixel, hence a slack of 3 here and 4 at
        // the end.
        EXPECT_LE(first, icon_x + icon_width + 5 + 3) << r.why;
        EXPECT_LE(last, group_end) << r.why;
        EXPECT_GE(last, group_end - 4) << r.why;
    }
}

} // namespace
