// The Cocoa drawer through a toolkit window, checked by coarse probes of what the window shows.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "lxsdk/filesystem/file_path.h"
#include "lxsdk/ui/bitmap.h"
#include "lxsdk/ui/drawer.h"
#include "lxsdk/ui/window.h"
#include "tests/support/cocoa/painted_widget.h"
#include "tests/support/cocoa/window_capture.h"

namespace lxsdk::ui {
namespace {

using namespace testing;

// The extent of the dark pixels (channels under 100 of 255 on average) inside `area`: {left, top,
// right, bottom}, or all -1 when there are none.
math::ivec4 ink(captured_window const& shot, math::ivec4 const& area) {
    math::ivec4 found{-1, -1, -1, -1};
    for (int y = area.y; y < area.y + area.h; ++y)
        for (int x = area.x; x < area.x + area.w; ++x) {
            captured_window::rgba const p = shot.at(x, y);
            if (p[0] + p[1] + p[2] >= 3 * 100)
                continue;
            found = found.x < 0 ? math::ivec4{x, y, x, y}
                                : math::ivec4{std::min(found.x, x), std::min(found.y, y),
                                              std::max(found.w, x), std::max(found.h, y)};
        }
    return found;
}

class CocoaDrawer : public ::testing::Test {
protected:
    void SetUp() override { w.create("probes", {40, 40, 200, 120}, 0); }

    // A widget of the window, at `area` of `parent` (the root without one).
    painted_widget& add(math::ivec4 const& area, painted_widget::painter paint,
                        widget* parent = nullptr) {
        widgets.push_back(std::make_unique<painted_widget>(w, std::move(paint)));
        widgets.back()->create(parent ? *parent : w.get_root_widget(), area);
        return *widgets.back();
    }

    static painted_widget::painter fill(math::vec4 const& colour) {
        return [colour](drawer& d) {
            d.set_brush_color(colour);
            d.draw_rect({0, 0, 1000, 1000});
        };
    }

