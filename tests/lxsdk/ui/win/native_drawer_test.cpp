/*
 * Draws with native_drawer through Direct2D and DirectWrite and checks the results by reading
 * pixels, text metrics and the number of Direct2D copies a bitmap holds. Drawing happens between
 * start_draw and end_draw, which nest and must balance. The first tests draw on an
 * offscreen_target and read its pixels once the drawing has ended. The later ones use a real
 * window, because only a window target can be lost, rebuilt and asked to repaint. To provoke a
 * loss or a failed rebuild, small helper classes swap one entry in the method table of a single
 * COM object and restore it on destruction.
 */
#include <dwrite.h>
#include <gtest/gtest.h>
#include <wrl/client.h>

#include <cstring>
#include <string>
#include <vector>

#include "lxsdk/base/com_apartment_win.h"
#include "lxsdk/ui/drawer.h"
#include "lxsdk/ui/win/native_bitmap.h"
#include "lxsdk/ui/win/native_drawer.h"
#include "tests/support/win/image_pixels.h"
#include "tests/support/win/offscreen_target.h"

using lxsdk::math::ivec4;
using lxsdk::math::vec4;
using lxsdk::ui::native_bitmap;
using lxsdk::ui::native_drawer;
using lxsdk::ui::pen_style;
using lxsdk::ui::text_align;
using lxsdk::ui::text_valign;
using Microsoft::WRL::ComPtr;

