// The preview in a real window over real PNG and JPEG files: what the panels load, the 100 %
// and fitted views switched by Z and by the corner buttons, and the zoom keys at the cursor.

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lxsdk/filesystem/file_path.h"
#include "lxsdk/math/vec2.h"
#include "lxsdk/ui/bitmap.h"
#include "lxsdk/ui/event_manager.h"
#include "plugin/controls/color_scheme.h"
#include "plugin/gallery/gallery_preview.h"
#include "tests/support/temp_folder.h"
#include "tests/support/win/image_pixels.h"
#include "tests/support/win/shown_window.h"

using lxsdk::filesystem::file_path;
using lxsdk::filesystem::testing::temp_folder;
using lxsdk::math::_vec2;
using lxsdk::ui::event_manager;
using lxsdk::ui::event_type;

namespace {

// The preview lies at (50, 50) of a 500 x 400 window, 402 x 302: two images are stacked in
// cells of 402 x 150 at y 0 and y 152.
class GalleryPreviewWin : public ShownWindow {
protected:
    // This must match the position in before_show, because cursor_in_preview adds it to each
    // point.
    static constexpr _vec2<int> preview_origin{50, 50};

    GalleryPreviewWin() : ShownWindow(500, 400) {}

    // The preview has held a pointer to dark since construction, so both schemes get their values
    // before the base class sets up the window.
    void SetUp() override {
        dark.fill(0);
        light.fill(1);
        ShownWindow::SetUp();
    }

    // The height is two cells of 150 and a gap of 2, which is 302; the width leaves room for two
    // columns of 200 with the same gap.
    void before_show() override { preview.create(w.get_root_widget(), {50, 50, 402, 302}); }

    // An image of `size` pixels written as PNG, or as JPEG for a name ending in ".jpg".
    file_path image_file(std::string const& name, _vec2<int> size) {
        lxsdk::ui::bitmap image;
        fill(image, size, 40, 90, 200, 255);
        file_path const path = folder / name;
        bool const jpeg = name.ends_with(".jpg");
        // A fatal assertion needs a function that returns void, so a failed save is recorded here
        // and the path is returned all the same.
        EXPECT_TRUE(image.save_file(path, jpeg ? 2 : 1)) << name;
        return path;
    }

    // The cursor at a point of the preview, settled where the toolkit reads it.
    void cursor_in_preview(_vec2<int> p) {
        cursor_settled_at(preview_origin.x + p.x, preview_origin.y + p.y);
    }

    // Tests compare the data pointer of this image with the images in a scheme, which tells both
    // which icon a button shows and which scheme it came from.
    static lxsdk::ui::image_stream icon(lxsdk::ui::GenericButton const& button) {
        return button.theme.get_theme_image("button_back_image");
    }

    // The zooms come in panel order, so a whole view state can be compared with one vector.
    std::vector<float> zooms() const {
        std::vector<float> z;
        for (auto const& panel : preview.panels)
            z.push_back(panel->zoom);
        return z;
    }