    window w;
    std::vector<std::unique_ptr<painted_widget>> widgets;
};

TEST_F(CocoaDrawer, FillsAndBordersLandOnTheirRectangles) {
    add({0, 0, 200, 120}, [](drawer& d) {
        d.set_brush_color(red);
        d.draw_rect({10, 10, 30, 20});
        d.set_pen_color(blue, 2);
        d.set_pen_style(pen_style::dotted);
        d.draw_rect_border({60, 10, 30, 20});
    });
    captured_window const shot = capture_window(w);
    probe const probes[] = {
        {10, 10, red, "the fill's top-left pixel"},
        {39, 29, red, "its bottom-right pixel"},
        {9, 15, {}, "left of the fill"},
        {40, 15, {}, "right of the fill"},
        {20, 30, {}, "under the fill"},
        {60, 10, blue, "the border's corner"},
        {61, 20, blue, "its 2-unit left edge, inside the rectangle"},
        {88, 28, blue, "its bottom-right corner, inside"},
        {75, 11, blue, "its top edge is solid with a dotted pen"},
        {76, 11, blue, "... at every unit"},
        {75, 20, {}, "inside the border"},
        {59, 20, {}, "left of the border"},
        {90, 20, {}, "right of the border"},
    };
    EXPECT_THAT(failed_probes(shot, probes), ::testing::IsEmpty());
}

TEST_F(CocoaDrawer, DottedLinesAreDashedOneOnOneOff) {
    add({0, 0, 200, 120}, [](drawer& d) {
        d.set_pen_color(black, 2);
        d.draw_line({10, 20}, {110, 20});
        d.set_pen_style(pen_style::dotted);
        d.draw_line({10, 60}, {110, 60});
        d.set_pen_style(pen_style::solid);
        d.draw_line({10, 100}, {110, 100});
    });
    captured_window const shot = capture_window(w);
    struct row {
        int y;
        int min_inked, max_inked; // of the 100 units along the line
        int min_gaps;
        char const* why;
    };
    row const rows[] = {
        {20, 98, 100, 0, "a solid line covers its length"},
        {60, 35, 65, 30, "a dotted one every other unit"},
        {100, 98, 100, 0, "solid again after the dotted style"},
    };
    for (row const& r : rows) {
        int inked = 0;
        int gaps = 0;
        bool previous = true;
        for (int x = 10; x < 110; ++x) {
            // The 2-unit pen covers the rows above and below the line's centre.
            bool const dark = ink(shot, {x, r.y - 1, 1, 2}).x >= 0;
            inked += dark;
            gaps += previous && !dark;
            previous = dark;
        }
        EXPECT_GE(inked, r.min_inked) << r.why;
        EXPECT_LE(inked, r.max_inked) << r.why;
        EXPECT_GE(gaps, r.min_gaps) << r.why;
        EXPECT_EQ(ink(shot, {10, r.y - 6, 100, 4}).x, -1) << r.why << ": nothing above";
    }
}

TEST_F(CocoaDrawer, NestedWidgetsAreClippedToTheirParents) {
    painted_widget& parent = add({20, 20, 60, 40}, fill(green));
    painted_widget& child = add({30, 10, 60, 20}, fill(red), &parent);
    add({5, 5, 10, 10}, fill(blue), &child);
    captured_window const shot = capture_window(w);
    probe const probes[] = {
        {25, 25, green, "the parent"},
        {50, 55, green, "the parent below its child"},
        {70, 32, red, "the child, offset by its parent"},
        {79, 49, red, "the child up to the parent's edge"},
        {57, 37, blue, "the grandchild, offsets accumulated"},
        {81, 35, {}, "the child beyond its parent is clipped away"},
        {100, 40, {}, "... all of it"},
        {19, 20, {}, "outside the parent"},
    };
    EXPECT_THAT(failed_probes(shot, probes), ::testing::IsEmpty());
}

TEST_F(CocoaDrawer, TextIsDrawnInTheBoxOfItsAlignment) {
    struct row {
        text_align align;
        text_valign valign;
        math::_vec2<int> centre; // of the ink of "HHHH" in the box {10, 10, 180, 60}
        char const* why;
    };
    // Capitals of 11 points stand about 8 high and the four 26 wide: at the top they start
    // a unit right of the box's left edge, centred they sit a little above the middle (the
    // line's descent lies below them), at the bottom their foot is 2 above the box's.
    row const rows[] = {
        {text_align::left, text_valign::top, {24, 14}, "top left"},
        {text_align::center, text_valign::center, {100, 36}, "centred both ways"},
        {text_align::right, text_valign::bottom, {176, 64}, "bottom right"},
    };
    math::ivec4 const box{10, 10, 180, 60};
    for (row const& r : rows) {
        window each;
        each.create("text", {40, 40, 200, 80}, 0);
        painted_widget label(each, [&](drawer& d) {
            d.set_text_color(black);
            d.set_text_font("Tahoma", 11, font_weight::normal, font_style::normal);
            d.set_text_format(r.align, r.valign);
            d.draw_text(box, "HHHH");
        });
        label.create(each.get_root_widget(), {0, 0, 200, 80});
        math::ivec4 const found = ink(capture_window(each), box);
        ASSERT_GE(found.x, 0) << r.why << ": no text drawn";
        EXPECT_NEAR((found.x + found.w) / 2, r.centre.x, 4) << r.why;
        EXPECT_NEAR((found.y + found.h) / 2, r.centre.y, 4) << r.why;
    }
}

TEST_F(CocoaDrawer, AFamilyTheFontManagerLacksFallsBackToTheSystemFont) {
    math::_vec2<int> measured;
    add({0, 0, 200, 120}, [&](drawer& d) {
        d.set_text_color(black);
        d.set_text_font("No Such Family", 30, font_weight::bold, font_style::italic);
        d.draw_text({10, 10, 180, 60}, "HHHH");
        measured = d.calc_text_size("HHHH", {0, 0});
    });
    math::ivec4 const found = ink(capture_window(w), {0, 0, 200, 120});
    ASSERT_GE(found.x, 0) << "no text drawn";
    // Capitals of 30 points stand about 21 high; AppKit's default font would be 12 points.
    EXPECT_GT(found.h - found.y, 16) << "a font of the size asked for";
    EXPECT_LT(found.h - found.y, 28) << "a font of the size asked for";
    EXPECT_GT(measured.y, 30);
}

// The themes name their families in lower case, as the Windows drawer takes them.
TEST_F(CocoaDrawer, FamiliesAreFoundWhateverTheirCase) {
    std::string const text = "Quorvel Installer WWW";
    std::vector<math::_vec2<int>> sizes;
    math::_vec2<int> system;
    add({0, 0, 200, 120}, [&](drawer& d) {
        for (char const* family : {"Tahoma", "tahoma", "TAHOMA"}) {
            d.set_text_font(family, 11, font_weight::normal, font_style::normal);
            sizes.push_back(d.calc_text_size(text, {0, 0}));
        }
        d.set_text_font("No Such Family", 11, font_weight::normal, font_style::normal);
        system = d.calc_text_size(text, {0, 0});
    });
    capture_window(w);
    ASSERT_EQ(sizes.size(), 3u);
    EXPECT_NE(sizes[0], system) << "the test fonts hold Tahoma, which is not the system font";
    EXPECT_EQ(sizes[1], sizes[0]) << "\"tahoma\" is Tahoma";
    EXPECT_EQ(sizes[2], sizes[0]) << "\"TAHOMA\" is Tahoma";
}

// The font manager answers only exact weights; a weight the family lacks takes its nearest
// face, never the system font.
TEST_F(CocoaDrawer, BoldAndLightTextKeepTheirFamily) {
    std::string const text = "Quorvel Installer WWW";
    struct measured {
        math::_vec2<int> normal, bold, light;
    };
    std::vector<measured> families;
    math::_vec2<int> system;
    add({0, 0, 200, 120}, [&](drawer& d) {
        for (char const* family : {"Tahoma", "Verdana"}) {
            measured m;
            d.set_text_font(family, 11, font_weight::normal, font_style::normal);
            m.normal = d.calc_text_size(text, {0, 0});
            d.set_text_font(family, 11, font_weight::bold, font_style::normal);
            m.bold = d.calc_text_size(text, {0, 0});
            d.set_text_font(family, 11, font_weight::light, font_style::normal);
            m.light = d.calc_text_size(text, {0, 0});
            families.push_back(m);
        }
        d.set_text_font("No Such Family", 11, font_weight::bold, font_style::normal);
        system = d.calc_text_size(text, {0, 0});
    });
    capture_window(w);
    ASSERT_EQ(families.size(), 2u);
    for (measured const& m : families) {
        EXPECT_GT(m.bold.x, m.normal.x) << "the bold face is wider than the regular one";
        EXPECT_NE(m.bold, system) << "a bold face of the family, not the system font";
        EXPECT_EQ(m.light, m.normal) << "no light face: the regular one";
    }
}

// A text longer than its box breaks between words onto the lines below, as the wizard's
// labels need, and stays inside the box.
TEST_F(CocoaDrawer, TextWrapsBetweenWordsInsideItsBox) {
    math::_vec2<int> line;
    add({0, 0, 200, 120}, [&](drawer& d) {
        d.set_text_color(black);
        d.set_text_font("Tahoma", 11, font_weight::normal, font_style::normal);
        d.set_text_format(text_align::left, text_valign::top);
        line = d.calc_text_size("Hg", {0, 0});
        d.draw_text({10, 10, 120, 100}, "Some components were not correctly installed at all");
    });
    math::ivec4 const found = ink(capture_window(w), {0, 0, 200, 120});
    ASSERT_GE(found.x, 0) << "no text drawn";
    EXPECT_GT(found.h - found.y, 2 * line.y) << "three lines or more";
    EXPECT_LE(found.w, 10 + 120) << "inside the box";
}

// A line that the box holds only in part is drawn and cut by the widget, and a text of
// several lines is centred as a block, as on Windows: the wizard's headings are two lines of
// bold text centred in a box a little lower than that.
TEST_F(CocoaDrawer, TextOfSeveralLinesIsPlacedAsABlock) {
    std::string const text = "Some components of the product were not correctly installed.";
    struct row {
        text_valign valign;
        char const* why;
    } const rows[] = {{text_valign::top, "top"}, {text_valign::center, "centre"}};
    for (row const& r : rows) {
        SCOPED_TRACE(r.why);
        window each;
        each.create("lines", {40, 40, 200, 120}, 0);
        math::_vec2<int> line, block;
        math::ivec4 const box{0, 30, 190, 0};
        painted_widget paint(each, [&](drawer& d) {
            d.set_text_color(black);
            d.set_text_font("Verdana", 11, font_weight::bold, font_style::normal);
            d.set_text_format(text_align::left, r.valign);
            line = d.calc_text_size("Hg", {0, 0});
            block = d.calc_text_size(text, {190, 0});
            // Two lines wrapped at 190 units, in a box one unit lower than they are.
            d.draw_text({box.x, box.y, box.w, block.y - 1}, text);
        });
        paint.create(each.get_root_widget(), {0, 0, 200, 120});
        math::ivec4 const found = ink(capture_window(each), {0, 0, 200, 120});
        ASSERT_GE(found.x, 0) << "no text drawn";
        ASSERT_GE(block.y, 2 * line.y) << "the text takes two lines";
        EXPECT_GT(found.h - found.y, line.y) << "the second line is drawn too";
        EXPECT_GE(found.y, box.y - 4) << "the block starts at the box";
        EXPECT_LE(found.h, box.y + block.y + 2) << "and ends with it";
    }
}

// Views into a longer text: nothing may be read past their end, where no zero byte is.
TEST_F(CocoaDrawer, TextIsTakenWithItsLength) {
    std::string const text = "HHHHHHHHHHHH";
    utils::string_view const two(text.data(), 2);
    math::_vec2<int> part, whole, same, malformed;
    add({0, 0, 200, 120}, [&](drawer& d) {
        d.set_text_color(black);
        d.set_text_font("Tahoma", 11, font_weight::normal, font_style::normal);
        d.draw_text({10, 10, 180, 40}, two);
        part = d.calc_text_size(two, {0, 0});
        whole = d.calc_text_size(text, {0, 0});
        same = d.calc_text_size("HH", {0, 0});
        malformed = d.calc_text_size("HH\xFF", {0, 0});
    });
    math::ivec4 const found = ink(capture_window(w), {0, 0, 200, 120});
    ASSERT_GE(found.x, 0) << "no text drawn";
    EXPECT_LT(found.w - found.x, 20) << "two letters drawn, not twelve";
    EXPECT_EQ(part, same);
    EXPECT_GT(whole.x, 4 * part.x);
    EXPECT_GT(malformed.x, same.x) << "a bad byte comes through replaced, not as no text";
}

TEST_F(CocoaDrawer, TextSizeBoundsOfZeroAreUnbounded) {
    std::string const words = "Several words that need more than one line of eighty units";
    math::_vec2<int> free, narrow, one_line, empty;
    add({0, 0, 200, 120}, [&](drawer& d) {
        d.set_text_font("Tahoma", 11, font_weight::normal, font_style::normal);
        free = d.calc_text_size(words, {0, 0});
        narrow = d.calc_text_size(words, {80, 0});
        one_line = d.calc_text_size("Several", {0, 0});
        empty = d.calc_text_size("", {0, 0});
    });
    capture_window(w);
    EXPECT_GT(free.x, 200) << "one line, however long";
    EXPECT_EQ(free.y, one_line.y);
    EXPECT_LE(narrow.x, 81) << "wrapped into the bound (one unit added)";
    EXPECT_GE(narrow.y, 3 * one_line.y) << "over several lines, with no bound on the height";
    EXPECT_EQ(empty, (math::_vec2<int>{0, 0}));
}

// Only what the installer's widgets draw exists; the rest must fail loudly, not draw nothing.
TEST_F(CocoaDrawer, OperationsWithoutACocoaImplementationThrow) {
    drawer& d = *w.drawer;
    bitmap image;
    struct row {
        std::function<void()> call;
        char const* name;
    };
    row const rows[] = {
        {[&] {
             d.draw_shadow({0, 0, 10, 10}, {2, 2}, 5);
         },
         "draw_shadow"},
        {[&] {
             d.fill_circle({5, 5}, 3);
         },
         "fill_circle"},
        {[&] {
             d.draw_gradient_rect({0, 0, 10, 10}, red, blue);
         },
         "draw_gradient_rect"},
        {[&] {
             d.draw_text_clipped({0, 0, 10, 10}, {0, 0, 5, 5}, "H");
         },
         "draw_text_clipped"},
        {[&] { d.calc_char_positions("H"); }, "calc_char_positions"},
        {[&] {
             image.create({4, 4});
         },
         "create"},
        {[&] {
             image.resize({4, 4});
         },
         "resize"},
        {[&] { image.lock(); }, "lock"},
        {[&] { image.load_file("picture.png"); }, "load_file"},
    };
    for (row const& r : rows) {
        try {
            r.call();
            ADD_FAILURE() << r.name << " did not throw";
        } catch (std::logic_error const& e) {
            EXPECT_THAT(e.what(), ::testing::HasSubstr(r.name));
        }
    }
}

} // namespace
} // namespace lxsdk::ui