namespace {

vec4 const white{1, 1, 1, 1};
vec4 const red{1, 0, 0, 1};

// Reads the transform straight from the render target, so offsets are checked as Direct2D will
// apply them and not only as the drawer reports them. The drawer must have a target, since the
// pointer is used unchecked.
D2D1_MATRIX_3X2_F transform_of(native_drawer& drawer) {
    D2D1_MATRIX_3X2_F m{};
    drawer.get_render_target()->GetTransform(&m);
    return m;
}

// A child's rectangle is relative to its parent, while the clip is in window coordinates. The
// child at {10, 5} inside the parent at {20, 30} starts at (30, 35) and would span x 30 to 79 and
// y 35 to 84. The clip ends at x = 45, so column 44 is the last one drawn and row 84 stays the
// last row.
TEST(NativeDrawer, NestedDrawingsAccumulateOffsetsAndClip) {
    offscreen_target t;
    native_drawer& d = *t.drawer;
    ivec4 const window_clip{0, 0, 200, 200};
    d.start_draw({20, 30, 100, 100}, window_clip);
    EXPECT_FLOAT_EQ(transform_of(d).dx, 20.0f);
    EXPECT_FLOAT_EQ(transform_of(d).dy, 30.0f);

    d.start_draw({10, 5, 50, 50}, {0, 0, 45, 200}); // the clip cuts the child at x = 45
    EXPECT_FLOAT_EQ(transform_of(d).dx, 30.0f);
    EXPECT_FLOAT_EQ(transform_of(d).dy, 35.0f);
    EXPECT_EQ(d.get_offset(), (lxsdk::math::_vec2<int>{30, 35}));
    d.set_brush_color(red);
    // Far larger than the child on every side, so any edge found in the pixels comes from clipping
    // and not from the rectangle itself.
    d.draw_rect({-100, -100, 400, 400}); // clipped to the child and the clip rectangle
    d.end_draw();

    EXPECT_EQ(d.get_offset(), (lxsdk::math::_vec2<int>{20, 30}));
    EXPECT_FLOAT_EQ(transform_of(d).dx, 20.0f) << "back in the parent after the child";
    d.end_draw();

    EXPECT_TRUE(lit(t.at(30, 35))) << "the child's origin";
    EXPECT_TRUE(lit(t.at(44, 84))) << "the child's last unclipped pixel";
    EXPECT_TRUE(dark(t.at(45, 40))) << "cut by the clip rectangle";
    EXPECT_TRUE(dark(t.at(29, 40))) << "left of the child";
    EXPECT_TRUE(dark(t.at(35, 85))) << "below the child";
    EXPECT_EQ(t.at(35, 40).r, 255);
    EXPECT_EQ(t.at(35, 40).g, 0);
}

TEST(NativeDrawer, UnitsAreScaledToTheTargetsResolution) {
    // Direct2D defines a unit as 1/96 inch, hence 144 / 96 = 1.5. The rectangle covers units 10 to
    // 30 and so pixels 15 to 44; the samples below are taken on both sides of those edges, in
    // pixels.
    offscreen_target t(100, 100, 144.0f); // 1.5 pixels per unit
    t.paint([](native_drawer& d) {
        d.set_brush_color(red);
        d.draw_rect({10, 10, 20, 20});
    });
    EXPECT_TRUE(lit(t.at(15, 15)));
    EXPECT_TRUE(lit(t.at(44, 44)));
    EXPECT_TRUE(dark(t.at(14, 30)));
    EXPECT_TRUE(dark(t.at(45, 30)));
}

TEST(NativeDrawer, TextFormatMapsAlignmentsAndFallsBackToCentre) {
    offscreen_target t;
    struct row {
        // Plain integers, so that the last row can hold values outside the enumerations. The two
        // scales are ordered differently: 0 means left for align but centre for valign, where 1 is
        // the top.
        int align, valign;
        DWRITE_TEXT_ALIGNMENT text;
        DWRITE_PARAGRAPH_ALIGNMENT paragraph;
    };
    row const rows[] = {
        {0, 1, DWRITE_TEXT_ALIGNMENT_LEADING, DWRITE_PARAGRAPH_ALIGNMENT_NEAR},
        {1, 0, DWRITE_TEXT_ALIGNMENT_CENTER, DWRITE_PARAGRAPH_ALIGNMENT_CENTER},
        {2, 2, DWRITE_TEXT_ALIGNMENT_TRAILING, DWRITE_PARAGRAPH_ALIGNMENT_FAR},
        {7, 9, DWRITE_TEXT_ALIGNMENT_CENTER, DWRITE_PARAGRAPH_ALIGNMENT_CENTER},
    };
    for (row const& r : rows) {
        t.drawer->set_text_format(static_cast<text_align>(r.align),
                                  static_cast<text_valign>(r.valign));
        EXPECT_EQ(t.drawer->get_text_format()->GetTextAlignment(), r.text) << r.align;
        EXPECT_EQ(t.drawer->get_text_format()->GetParagraphAlignment(), r.paragraph) << r.valign;
    }
}

// Direct2D centres a stroke on its path, so a 1-unit stroke along a pixel boundary would smear
// over two half-covered rows. These checks hold the drawer to strokes that fill whole pixels: a
// border stays inside its rectangle, and a line at y = 5 fills row 5 alone.
TEST(NativeDrawer, BordersAndLinesLandOnWholePixels) {
    offscreen_target t;
    t.paint([](native_drawer& d) {
        d.set_pen_color(white, 1.0f);
        d.draw_rect_border({10, 10, 20, 20});
        d.set_pen_color(white, 2.0f);
        d.draw_rect_border({50, 10, 20, 20});
        d.set_pen_color(white, 1.0f);
        d.draw_line({100, 5}, {120, 5});
    });
    // 1-unit pen: exactly the outermost ring of {10, 10, 20, 20}.
    EXPECT_TRUE(lit(t.at(10, 10)));
    // The rectangle starts at 10 and is 20 wide, so its last pixel is 29 and 30 is already
    // outside.
    EXPECT_TRUE(lit(t.at(29, 29)));
    EXPECT_TRUE(lit(t.at(20, 10)));
    EXPECT_TRUE(dark(t.at(11, 11)));
    EXPECT_TRUE(dark(t.at(30, 30)));
    EXPECT_TRUE(dark(t.at(9, 9)));
    // 2-unit pen: the two outer rings, inside the rectangle.
    EXPECT_TRUE(lit(t.at(50, 10)));
    EXPECT_TRUE(lit(t.at(51, 11)));
    EXPECT_TRUE(dark(t.at(52, 12)));
    EXPECT_TRUE(dark(t.at(49, 9)));
    // The far corner matters as much as the near one: 50 + 20 puts the last column at 69 and 10 +
    // 20 the last row at 29, so a border that grew outward would light (70, 30).
    EXPECT_TRUE(lit(t.at(69, 29)));
    EXPECT_TRUE(dark(t.at(70, 30)));
    // A 1-unit line covers exactly its row.
    EXPECT_TRUE(lit(t.at(110, 5)));
    EXPECT_TRUE(dark(t.at(110, 4)));
    EXPECT_TRUE(dark(t.at(110, 6)));
}

TEST(NativeDrawer, DottedPenStillDrawsTheBorder) {
    // Wine draws dashes solid, so only check that the dotted stroke is used without harm.
    offscreen_target t;
    t.paint([](native_drawer& d) {
        d.set_pen_style(pen_style::dotted);
        d.set_pen_color(white, 1.0f);
        d.draw_rect_border({10, 10, 20, 20});
    });
    int lit_pixels = 0;
    // Walks the 20 pixels of the top edge. Asking for at least 8 accepts a solid stroke as well as
    // one with gaps, whatever the phase of the dots.
    for (int x = 10; x < 30; ++x)
        lit_pixels += lit(t.at(x, 10)) ? 1 : 0;
    EXPECT_GE(lit_pixels, 8);
    EXPECT_TRUE(dark(t.at(20, 20)));
}

TEST(NativeDrawer, GradientRunsFromTopToBottomColour) {
    offscreen_target t;
    t.paint([](native_drawer& d) {
        d.draw_gradient_rect({0, 20, 10, 100}, {1, 0, 0, 1}, {0, 0, 1, 1});
    });
    // The rectangle covers rows 20 to 119. Sampling one row in from each end leaves the colours
    // slightly mixed, which is why the limits are loose and not exactly 255 and 0.
    auto const top = t.at(5, 21);
    auto const bottom = t.at(5, 118);
    EXPECT_GT(top.r, 200);
    EXPECT_LT(top.b, 50);
    EXPECT_GT(bottom.b, 200);
    EXPECT_LT(bottom.r, 50);
    EXPECT_TRUE(dark(t.at(5, 19))) << "nothing above the rectangle";
    EXPECT_TRUE(dark(t.at(5, 120))) << "nothing below it";
}

// The box in the note below is given by its edges, 26 to 114 on both axes, which is symmetric
// about the centre at 70. On the left the band runs from 26 to 46, so x = 28, 37 and 47 sample its
// outer side, its middle and the point where it has just ended. Alpha has to rise in that order.
TEST(NativeDrawer, ShadowIsOpaqueInsideAndFadesOutward) {
    offscreen_target t;
    // Rect {40, 40, 60, 60}, size 20: the box is {26, 26, 114, 114}, the band 20 wide.
    t.paint([](native_drawer& d) { d.draw_shadow({40, 40, 60, 60}, {0, 0}, 20); });
    auto const centre = t.at(70, 70);
    EXPECT_GT(centre.a, 250);
    EXPECT_EQ(centre.r, 0) << "a black shadow";
    EXPECT_GT(t.at(47, 70).a, 200) << "the band's inner side is nearly opaque";
    EXPECT_LT(t.at(28, 70).a, 60) << "the band's outer side has nearly faded";
    EXPECT_GT(t.at(47, 70).a, t.at(37, 70).a);
    EXPECT_GT(t.at(37, 70).a, t.at(28, 70).a);
    EXPECT_LT(t.at(28, 28).a, 40) << "the corners fade too";
    // Two pixels beyond the edges at 26 and 114, where no trace of the shadow may remain.
    EXPECT_EQ(t.at(24, 70).a, 0) << "outside the box";
    EXPECT_EQ(t.at(116, 116).a, 0);
}

// Compares calc_text_size with a layout made directly through DirectWrite, so the expected numbers
// follow whatever font the machine has and are not fixed in the test. A bound of 0 means no limit
// in that direction.
TEST(NativeDrawer, TextMeasuresItsExtentPlusOne) {
    offscreen_target t;
    native_drawer& d = *t.drawer;
    d.set_text_font("Tahoma", 12.0f, lxsdk::ui::font_weight::normal, lxsdk::ui::font_style::normal);
    auto const a = d.calc_text_size("A", {0, 0});

    // The same text laid out directly, unbounded.
    ComPtr<IDWriteFactory> write;
    ASSERT_HRESULT_SUCCEEDED(
        DWriteCreateFactory(DWRITE_FACTORY_TYPE_SHARED, __uuidof(IDWriteFactory),
                            reinterpret_cast<IUnknown**>(write.GetAddressOf())));
    ComPtr<IDWriteTextFormat> format;
    ASSERT_HRESULT_SUCCEEDED(write->CreateTextFormat(
        L"Tahoma", nullptr, DWRITE_FONT_WEIGHT_NORMAL, DWRITE_FONT_STYLE_NORMAL,
        DWRITE_FONT_STRETCH_NORMAL, 12.0f, L"en-us", format.GetAddressOf()));
    ComPtr<IDWriteTextLayout> layout;
    ASSERT_HRESULT_SUCCEEDED(write->CreateTextLayout(L"A", 1, format.Get(), 3.4028235e38f,
                                                     3.4028235e38f, layout.GetAddressOf()));
    DWRITE_TEXT_METRICS m{};
    ASSERT_HRESULT_SUCCEEDED(layout->GetMetrics(&m));
    ASSERT_GT(m.widthIncludingTrailingWhitespace, 1.0f) << "the test font is missing";
    // One is added before the fraction is cut off, so the result is never smaller than the text: a
    // width of 7.2 gives 8.2 and then 8, where plain truncation would give 7 and could make the
    // text wrap. Trailing spaces count towards the width.
    EXPECT_EQ(a.x, static_cast<int>(m.widthIncludingTrailingWhitespace + 1.0f));
    EXPECT_EQ(a.y, static_cast<int>(m.height + 1.0f));

    auto const line = d.calc_text_size("word word word", {0, 0});
    // Only the width is bounded here; the height of 0 leaves room for as many lines as the
    // wrapping needs.
    auto const wrapped = d.calc_text_size("word word word", {40, 0});
    EXPECT_GT(wrapped.y, line.y) << "a bounded width wraps";
    d.set_text_font("Tahoma", 24.0f, lxsdk::ui::font_weight::bold, lxsdk::ui::font_style::italic);
    EXPECT_GT(d.calc_text_size("A", {0, 0}).y, a.y) << "the font applies to measurement";
}

TEST(NativeDrawer, TextThatCannotBeLaidOutThrowsAStandardError) {
    offscreen_target t;
    native_drawer& d = *t.drawer;
    d.set_text_font("Tahoma", 12.0f, lxsdk::ui::font_weight::normal, lxsdk::ui::font_style::normal);
    // The byte FF cannot occur anywhere in UTF-8, and in the next case C3 opens a two-byte
    // sequence that the string ends without completing. Both must surface as std::runtime_error
    // and not as a measurement of partial text.
    EXPECT_THROW(d.calc_text_size("\xFF", {0, 0}), std::runtime_error);
    EXPECT_THROW(d.calc_char_positions("a\xC3"), std::runtime_error);
}

TEST(NativeDrawer, CharPositionsGiveOneEntryPerUtf16Unit) {
    offscreen_target t;
    native_drawer& d = *t.drawer;
    d.set_text_font("Tahoma", 12.0f, lxsdk::ui::font_weight::normal, lxsdk::ui::font_style::normal);
    auto const plain = d.calc_char_positions("ab");
    // The result has one entry more than the text has UTF-16 units: a leading 0 and then the width
    // of each unit. The entries are separate advances and not running totals, so a caret position
    // is the sum of the entries up to it.
    ASSERT_EQ(plain.size(), 3u);
    EXPECT_EQ(plain[0], 0.0f);
    EXPECT_GT(plain[1], 0.0f);
    EXPECT_GT(plain[2], 0.0f);

    // U+1F600 is two UTF-16 units: the caret must be able to skip both.
    auto const pair = d.calc_char_positions("a\xF0\x9F\x98\x80"
                                            "b");
    // The units are a, the two halves of the pair, and b, which with the leading 0 makes 5
    // entries. Entry 3 belongs to the second half. The literal above is split before the b because
    // a hex escape takes in every hex digit that follows, and b is one.
    ASSERT_EQ(pair.size(), 5u);
    EXPECT_FLOAT_EQ(pair[1], plain[1]);
    EXPECT_EQ(pair[3], 0.0f) << "the second half of the pair adds no width";
    EXPECT_GT(pair[4], 0.0f);
}

// Checks where text lands by counting inked pixels in regions, since exact glyph shapes depend on
// the font and the rasteriser. The clipped text is far wider than its 10-unit clip, so ink beyond
// column 9 could only come from a clip that failed.
TEST(NativeDrawer, TextIsDrawnInsideItsBoxByAlignment) {
    offscreen_target t;
    t.paint([](native_drawer& d) {
        d.set_text_font("Tahoma", 16.0f, lxsdk::ui::font_weight::bold,
                        lxsdk::ui::font_style::normal);
        d.set_text_color(white);
        d.set_text_format(text_align::right, text_valign::center);
        d.draw_text({0, 0, 200, 40}, "MMM");
        d.set_text_format(text_align::left, text_valign::top);
        d.draw_text_clipped({0, 100, 200, 40}, {0, 100, 10, 40}, "MMMMMM");
    });
    // Counts over half-open ranges, x0 up to but not including x1. The alpha threshold of 100
    // ignores the faint fringe of antialiased glyphs.
    auto count = [&t](int x0, int x1, int y0, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += t.at(x, y).a > 100 ? 1 : 0;
        return n;
    };
    EXPECT_GT(count(150, 200, 0, 40), 20) << "right-aligned text ends at the right edge";
    EXPECT_EQ(count(0, 100, 0, 40), 0);
    EXPECT_GT(count(0, 10, 100, 140), 5) << "the clipped text shows inside the clip";
    EXPECT_EQ(count(10, 200, 100, 140), 0) << "and nothing beyond it";
}

// Combines the three things that can displace a clip: the offset of a nested drawing, the clip's
// own rectangle and the resolution. The clip is given relative to the child at {40, 20}, so a clip
// applied without the offset or with the wrong scale would let ink through outside the expected
// columns.
TEST(NativeDrawer, ClippedTextInANestedDrawingIsCutAtTheClipAtEveryResolution) {
    struct row {
        float dpi;
        double scale;
    };
    for (row const r : {row{96.0f, 1.0}, row{144.0f, 1.5}}) {
        offscreen_target t(200, 150, r.dpi);
        t.paint([](native_drawer& d) {
            d.start_draw({40, 20, 100, 60}, {0, 0, 200, 150});
            d.set_text_font("Tahoma", 16.0f, lxsdk::ui::font_weight::bold,
                            lxsdk::ui::font_style::normal);
            d.set_text_color(white);
            d.set_text_format(text_align::left, text_valign::top);
            d.draw_text_clipped({0, 0, 100, 40}, {0, 0, 10, 40}, "MMMMMM");
            d.end_draw();
        });
        // In units the clip covers x 40..50 of the window; in pixels, those times the scale.
        auto const px = [&r](int units) { return static_cast<int>(units * r.scale); };
        int inside = 0, beyond = 0;
        // Scans the full width of the target in the rows of the clip. At 144 dpi those are rows 30
        // to 89, and the columns that count as inside are 60 to 74; ink in any other column adds
        // to beyond.
        for (int y = px(20); y < px(60); ++y)
            for (int x = 0; x < t.w; ++x)
                if (t.at(x, y).a > 100)
                    ++(x >= px(40) && x < px(50) ? inside : beyond);
        EXPECT_GT(inside, 5) << r.dpi << " dpi: the text shows inside the clip";
        EXPECT_EQ(beyond, 0) << r.dpi << " dpi: and nothing beyond it";
    }
}

// Covers the three ways to place an image: fitted with its proportions kept, stretched to the
// rectangle, and a part of the source at its own size. For the fit, 200 x 100 into 100 x 100 is
// halved to 100 x 50 and centred, leaving 25 empty rows above and below.
TEST(NativeDrawer, ImagesFitStretchAndCut) {
    offscreen_target t;
    native_bitmap wide;
    fill(wide, {200, 100}, 0, 0, 255, 255); // red
    native_bitmap halves;                   // 4 x 4 pixels at scale 2: left red, right blue
    fill(halves, {4, 4}, 0, 0, 255, 255);
    {
        auto const data = halves.lock();
        for (int y = 0; y < 4; ++y)
            for (int x = 2; x < 4; ++x) {
                // Bytes run blue, green, red, alpha, so raising byte 0 and clearing byte 2 turns a
                // red pixel blue. Green and alpha keep their values.
                std::uint8_t* p = pixel_at(data, x, y);
                p[0] = 255;
                p[2] = 0;
            }
        halves.unlock(data);
    }
    // With the scale still 1, the source rectangle {2, 0, 2, 2} below starts at pixel column 2,
    // the first blue one.
    halves.load_image(nullptr, 0, 2.0f); // refused: keeps the pixels and the scale 1
    t.paint([&](native_drawer& d) {
        d.draw_image({0, 0, 100, 100}, wide, false);  // 100 x 50 at y 25
        d.draw_image({100, 0, 50, 30}, wide, true);   // stretched
        d.draw_image({160, 0}, halves, {2, 0, 2, 2}); // the blue half, unscaled
    });
    EXPECT_TRUE(dark(t.at(50, 24)));
    EXPECT_TRUE(lit(t.at(50, 25)));
    EXPECT_TRUE(lit(t.at(50, 74)));
    EXPECT_TRUE(dark(t.at(50, 75)));
    EXPECT_TRUE(lit(t.at(149, 29)));
    EXPECT_TRUE(dark(t.at(150, 30)));
    EXPECT_GT(t.at(160, 0).b, 200);
    EXPECT_GT(t.at(161, 1).b, 200);
    EXPECT_TRUE(dark(t.at(162, 0))) << "the source is 2 x 2 units";
}

// A size that comes to zero units must end the drawing early in every overload: from the bitmap's
// own scaled size, from an empty destination and from an empty source.
TEST(NativeDrawer, ImageOfNoScaledSizeIsNotDrawn) {
    offscreen_target t;
    native_bitmap speck;
    fill(speck, {1, 1}, 0, 0, 255, 255);
    std::vector<std::uint8_t> png;
    speck.save_png(png);
    // The speck goes through PNG because load_image is what gives a bitmap its scale. One pixel at
    // scale 2 is 0.5 units, which leaves no whole unit to draw.
    ASSERT_TRUE(speck.load_image(png.data(), png.size(), 2.0f)); // half a unit
    t.paint([&](native_drawer& d) {
        d.draw_image({0, 0}, speck);
        d.draw_image({0, 0, 0, 10}, speck, true);
        d.draw_image({0, 0}, speck, {0, 0, 0, 0});
    });
    EXPECT_EQ(speck.copy_count(), 0u) << "no Direct2D copy was even made";
    EXPECT_TRUE(dark(t.at(0, 0)));
}

// A bitmap holds one Direct2D copy per drawer, and each side must let go of it when the other is
// destroyed. The first half ends the drawer before the bitmap, the second half the bitmap before
// the drawer.
TEST(NativeDrawer, BitmapCopiesFollowBothLifetimes) {
    native_bitmap survivor;
    fill(survivor, {4, 4}, 0, 0, 255, 255);
    {
        offscreen_target t;
        t.paint([&](native_drawer& d) { d.draw_image({0, 0}, survivor); });
        EXPECT_EQ(survivor.copy_count(), 1u);
        // Kept only to compare addresses; if the second paint had made a fresh copy, the same
        // lookup would return a different pointer.
        ID2D1Bitmap* const first = survivor.get_d2d_bitmap(*t.drawer);
        t.paint([&](native_drawer& d) { d.draw_image({0, 0}, survivor); });
        EXPECT_EQ(survivor.get_d2d_bitmap(*t.drawer), first) << "one copy per target";

        // Pixels reach the copy through unlock.
        auto const data = survivor.lock();
        // Index i runs through the 16 pixels row by row: i = 6 is column 2 of row 1.
        for (int i = 0; i < 16; ++i) {
            pixel_at(data, i % 4, i / 4)[0] = 255;
            pixel_at(data, i % 4, i / 4)[2] = 0;
        }
        survivor.unlock(data);
        // Drawn at x = 10, clear of the earlier drawing at 0, so (11, 1) shows pixel (1, 1) of the
        // changed image and cannot be a leftover from before.
        t.paint([&](native_drawer& d) { d.draw_image({10, 0}, survivor); });
        EXPECT_GT(t.at(11, 1).b, 200);
        EXPECT_LT(t.at(11, 1).r, 50);
    }
    EXPECT_EQ(survivor.copy_count(), 0u) << "the drawer's end took its copy";

    offscreen_target t;
    {
        native_bitmap short_lived;
        fill(short_lived, {4, 4}, 0, 0, 255, 255);
        t.paint([&](native_drawer& d) { d.draw_image({0, 0}, short_lived); });
    }
    // The drawer must have forgotten the destroyed bitmap: drawing on and the drawer's own
    // end would otherwise touch it.
    t.paint([&](native_drawer& d) { d.draw_image({0, 0}, survivor); });
    EXPECT_EQ(survivor.copy_count(), 1u);
}

TEST(NativeDrawer, FacadeSkipsEmptyTextAndUnloadedBitmaps) {
    offscreen_target t;
    // Taken before the move, which leaves t.drawer empty. The facade then owns the drawer, so raw
    // stays valid exactly as long as the facade does.
    native_drawer* const raw = t.drawer.get();
    lxsdk::ui::drawer facade(std::move(t.drawer));
    facade.get_native().set_text_font("Tahoma", 12.0f, lxsdk::ui::font_weight::normal,
                                      lxsdk::ui::font_style::normal);
    EXPECT_EQ(&facade.get_native(), raw);
    // The facade has to answer this itself: the native measurement adds one to each extent, which
    // would give an empty string a size.
    EXPECT_EQ(facade.calc_text_size("", {0, 0}), (lxsdk::math::_vec2<int>{0, 0}));
    EXPECT_TRUE(facade.calc_char_positions("").empty());
    EXPECT_GT(facade.calc_text_size("A", {0, 0}).x, 1);

    lxsdk::ui::bitmap empty;
    raw->start_draw({0, 0, 200, 200}, {0, 0, 200, 200});
    // An unloaded bitmap has no pixels to copy, so each overload must return before asking for a
    // Direct2D bitmap. The count at the end shows that none was requested.
    facade.draw_image({0, 0, 50, 50}, empty, true);
    facade.draw_image({0, 0}, empty);
    facade.draw_image({0, 0}, empty, {0, 0, 5, 5});
    facade.draw_text({0, 0, 50, 50}, "");
    raw->end_draw();
    EXPECT_EQ(empty.get_native().copy_count(), 0u);
}

// A plain top-level window for the drawer that paints on a window.
class test_window {
public:
    // The class stays registered for the life of the process, so from the second window on the
    // registration fails and the existing class is used. WS_POPUP gives a window without a frame,
    // which makes the client area the full 120 x 80 that the tests expect.
    test_window() {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"lxsdk_drawer_test";
        RegisterClassExW(&wc);
        hwnd = CreateWindowExW(0, wc.lpszClassName, L"", WS_POPUP, 0, 0, 120, 80, nullptr, nullptr,
                               wc.hInstance, nullptr);
        // Hidden windows keep no update region under Wine.
        ShowWindow(hwnd, SW_SHOWNOACTIVATE);
    }
    // A window can only be destroyed by the thread that created it. The tests declare the window
    // before the drawer, so the drawer and its target are gone by the time this runs.
    ~test_window() { DestroyWindow(hwnd); }
    HWND hwnd;
};

// The inner block ends the drawer, the bitmap and the window before the apartment object declared
// outside it, so no COM object in the test outlives the apartment.
TEST(NativeDrawer, LostWindowTargetIsRebuiltWithItsResources) {
    lxsdk::utils::com_apartment const ole(lxsdk::utils::com_apartment::model::ole);
    {
        test_window window;
        ASSERT_NE(static_cast<HWND>(window.hwnd), nullptr);
        native_drawer d(static_cast<HWND>(window.hwnd));
        D2D1_SIZE_U const size =
            static_cast<ID2D1HwndRenderTarget*>(d.get_render_target())->GetPixelSize();
        EXPECT_EQ(size.width, 120u);
        EXPECT_EQ(size.height, 80u);

        native_bitmap image;
        fill(image, {4, 4}, 0, 0, 255, 255);
        d.start_draw({0, 0, 120, 80}, {0, 0, 120, 80});
        d.set_brush_color(red);
        d.draw_image({0, 0}, image);
        d.end_draw();
        ASSERT_EQ(image.copy_count(), 1u);
        // Empties the update region, so that the dirty rectangle found later can only have come
        // from recreate_target.
        ValidateRect(static_cast<HWND>(window.hwnd), nullptr);

        // Held, so that the allocator cannot hand its address to the new target.
        Microsoft::WRL::ComPtr<ID2D1RenderTarget> old_target = d.get_render_target();
        d.recreate_target();
        ASSERT_NE(d.get_render_target(), nullptr);
        EXPECT_NE(d.get_render_target(), old_target.Get()) << "a new target is made";
        old_target.Reset();
        EXPECT_EQ(image.copy_count(), 0u) << "copies on the lost target are dropped";
        RECT dirty{};
        EXPECT_TRUE(GetUpdateRect(static_cast<HWND>(window.hwnd), &dirty, FALSE))
            << "a repaint is asked for";
        // The right edge equals the client width, so the repaint reaches across the whole window
        // and is not limited to a part of it.
        EXPECT_EQ(dirty.right, 120);

        // The new target draws, with fresh copies and resources.
        d.start_draw({0, 0, 120, 80}, {0, 0, 120, 80});
        // Brushes belong to the target that made them, and no colour is set after the rebuild, so
        // the drawer has to have supplied a brush for the new target on its own.
        d.draw_rect({0, 0, 10, 10});
        d.draw_image({0, 0}, image);
        d.end_draw();
        EXPECT_EQ(image.copy_count(), 1u);

        // Changes the target alone: the window remains 120 x 80, so the new size must come from
        // the argument.
        d.resize({60, 40});
        D2D1_SIZE_U const resized =
            static_cast<ID2D1HwndRenderTarget*>(d.get_render_target())->GetPixelSize();
        EXPECT_EQ(resized.width, 60u);
        EXPECT_EQ(resized.height, 40u);
    }
}

// g++ keeps a virtual member's pointer as 1 + its byte offset in the method table.
template <class Member>
std::size_t slot(Member member) {
    // Mirrors the two words of such a member pointer: the encoded offset and the adjustment of
    // this. Only virtual members may be passed, since for any other member the first word is a
    // code address and the result would be meaningless.
    struct {
        std::uintptr_t pointer;
        std::ptrdiff_t adjust;
    } raw;
    // Stops the build on compilers whose member pointers have another size, where the copy below
    // would misread them.
    static_assert(sizeof member == sizeof raw);
    std::memcpy(&raw, &member, sizeof raw);
    // On a 64-bit build the entry with index 3 lies at byte 24 and is stored as 25; (25 - 1) / 8
    // gives 3 again.
    return (raw.pointer - 1) / sizeof(void*);
}

// Gives one COM object a copy of the first `count` entries of its method table with the
// entry at `index` replaced, and puts the object's own table back when it goes (or earlier,
// through restore()), so that a failed assertion leaves no object patched for later tests.
class method_table_patch {
public:
    // A COM object begins with the pointer to its method table, and that table is shared by all
    // objects of the class. Redirecting the pointer to a private copy changes this one object and
    // leaves the rest alone. The count must cover every entry that may be called while the patch
    // is in place, because the copy ends there.
    method_table_patch(void* object, std::size_t count, std::size_t index, void* replacement)
        : table(*static_cast<void***>(object)), own(table), copy(own, own + count) {
        // The checked access throws for an index outside the copy, and it does so before the
        // object has been touched.
        replaced = copy.at(index);
        copy[index] = replacement;
        table = copy.data();
    }
    ~method_table_patch() { restore(); }
    // A copied patch would hold a second vector while the object still points into the first, and
    // both would later write to the object.
    method_table_patch(method_table_patch const&) = delete;
    method_table_patch& operator=(method_table_patch const&) = delete;

