#include "lxsdk/ui/cocoa_drawer_geometry.h"

namespace lxsdk::ui::cocoa_drawer_geometry {

namespace {
constexpr double text_inset = 1;
constexpr double valign_shift = 2;
} // namespace

box text_box(math::ivec4 const& r, text_valign valign, double text_height) {
    double const x = r.x + text_inset;
    switch (valign) {
    case text_valign::center:
        return {x, r.y - valign_shift + (r.h - text_height) * 0.5, double(r.w), r.h + valign_shift};
    case text_valign::bottom:
        return {x, r.y + r.h - text_height + valign_shift, double(r.w), double(r.h)};
    case text_valign::top:
        break;
    }
    return {x, double(r.y), double(r.w), double(r.h)};
}

math::_vec2<int> text_size(double width, double height) {
    return {static_cast<int>(width + 1), static_cast<int>(height)};
}

int font_weight_value(font_weight weight) {
    switch (weight) {
    case font_weight::bold:
        return 8;
    case font_weight::normal:
        return 5;
    case font_weight::light:
        break;
    }
    return 2;
}

box image_source(math::ivec4 const& source, float scale, int pixel_height) {
    double const s = static_cast<double>(scale);
    return {source.x * s, pixel_height - (source.y + source.h) * s, source.w * s, source.h * s};
}

} // namespace lxsdk::ui::cocoa_drawer_geometry
