/*
 * Paints a gallery button from its theme: background, border, then icon, caption and badge as one
 * group. The colours and the icon are looked up by theme key at draw time, so the window restyles
 * a button by setting keys. The widths of the three parts are measured first, because the start of
 * the group depends on their sum.
 */
#include "plugin/gallery/gallery_button.h"

#include <cstdint>

#include "lxsdk/ui/drawer.h"
#include "lxsdk/ui/image_stream.h"
#include "lxsdk/ui/theme_font.h"

namespace {

// The group icon, gap, caption, gap, badge is centred as one.
constexpr int icon_gap = 5;
constexpr int badge_gap = 4;
constexpr float badge_alpha = 0.5f;
constexpr lxsdk::ui::theme_font caption_font{"button_font_name", "button_font_size",
                                             "button_font_weight", "button_font_style"};

} // namespace

GalleryButton::GalleryButton(bool toggle_button) : lxsdk::ui::GenericButton(toggle_button) {}

GalleryButton::~GalleryButton() = default;

void GalleryButton::draw() {
    using namespace lxsdk::ui;
    drawer* const d = get_drawer();
    if (!d)
        return;
    lxsdk::math::ivec4 const area{0, 0, rect.w, rect.h};

    d->set_brush_color(theme.get_theme_color(state     ? "button_color_toggle"
                                             : hovered ? "button_color_hover"
                                                       : "button_color_normal"));
    d->draw_rect(area);
    lxsdk::math::vec4 text_colour = theme.get_theme_color("button_font_color");

    // The icon is decoded on the first draw that finds none loaded and then kept. The image is a
    // strip of frames, so image_rect takes the size of one frame.
    if (!image.is_loaded()) {
        image_stream const stream = theme.get_theme_image("button_back_image");
        if (stream.size != 0 && image.load_image(stream.data, stream.size, stream.scale)) {
            strip = image_strip::of(image.get_size(), stream);
            image_rect = {0, (rect.h - strip.frame_size.y) / 2, strip.frame_size.x,
                          strip.frame_size.y};
        }
    }

    if (hovered) {
        d->set_pen_style(pen_style::solid);
        d->set_pen_color(theme.get_theme_color("button_border_color_hover"), 1.0f);
        d->draw_rect_border(area);
        text_colour = theme.get_theme_color("button_font_color_hover");
    }
    // Checked after hovered, so the pressed colour wins while the pointer is over the button.
    if (pressed)
        text_colour = theme.get_theme_color("button_font_color_pressed");
    if (has_focus()) {
        d->set_pen_style(pen_style::dotted);
        d->set_pen_color(theme.get_theme_color("button_border_color_focus"), 1.0f);
        d->draw_rect_border(area);
    }

    // The font has to be set before the measuring below, or the widths would belong to another
    // font.
    set_theme_font(*d, theme, caption_font);
    d->set_text_format(text_align::left, text_valign::center);
    int const caption_width = caption.empty() ? 0 : d->calc_text_size(caption, {0, 0}).x;
    int const badge_width = badge.empty() ? 0 : d->calc_text_size(badge, {0, 0}).x;
    int const icon_width = image.is_loaded() ? image_rect.w : 0;
    // Both gaps are counted even when a part is empty. With a width of 90, icon 16, caption 40 and
    // badge 20, x0 is 5 / 2 = 2, the caption starts at 23 and the badge at 67.
    int const x0 = (rect.w - icon_width - badge_width - caption_width - icon_gap - badge_gap) / 2;

    if (!caption.empty()) {
        d->set_text_color(text_colour);
        d->draw_text({x0 + icon_width + icon_gap, 0, rect.w, rect.h}, caption);
    }
    if (!badge.empty()) {
        // The badge starts from the normal font colour, so hovering and pressing do not change it.
        lxsdk::math::vec4 faded = theme.get_theme_color("button_font_color");
        faded.a = badge_alpha;
        d->set_text_color(faded);
        d->draw_text({x0 + icon_width + caption_width + icon_gap + badge_gap, 0, rect.w, rect.h},
                     badge);
    }
    if (image.is_loaded()) {
        std::uint32_t const frame =
            button_frame(hovered, state, is_usable(), pressed, strip.frames);
        d->draw_image({x0, (rect.h - image_rect.h) / 2}, image, strip.frame(frame));
    }
}