    // The entry the patch replaced.
    template <class Function>
    Function original() const {
        // The caller names the type, which must match the entry's real signature, including the
        // object as explicit first parameter. The entry stays usable after restore(), since it is
        // kept apart from the table.
        return reinterpret_cast<Function>(replaced);
    }

    // Writes into the object, so the object must still be alive. Calling it again is harmless,
    // which lets the destructor follow an earlier restore().
    void restore() { table = own; }

private:
    // Refers to the pointer inside the object itself, so an assignment here redirects the object's
    // calls. The order of these members matters: own is read through table, and copy is filled
    // from own.
    void**& table;
    void** const own;
    // The object's calls go through this storage while the patch is active, so it must not be
    // resized.
    std::vector<void*> copy;
    void* replaced = nullptr;
};

// Makes one window target report a lost device from EndDraw, as a driver reset does: its
// EndDraw still ends the drawing but answers D2DERR_RECREATE_TARGET.
class lost_device {
public:
    // The target must be a window target: GetHwnd is the last method of that interface, so its
    // index plus one is the length of the whole table. EndDraw is inherited and sits earlier,
    // within the copied part.
    explicit lost_device(ID2D1RenderTarget* target)
        : patch(target, slot(&ID2D1HwndRenderTarget::GetHwnd) + 1,
                slot(&ID2D1RenderTarget::EndDraw), reinterpret_cast<void*>(&lost_end_draw)) {
        active = &patch;
    }
    // Runs before the patch member is destroyed, so for a moment the entry is still replaced with
    // nothing to forward to. No EndDraw may be called in between.
    ~lost_device() { active = nullptr; }

private:
    using end_draw_type = HRESULT(STDMETHODCALLTYPE*)(ID2D1RenderTarget*, D2D1_TAG*, D2D1_TAG*);

