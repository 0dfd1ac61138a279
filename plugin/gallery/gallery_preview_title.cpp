#include "plugin/gallery/gallery_preview_title.h"

#include <algorithm>
#include <string>

#include "lxsdk/math/vec4.h"
#include "lxsdk/ui/drawer.h"
#include "lxsdk/ui/event_manager.h"
#include "plugin/controls/color_scheme.h"

namespace {

constexpr float font_size = 12.0f;
// Room kept free beside the size text, and the width of the "..." that follows a cut name.
constexpr int size_text_margin = 30;
constexpr int ellipsis_width = 20;
constexpr int clip_height = 20;
constexpr int size_text_width = 300;
constexpr float size_text_alpha = 0.6f;

lxsdk::math::vec4 inverse_of(lxsdk::math::vec4 const& colour) {
    return {1.0f - colour.r, 1.0f - colour.g, 1.0f - colour.b, 1.0f};
}

lxsdk::math::vec4 with_alpha(lxsdk::math::vec4 colour, float alpha) {
    colour.a = alpha;
    return colour;
}

} // namespace

GalleryPreviewTitle::GalleryPreviewTitle(lxsdk::filesystem::file_path const& path,
                                         lxsdk::math::_vec2<int> image_size,
                                         ColorScheme const* colours)
    : scheme(colours), name(path.file_name(false).to_string()),
      size_text("Full: " + std::to_string(image_size.x) + "x" + std::to_string(image_size.y)) {
    lxsdk::ui::bind_event(this, lxsdk::ui::event_type::draw, &GalleryPreviewTitle::draw, this);
}

GalleryPreviewTitle::~GalleryPreviewTitle() = default;

void GalleryPreviewTitle::draw() {
    lxsdk::ui::drawer* const d = get_drawer();
    if (!d || !scheme)
        return;
    int const h = rect.h;
    d->set_text_font("tahoma", font_size, lxsdk::ui::font_weight::normal,
                     lxsdk::ui::font_style::normal);
    d->set_text_format(lxsdk::ui::text_align::left, lxsdk::ui::text_valign::center);

    int const a = d->calc_text_size(name, {0, 0}).x;
    int const e = d->calc_text_size(size_text, {0, 0}).x;
    // A cell narrower than the size text leaves the name no room at all, not a negative one.
    int const g = std::max(0, std::min(a, rect.w - e - size_text_margin));
    lxsdk::math::vec4 const text = scheme->gallery_text;
    lxsdk::math::vec4 const shade = inverse_of(text);

    d->set_text_color(shade);
    d->draw_text_clipped({1, 1, a, h}, {1, 1, g, clip_height}, name);
    d->set_text_color(text);
    d->draw_text_clipped({0, 0, a, h}, {0, 0, g, clip_height}, name);

    if (g < a) {
        d->set_text_color(shade);
        d->draw_text({g + 1, 1, ellipsis_width, h}, "...");
        d->set_text_color(text);
        d->draw_text({g, 0, ellipsis_width, h}, "...");
    }

    d->set_text_color(with_alpha(shade, size_text_alpha));
    d->draw_text({g + ellipsis_width + 1, 1, size_text_width, h}, size_text);
    d->set_text_color(with_alpha(text, size_text_alpha));
    d->draw_text({g + ellipsis_width, 0, size_text_width, h}, size_text);
}