    ColorScheme dark;
    ColorScheme light;
    temp_folder folder;
    // Declared last, the preview is destroyed first, while the schemes it points to and the folder
    // its images came from still exist.
    GalleryPreview preview{nullptr, &dark, nullptr};
};

TEST_F(GalleryPreviewWin, FiveSelectedShowTheFirstFourEachWithItsOwnFile) {
    // The names are out of alphabetical order on purpose: sorting would give a, b, c, d, whereas
    // the expected four are e, b, d, a.
    std::vector<file_path> const selected = {
        image_file("e.png", {800, 600}), image_file("b.jpg", {640, 480}),
        image_file("d.png", {1024, 576}), image_file("a.png", {300, 700}),
        image_file("c.png", {500, 500})};
    preview.set_images(selected);

    std::vector<file_path> const first_four(selected.begin(), selected.begin() + 4);
    EXPECT_EQ(preview.paths, first_four) << "in selection order, not by name";
    std::vector<_vec2<int>> const sizes = {{800, 600}, {640, 480}, {1024, 576}, {300, 700}};
    std::vector<lxsdk::ui::bitmap*> const bitmaps = preview.get_bitmaps();
    ASSERT_EQ(preview.panels.size(), 4u);
    ASSERT_EQ(bitmaps.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(preview.panels[i]->image.is_loaded());
        EXPECT_EQ(preview.panels[i]->image_size, sizes[i]);
        EXPECT_EQ(preview.titles[i]->size_text,
                  "Full: " + std::to_string(sizes[i].x) + "x" + std::to_string(sizes[i].y));
        // The bitmaps are the panels' own objects rather than copies, and path_of relies on that:
        // it finds a path by the bitmap's address.
        EXPECT_EQ(bitmaps[i], &preview.panels[i]->image);
        EXPECT_EQ(preview.path_of(bitmaps[i]), selected[i]);
        // The view saved for each panel has to equal the zoom it opened with, since switching back
        // from 100 % returns to the saved view.
        EXPECT_FLOAT_EQ(preview.views[i].zoom, preview.panels[i]->zoom) << "the fitted view";
    }

    // This bitmap holds the same picture as a selected file, but its address belongs to no panel,
    // so the answer is an empty path and not a match by content.
    lxsdk::ui::bitmap foreign;
    EXPECT_TRUE(foreign.load_file(selected[4]));
    EXPECT_TRUE(preview.path_of(&foreign).empty()) << "the fifth file's bitmap, but no panel's";
}

TEST_F(GalleryPreviewWin, AFileThatNoLongerLoadsLeavesItsPanelEmpty) {
    file_path const good = image_file("good.png", {800, 600});
    file_path const damaged = folder / "damaged.png";
    // The bytes begin with a valid PNG signature, so a check of the signature alone would accept
    // the file; the failure has to come from decoding.
    lxsdk::filesystem::testing::write_file(damaged, "\x89PNG\r\n\x1a\n not a picture at all");
    std::string const whole =
        lxsdk::filesystem::testing::read_file(image_file("cut.jpg", {800, 600}));
    file_path const cut = folder / "cut.jpg";
    // This overwrites the whole JPEG, which image_file wrote under the same name, with its first
    // eighth.
    lxsdk::filesystem::testing::write_file(cut, whole.substr(0, whole.size() / 8));

    EXPECT_NO_THROW(preview.set_images({folder / "deleted.png", damaged, cut, good}));

    ASSERT_EQ(preview.panels.size(), 4u);
    std::vector<bool> loaded;
    for (auto const& panel : preview.panels)
        loaded.push_back(panel->image.is_loaded());
    // The flags follow the order passed to set_images. A failed file keeps its place, so the good
    // one stays fourth and does not move up.
    EXPECT_EQ(loaded, (std::vector<bool>{false, false, false, true}));
    EXPECT_EQ(preview.titles.size(), 4u);
    // Four images make two columns and two rows: 200 + 2 gives x 202 and 150 + 2 gives y 152 for
    // the last cell, even though the other three are empty.
    EXPECT_EQ(preview.panels[3]->rect, (lxsdk::math::ivec4{202, 152, 200, 150}));

    // The switch passes over three panels that have no bitmap; it must neither throw on them nor
    // stop before the loaded one.
    EXPECT_NO_THROW(preview.toggle_actual_size());
    EXPECT_FLOAT_EQ(preview.panels[3]->zoom, 1.0f) << "the loaded panel still switches";
}

TEST_F(GalleryPreviewWin, ZAfterAWheelZoomShowsEveryPanelAt100AndZAgainTheFittedViews) {
    preview.set_images({image_file("a.png", {800, 600}), image_file("b.jpg", {640, 480})});
    // A fitted zoom is the smaller of the two side ratios. For 800 x 600 in a 402 x 150 cell that
    // is 150 / 600 = 0.25, and for 640 x 480 it is 150 / 480 = 0.3125. Both are exact in a float,
    // so the vectors can be compared for equality.
    std::vector<float> const fitted = {0.25f, 0.3125f};
    ASSERT_EQ(zooms(), fitted);

    // y 60 lies in the upper cell, which covers y 0 to 149, so the step reaches the first panel
    // alone.
    cursor_in_preview({100, 60});
    preview.zoom_at_cursor(true);
    EXPECT_FLOAT_EQ(preview.panels[0]->zoom, 0.25f * 1.1f) << "one wheel step on the first";
    EXPECT_FLOAT_EQ(preview.panels[1]->zoom, 0.3125f);

    // The panels now stand at different distances from their fitted views, 0.275 against 0.25 for
    // the first, yet one switch must bring both to 1.
    preview.toggle_actual_size();
    EXPECT_EQ(zooms(), (std::vector<float>{1.0f, 1.0f}));
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(preview.panels[i]->pan, (_vec2<int>{0, 0}));
        // The icon shows what the next press will do: at 100 % it offers the fitted view, and in
        // the fitted view it offers 100 %.
        EXPECT_EQ(icon(*preview.zoom_buttons[i]).data, dark.fit_image.data);
    }