    static HRESULT STDMETHODCALLTYPE lost_end_draw(ID2D1RenderTarget* self, D2D1_TAG* a,
                                                   D2D1_TAG* b) {
        // The real EndDraw has to run, or the target would stay in the middle of a drawing. Its
        // own result is dropped in favour of the reported loss.
        active->original<end_draw_type>()(self, a, b);
        return static_cast<HRESULT>(D2DERR_RECREATE_TARGET);
    }

    method_table_patch patch;
    // The replacement is called with nothing but the COM arguments, so it can find the saved entry
    // only through a static. That allows one lost_device at a time.
    static inline method_table_patch const* active = nullptr;
};

TEST(NativeDrawer, EndDrawOnALostDeviceRebuildsTheTargetAndRepaints) {
    lxsdk::utils::com_apartment const ole(lxsdk::utils::com_apartment::model::ole);
    {
        test_window window;
        native_drawer d(static_cast<HWND>(window.hwnd));
        native_bitmap image;
        fill(image, {4, 4}, 0, 0, 255, 255);
        ID2D1RenderTarget* const old_target = d.get_render_target();
        // Held, so the new target cannot be made at the old one's freed address.
        Microsoft::WRL::ComPtr<ID2D1RenderTarget> const keep_old(old_target);
        // Declared after keep_old and so destroyed before it. Without that reference the drawer
        // would free the old target during end_draw, and the patch would then restore the table of
        // a dead object.
        lost_device const hook(old_target);

        d.start_draw({0, 0, 120, 80}, {0, 0, 120, 80});
        d.draw_image({0, 0}, image);
        // Done just before end_draw, so that any update region found afterwards was requested by
        // end_draw itself.
        ValidateRect(static_cast<HWND>(window.hwnd), nullptr);
        d.end_draw();

        EXPECT_NE(d.get_render_target(), old_target);
        EXPECT_EQ(image.copy_count(), 0u);
        RECT dirty{};
        EXPECT_TRUE(GetUpdateRect(static_cast<HWND>(window.hwnd), &dirty, FALSE))
            << "the lost frame is redrawn";

        // The patch sits on the old target only. The new one has an ordinary table, so this
        // end_draw succeeds and the copy made for the image remains.
        d.start_draw({0, 0, 120, 80}, {0, 0, 120, 80});
        d.draw_image({0, 0}, image);
        d.end_draw();
        EXPECT_EQ(image.copy_count(), 1u) << "the new target draws";
    }
}

// Makes the next `times` window targets that a factory creates fail, as creation does while
// the device is still away.
class failing_creation {
public:
    // The cast picks the virtual method among the overloads of CreateHwndRenderTarget; the others
    // are inline helpers without a table entry. The patch affects just this factory object, so it
    // has to be the one the drawer creates its targets with.
    failing_creation(ID2D1Factory* factory, int times)
        // Generous: the factory's later interfaces follow the first in the same table.
        : patch(factory, 48, slot(static_cast<create_type>(&ID2D1Factory::CreateHwndRenderTarget)),
                reinterpret_cast<void*>(&fail)) {
        // Must be at least 1. Starting from 0 the countdown would go straight to -1 and never meet
        // the test for zero, and creation would fail until the patch is destroyed.
        remaining = times;
        active = &patch;
    }
    ~failing_creation() { active = nullptr; }

private:
    using create_type = HRESULT (STDMETHODCALLTYPE ID2D1Factory::*)(
        D2D1_RENDER_TARGET_PROPERTIES const*, D2D1_HWND_RENDER_TARGET_PROPERTIES const*,
        ID2D1HwndRenderTarget**);

