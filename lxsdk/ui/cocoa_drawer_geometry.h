#pragma once

#include "lxsdk/math/ivec4.h"
#include "lxsdk/math/vec2.h"
#include "lxsdk/ui/drawer.h"

// The arithmetic of the Cocoa drawer, apart from AppKit so that every build can check it.
// Where it computes what the other drawers compute (the fit of an image, the bound of a text
// layout) it is drawer_geometry's; what is here is Cocoa's own.
namespace lxsdk::ui::cocoa_drawer_geometry {

// A rectangle in points, as AppKit takes it: origin and size.
struct box {
    double x = 0, y = 0, w = 0, h = 0;

    friend constexpr bool operator==(box const&, box const&) = default;
};

// Where text of `text_height` points is laid out in `r`: one point to the right; at the top,
// at the bottom moved 2 points down, or centred moved 2 points up and made 2 points taller
// (the text lands where the other drawers put it).
box text_box(math::ivec4 const& r, text_valign valign, double text_height);

// The measured extent as the toolkit reports it: one point wider, truncated.
math::_vec2<int> text_size(double width, double height);

// The font manager's weight for the toolkit's: bold 8, normal 5, light and any other value 2.
int font_weight_value(font_weight weight);

// The part `source` (units of an image of `scale` pixels per unit) of a representation
// `pixel_height` high, in the representation's own bottom-up coordinates.
box image_source(math::ivec4 const& source, float scale, int pixel_height);

} // namespace lxsdk::ui::cocoa_drawer_geometry