    preview.toggle_actual_size();
    EXPECT_EQ(zooms(), fitted) << "the views saved at loading, not the wheel's";
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(preview.panels[i]->pan, (_vec2<int>{0, 0}));
        EXPECT_EQ(icon(*preview.zoom_buttons[i]).data, dark.actual_size_image.data);
    }
}

TEST_F(GalleryPreviewWin, ACornerButtonSwitchesItsOwnPanelAndTheSchemeFollowsTheZoom) {
    preview.set_images({image_file("a.png", {800, 600}), image_file("b.png", {640, 480})});
    // If both icons shared their data, the icon checks below would pass whichever one a button
    // showed.
    ASSERT_NE(dark.fit_image.data, dark.actual_size_image.data);

    // The action event is fired at the button directly, without a cursor or a click, so the test
    // covers the handler and not the hit test.
    event_manager::instance().fire_event(preview.zoom_buttons[1].get(), event_type::action, 0);
    EXPECT_EQ(zooms(), (std::vector<float>{0.25f, 1.0f}));
    EXPECT_EQ(icon(*preview.zoom_buttons[1]).data, dark.fit_image.data);

    // The panels are in different states here, so the new scheme has to pick each icon by its own
    // panel's zoom: the first is fitted and the second is at 100 %.
    preview.apply_color_scheme(&light);
    EXPECT_EQ(icon(*preview.zoom_buttons[0]).data, light.actual_size_image.data);
    EXPECT_EQ(icon(*preview.zoom_buttons[1]).data, light.fit_image.data);
    EXPECT_EQ(preview.panels[0]->theme.get_theme_color("default_back_color"),
              light.gallery_second_pane);
    EXPECT_EQ(preview.titles[0]->scheme, &light);

    // Changing the scheme must not lose the saved view, so the second panel returns to 0.3125.
    event_manager::instance().fire_event(preview.zoom_buttons[1].get(), event_type::action, 0);
    EXPECT_EQ(zooms(), (std::vector<float>{0.25f, 0.3125f}));
    EXPECT_EQ(icon(*preview.zoom_buttons[1]).data, light.actual_size_image.data);
}

TEST_F(GalleryPreviewWin, ZoomKeysActOnlyOnThePanelUnderTheCursor) {
    struct row {
        char const* why;
        _vec2<int> cursor; // in the preview
        int zoomed;        // the panel that zooms, -1 for none
    };
    // The cells cover y 0 to 149 and 152 to 301, so y 151 is in the gap. The edge rows show that a
    // panel's first column and first row do not count as inside it: x 0 and y 152 zoom nothing.
    row const rows[] = {
        {"outside the window", {-80, -80}, -1},
        {"in the gap between the panels", {200, 151}, -1},
        {"on a panel's left edge", {0, 60}, -1},
        {"on a panel's top edge", {200, 152}, -1},
        {"inside the second panel", {200, 230}, 1},
    };
    file_path const a = image_file("a.png", {800, 600});
    file_path const b = image_file("b.png", {640, 480});
    for (row const& r : rows) {
        SCOPED_TRACE(r.why);
        // The images are loaded again for each row and the expectation is read afterwards, so a
        // zoom made by an earlier row cannot be mistaken for this one's.
        preview.set_images({a, b});
        std::vector<float> expected = zooms();
        // The test for -1 has to come before the cast, which would turn it into a huge index.
        if (r.zoomed >= 0)
            expected[static_cast<std::size_t>(r.zoomed)] *= 1.1f;
        cursor_in_preview(r.cursor);
        preview.zoom_at_cursor(true);
        std::vector<float> const now = zooms();
        ASSERT_EQ(now.size(), expected.size());
        for (std::size_t i = 0; i < now.size(); ++i)
            EXPECT_FLOAT_EQ(now[i], expected[i]) << "panel " << i;
    }
}

} // namespace