    static HRESULT STDMETHODCALLTYPE fail(ID2D1Factory*, D2D1_RENDER_TARGET_PROPERTIES const*,
                                          D2D1_HWND_RENDER_TARGET_PROPERTIES const*,
                                          ID2D1HwndRenderTarget** out) {
        // The last planned failure takes the patch off, so the next creation reaches the real
        // method. With times = 2 the first call leaves 1, the second leaves 0 and restores, and
        // the third succeeds. The count therefore fixes at which paint the drawer recovers.
        if (--remaining == 0)
            active->restore();
        *out = nullptr;
        return E_OUTOFMEMORY;
    }

    method_table_patch patch;
    static inline int remaining = 0;
    // Not const, unlike its counterpart in lost_device, because the replacement itself calls
    // restore().
    static inline method_table_patch* active = nullptr;
};

// Follows the drawer through a loss, two failed attempts to make a new target and a recovery. The
// attempts fall in end_draw, in the next outermost start_draw and in the one after that, which
// succeeds.
TEST(NativeDrawer, ATargetThatCannotBeMadeAgainDrawsNothingUntilALaterPaintMakesIt) {
    lxsdk::utils::com_apartment const ole(lxsdk::utils::com_apartment::model::ole);
    {
        test_window window;
        native_drawer d(window.hwnd);
        native_bitmap image;
        fill(image, {4, 4}, 0, 0, 255, 255);
        ComPtr<ID2D1Factory> factory;
        // Asks the target for the factory that made it, since patching any other factory object
        // would leave the drawer's own creations working. GetFactory adds a reference, which the
        // ComPtr releases.
        d.get_render_target()->GetFactory(factory.GetAddressOf());
        ComPtr<ID2D1RenderTarget> const keep_old(d.get_render_target());
        lost_device const lost(d.get_render_target());
        // Once when the lost target is replaced, once more at the next paint.
        failing_creation const fails(factory.Get(), 2);

        d.start_draw({0, 0, 120, 80}, {0, 0, 120, 80});
        ValidateRect(window.hwnd, nullptr);
        d.end_draw();
        EXPECT_EQ(d.get_render_target(), nullptr) << "no half-made target is kept";
        RECT dirty{};
        EXPECT_TRUE(GetUpdateRect(window.hwnd, &dirty, FALSE)) << "a repaint is still asked for";

        // A paint on no target: nothing is drawn, nothing fails, the nesting stays balanced.
        d.start_draw({0, 0, 120, 80}, {0, 0, 120, 80});
        EXPECT_EQ(d.get_render_target(), nullptr) << "this paint could not make it either";
        // The offset must go on accumulating without a target, or the matching end_draw calls
        // would unwind to the wrong place.
        d.start_draw({10, 5, 50, 50}, {0, 0, 120, 80});
        EXPECT_EQ(d.get_offset(), (lxsdk::math::_vec2<int>{10, 5}));
        d.set_brush_color(red);
        d.set_pen_color(white, 2.0f);
        d.set_text_color(white);
        d.set_text_font("Verdana", 12, lxsdk::ui::font_weight::normal,
                        lxsdk::ui::font_style::normal);
        // The window itself keeps its size. The target made later measures 120 x 80, which shows
        // that it takes its size from the window's client area and not from this call.
        d.resize({60, 40});
        d.draw_rect({0, 0, 10, 10});
        d.draw_rect_border({0, 0, 10, 10});
        d.draw_line({0, 0}, {10, 10});
        d.draw_gradient_rect({0, 0, 10, 10}, red, white);
        d.draw_shadow({10, 10, 20, 20}, {2, 2}, 5);
        d.draw_image({0, 0}, image);
        d.draw_text({0, 0, 50, 20}, "text");
        d.draw_text_clipped({0, 0, 50, 20}, {0, 0, 10, 10}, "text");
        d.end_draw();
        d.end_draw();
        EXPECT_EQ(d.get_offset(), (lxsdk::math::_vec2<int>{0, 0}));
        // Both planned failures are used up by the first start_draw of this paint. Had the nested
        // start_draw tried again, it would have got a target and draw_image would have left a
        // copy, so zero shows that only the outermost call makes one.
        EXPECT_EQ(image.copy_count(), 0u);

        d.start_draw({0, 0, 120, 80}, {0, 0, 120, 80});
        EXPECT_NE(d.get_render_target(), nullptr) << "a later paint makes the target";
        // Nests once more, now with a target, to show that the paint without one left no offset
        // behind.
        d.start_draw({10, 5, 50, 50}, {0, 0, 120, 80});
        EXPECT_EQ(d.get_offset(), (lxsdk::math::_vec2<int>{10, 5}));
        d.draw_image({0, 0}, image);
        d.end_draw();
        d.end_draw();
        EXPECT_EQ(image.copy_count(), 1u) << "and draws on it";
        D2D1_SIZE_U const size =
            static_cast<ID2D1HwndRenderTarget*>(d.get_render_target())->GetPixelSize();
        EXPECT_EQ(size.width, 120u) << "at the client size";
    }
}

} // namespace
