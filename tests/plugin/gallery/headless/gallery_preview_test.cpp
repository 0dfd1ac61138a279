// The preview's grid, its title lines as the headless drawer records them, and its presses.
// No image decodes here, so every panel stays empty: the layout must not depend on it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lxsdk/filesystem/file_path.h"
#include "lxsdk/math/ivec4.h"
#include "lxsdk/ui/event_manager.h"
#include "lxsdk/ui/headless/native_drawer.h"
#include "lxsdk/ui/window.h"
#include "plugin/controls/color_scheme.h"
#include "plugin/gallery/gallery_preview.h"
#include "plugin/gallery/gallery_preview_title.h"
#include "tests/support/headless/recorded_paint.h"

using lxsdk::filesystem::file_path;
using lxsdk::math::ivec4;
using lxsdk::ui::event_info;
using lxsdk::ui::event_manager;
using lxsdk::ui::event_type;

namespace {

using rects = std::vector<ivec4>;

// Numbers start at 1, so shots(3)[2] is "captures/shot3.png". A shorter list is the beginning of a
// longer one, which the checks on paths build on.
std::vector<file_path> shots(int count) {
    std::vector<file_path> paths;
    for (int i = 1; i <= count; ++i)
        paths.emplace_back("captures/shot" + std::to_string(i) + ".png");
    return paths;
}

// Rectangles in the order of the panels, so comparing them checks which image gets which cell, not
// only that the cells are right.
rects panel_rects(GalleryPreview const& preview) {
    rects placed;
    for (auto const& panel : preview.panels)
        placed.push_back(panel->rect);
    return placed;
}

class GalleryPreviewLayout : public ::testing::Test {
protected:
    // The window has to be created before the preview, which is placed in its root widget.
    void SetUp() override {
        scheme.fill(0);
        w.create("gallery", {0, 0, 1000, 800}, 0);
        preview.create(w.get_root_widget(), {0, 0, 402, 302});
    }

    // Declared before the preview, which holds a pointer to it; members are destroyed in reverse
    // order, so the preview goes before the window and the scheme.
    ColorScheme scheme;
    lxsdk::ui::window w;
    GalleryPreview preview{nullptr, &scheme, nullptr};
};

// 402 x 302 leaves 200 x 150 per cell of a 2 x 2 grid; after the resize to 602 x 402, 300 x 200.
TEST_F(GalleryPreviewLayout, CellsFollowTheArrangementAndKeepItThroughAResize) {
    // A gap of 2 units separates the cells: (402 - 2) / 2 = 200 and (302 - 2) / 2 = 150, so the
    // second column starts at 202 and the second row at 152. Two images share only one direction
    // and keep the full size in the other. Arrangement 0 fills the grid by columns and 1 by rows,
    // which is why the second and third rectangles swap between the two rows with three images.
    struct row {
        char const* why;
        int images;
        int arrangement;
        rects before;
        rects after_resize;
    };
    std::vector<row> const rows = {
        {"one image fills the preview", 1, 0, {{0, 0, 402, 302}}, {{0, 0, 602, 402}}},
        {"two are stacked",
         2,
         0,
         {{0, 0, 402, 150}, {0, 152, 402, 150}},
         {{0, 0, 602, 200}, {0, 202, 602, 200}}},
        {"two side by side after A",
         2,
         1,
         {{0, 0, 200, 302}, {202, 0, 200, 302}},
         {{0, 0, 300, 402}, {302, 0, 300, 402}}},
        {"three column by column: top-left, bottom-left, top-right",
         3,
         0,
         {{0, 0, 200, 150}, {0, 152, 200, 150}, {202, 0, 200, 150}},
         {{0, 0, 300, 200}, {0, 202, 300, 200}, {302, 0, 300, 200}}},
        {"three row by row: top-left, top-right, bottom-left",
         3,
         1,
         {{0, 0, 200, 150}, {202, 0, 200, 150}, {0, 152, 200, 150}},
         {{0, 0, 300, 200}, {302, 0, 300, 200}, {0, 202, 300, 200}}},
        {"five show the first four",
         5,
         0,
         {{0, 0, 200, 150}, {0, 152, 200, 150}, {202, 0, 200, 150}, {202, 152, 200, 150}},
         {{0, 0, 300, 200}, {0, 202, 300, 200}, {302, 0, 300, 200}, {302, 202, 300, 200}}},
    };
    for (row const& r : rows) {
        SCOPED_TRACE(r.why);
        // The row before left the preview at 602 x 402, so the starting size has to be restored.
        preview.set_rect({0, 0, 402, 302});
        // Assigned before set_images, so that the panels are placed by this row's arrangement.
        preview.arrangement = r.arrangement;
        preview.set_images(shots(r.images));

        // The number of expected rectangles says how many images are shown: with five given, first
        // holds the leading four and the fifth must not appear in paths.
        std::vector<file_path> const all = shots(r.images);
        std::vector<file_path> const first(all.begin(),
                                           all.begin() + static_cast<long>(r.before.size()));
        EXPECT_EQ(preview.paths, first) << "in selection order";
        // These three must stop the test when they fail, because the loop below indexes the lists
        // by panel.
        ASSERT_EQ(preview.zoom_buttons.size(), r.before.size());
        ASSERT_EQ(preview.titles.size(), r.before.size());
        ASSERT_EQ(preview.views.size(), r.before.size());
        EXPECT_EQ(panel_rects(preview), r.before);

        preview.set_rect({0, 0, 602, 402});
        EXPECT_EQ(panel_rects(preview), r.after_resize);
        // Within a row of the table all cells are equally wide, so the first one serves for every
        // panel.
        int const cell = r.after_resize[0].w;
        for (std::size_t i = 0; i < preview.panels.size(); ++i) {
            EXPECT_EQ(preview.zoom_buttons[i]->parent, preview.panels[i].get());
            // The button keeps 6 units from the top and right edges: in a cell 300 wide it starts
            // at 274 and ends at 294. The title starts at 10 and is 260 wide, so it ends at 270, 4
            // before the button. Both are children of the panel, so these positions do not depend
            // on the cell's place in the grid.
            EXPECT_EQ(preview.zoom_buttons[i]->rect, (ivec4{cell - 26, 6, 20, 20}));
            EXPECT_EQ(preview.titles[i]->parent, preview.panels[i].get());
            EXPECT_EQ(preview.titles[i]->rect, (ivec4{10, 10, cell - 40, 20}));
        }
    }
}

// Without a lower limit a preview of width 0 would give cells of (0 - 2) / 2 = -1, and a title in
// an empty cell a width of 0 - 40 = -40. Both have to stop at 0.
TEST_F(GalleryPreviewLayout, APreviewSmallerThanItsGapsGivesEmptyCellsNeverNegativeOnes) {
    struct row {
        char const* why;
        ivec4 size;
        int arrangement;
    };
    row const rows[] = {
        {"no room at all", {0, 0, 0, 0}, 0},
        {"narrower than one gap", {0, 0, 1, 1}, 1},
        {"exactly the gaps", {0, 0, 2, 2}, 0},
        {"just past the gaps", {0, 0, 3, 3}, 1},
    };
    for (row const& r : rows) {
        SCOPED_TRACE(r.why);
        preview.arrangement = r.arrangement;
        // Small sizes are reached in two ways, by setting images in an already small preview and
        // by shrinking a filled one, since cells are placed on both occasions.
        for (bool const resized : {false, true}) {
            SCOPED_TRACE(resized ? "shrunk after the images were set" : "images set at that size");
            preview.set_rect(resized ? ivec4{0, 0, 402, 302} : r.size);
            preview.set_images(shots(4));
            preview.set_rect(r.size);
            EXPECT_GE(preview.cell_width, 0);
            EXPECT_GE(preview.cell_height, 0);
            for (std::size_t i = 0; i < preview.panels.size(); ++i) {
                EXPECT_GE(preview.panels[i]->rect.w, 0);
                EXPECT_GE(preview.panels[i]->rect.h, 0);
                EXPECT_GE(preview.titles[i]->rect.w, 0);
            }
        }
    }

    // An empty list removes the panels and views of the images set before.
    preview.set_images({});
    EXPECT_TRUE(preview.panels.empty());
    EXPECT_TRUE(preview.views.empty());
    preview.set_rect({0, 0, 10, 10});
    EXPECT_TRUE(preview.panels.empty()) << "a resize of an empty preview places nothing";
}

// A preview of its own is needed because the fixture's has no handler. The second panel is
// pressed, so a handler that got the preview or the first panel as sender would fail.
TEST_F(GalleryPreviewLayout, APressOnAnImagePanelRunsTheGivenHandlerWithThePanelAsSender) {
    // Declared before the preview, whose handler refers to it.
    std::vector<lxsdk::ui::event_object*> pressed;
    GalleryPreview own(nullptr, &scheme,
                       [&](event_info const& info) { pressed.push_back(info.sender); });
    own.create(w.get_root_widget(), {0, 0, 402, 302});
    own.set_images(shots(2));
    ASSERT_EQ(own.panels.size(), 2u);
    event_manager::instance().fire_event(own.panels[1].get(), event_type::mouse_down, 1);
    EXPECT_EQ(pressed, (std::vector<lxsdk::ui::event_object*>{own.panels[1].get()}));
}

// An unknown bitmap and a null pointer both give an empty path rather than an error. The last
// check shows that lookup works for a bitmap that is owned: the third one belongs to the third
// path.
TEST_F(GalleryPreviewLayout, PathOfABitmapNoPanelOwnsIsEmpty) {
    preview.set_images(shots(3));
    lxsdk::ui::bitmap foreign;
    EXPECT_TRUE(preview.path_of(&foreign).empty());
    EXPECT_TRUE(preview.path_of(nullptr).empty());
    std::vector<lxsdk::ui::bitmap*> const bitmaps = preview.get_bitmaps();
    ASSERT_EQ(bitmaps.size(), 3u);
    EXPECT_EQ(preview.path_of(bitmaps[2]), shots(3)[2]);
}

// The title's text calls in its own units: the layout rectangle, where the drawing may land
// ({left, top, right, bottom}, relative to the title) and the colour. The headless drawer
// measures 6 units per character at size 12, plus one.
struct text_call {
    std::string text;
    ivec4 layout;
    ivec4 clip;
    lxsdk::math::vec4 color;
    // Compares every member, the colour's floats exactly, so the expected colours must be the same
    // float values that the title computes.
    friend bool operator==(text_call const&, text_call const&) = default;
};

// Lets a failed comparison print the calls readably. It has to be in the namespace of text_call,
// where the test library's printer finds it by argument type.
std::ostream& operator<<(std::ostream& out, text_call const& c) {
    return out << '"' << c.text << "\" " << c.layout.x << ' ' << c.layout.y << ' ' << c.layout.w
               << ' ' << c.layout.h << " clip " << c.clip.x << ' ' << c.clip.y << ' ' << c.clip.w
               << ' ' << c.clip.h << " (" << c.color.r << ' ' << c.color.g << ' ' << c.color.b
               << ' ' << c.color.a << ')';
}

// Collects only the text operations, in drawing order, and checks the font and alignment on the
// way, so the table need not repeat them.
std::vector<text_call> text_calls(GalleryPreviewTitle& title) {
    using lxsdk::ui::drawn_operation;
    // The recorded clip is in window coordinates and its w and h are the right and bottom edges,
    // so the origin is taken off all four values. For a title at 30, 40 a clip of {30, 40, 230,
    // 60} becomes {0, 0, 200, 20}. The layout rectangle is already relative to the title and is
    // used as it is.
    lxsdk::math::_vec2<int> const origin = title.calc_absolute_pos();
    std::vector<text_call> calls;
    for (drawn_operation const& op : recorded_paint(title)) {
        if (op.what != drawn_operation::kind::text)
            continue;
        EXPECT_EQ(op.font_family, "tahoma");
        EXPECT_EQ(op.font_size, 12.0f);
        EXPECT_EQ(op.align, lxsdk::ui::text_align::left);
        EXPECT_EQ(op.valign, lxsdk::ui::text_valign::center);
        calls.push_back({op.text,
                         op.rect,
                         {op.clip.x - origin.x, op.clip.y - origin.y, op.clip.w - origin.x,
                          op.clip.h - origin.y},
                         op.color});
    }
    return calls;
}

// Each text is drawn twice, first a shade one unit right and down, then the text itself on top.
// The name is the file name without folder and extension. "shot" measures 4 * 6 + 1 = 25, and the
// size text follows 20 units later, at 45. A name that is too wide keeps its layout of 247 but is
// clipped at 79; the dots start there and the size text at 79 + 20 = 99. "thirteen_char" measures
// 13 * 6 + 1 = 79, which just fits, so it gets no dots.
TEST(GalleryPreviewTitleDraw, ALongNameIsCutWithDotsAndTheSizeTextFollowsTheNameOrTheCut) {
    ColorScheme scheme;
    scheme.fill(0);
    scheme.gallery_text = {0.25f, 0.5f, 1.0f, 1.0f};
    lxsdk::math::vec4 const text{0.25f, 0.5f, 1.0f, 1.0f};
    // The shade is the inverse of the text colour in each channel, 1 - 0.25 = 0.75 for red, with
    // the alpha left alone.
    lxsdk::math::vec4 const shade{0.75f, 0.5f, 0.0f, 1.0f};
    // The size text uses the same two colours with an alpha of 0.6.
    lxsdk::math::vec4 const text_faint{0.25f, 0.5f, 1.0f, 0.6f};
    lxsdk::math::vec4 const shade_faint{0.75f, 0.5f, 0.0f, 0.6f};
    // Only the title's own rectangle (200 x 20) limits what is not clipped further.
    ivec4 const whole{0, 0, 200, 20};

    struct row {
        char const* why;
        char const* file;
        std::vector<text_call> expected;
    };
    // "Full: 1920x1080" measures 91: the name gets at most 200 - 91 - 30 = 79 units.
    std::vector<row> const rows = {
        {"a short name (25 units) is whole and the size text follows it",
         "C:/captures/shot.png",
         {{"shot", {1, 1, 25, 20}, {1, 1, 26, 20}, shade},
          {"shot", {0, 0, 25, 20}, {0, 0, 25, 20}, text},
          {"Full: 1920x1080", {46, 1, 300, 20}, whole, shade_faint},
          {"Full: 1920x1080", {45, 0, 300, 20}, whole, text_faint}}},
        {"a name of 247 units is cut at 79, then dots, then the size text",
         "C:/captures/a_rather_long_capture_name_of_forty_chars.jpg",
         {{"a_rather_long_capture_name_of_forty_chars", {1, 1, 247, 20}, {1, 1, 80, 20}, shade},
          {"a_rather_long_capture_name_of_forty_chars", {0, 0, 247, 20}, {0, 0, 79, 20}, text},
          {"...", {80, 1, 20, 20}, whole, shade},
          {"...", {79, 0, 20, 20}, whole, text},
          {"Full: 1920x1080", {100, 1, 300, 20}, whole, shade_faint},
          {"Full: 1920x1080", {99, 0, 300, 20}, whole, text_faint}}},
        {"a name exactly as wide as its room is not cut",
         "C:/captures/thirteen_char.png",
         {{"thirteen_char", {1, 1, 79, 20}, {1, 1, 80, 20}, shade},
          {"thirteen_char", {0, 0, 79, 20}, {0, 0, 79, 20}, text},
          {"Full: 1920x1080", {100, 1, 300, 20}, whole, shade_faint},
          {"Full: 1920x1080", {99, 0, 300, 20}, whole, text_faint}}},
    };
    for (row const& r : rows) {
        SCOPED_TRACE(r.why);
        lxsdk::ui::window w;
        w.create("title", {0, 0, 400, 100}, 0);
        GalleryPreviewTitle title(file_path(r.file), {1920, 1080}, &scheme);
        // Placed away from the window's corner, so that mixing up window and title coordinates
        // would change the recorded clips.
        title.create(w.get_root_widget(), {30, 40, 200, 20});
        EXPECT_EQ(title.size_text, "Full: 1920x1080");
        EXPECT_EQ(text_calls(title), r.expected);
    }
}

} // namespace
