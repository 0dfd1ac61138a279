/*
 * Shows one centred line of text in a small borderless window. The constructor creates the window,
 * hooks draw to its root widget and centres it; draw then repaints the back and the text from the
 * colour scheme. The scheme is kept as a pointer and read at each draw, so it has to outlive the
 * window.
 */
#include "plugin/gallery/gallery_info_popup.h"

#include "lxsdk/ui/drawer.h"
#include "lxsdk/ui/event_manager.h"
#include "plugin/controls/color_scheme.h"

namespace {

constexpr int width = 240;
constexpr int height = 40;
// The text box leaves 20 units on either side.
constexpr lxsdk::math::ivec4 text_box{20, 0, 200, 40};
constexpr float text_size = 12.0f;
constexpr std::uint16_t flags = lxsdk::ui::window_flags::borderless |
                                lxsdk::ui::window_flags::popup | lxsdk::ui::window_flags::caption;

} // namespace

GalleryInfoPopup::GalleryInfoPopup(lxsdk::ui::window* gallery, ColorScheme const* colours,
                                   lxsdk::utils::string_view text)
    : message(text) {
    // gallery may be null, in which case the window is created without an owner; colours may not,
    // since it is dereferenced below.
    lxsdk::math::ivec4 const area{0, 0, width, height};
    if (gallery)
        create(*gallery, "", area, flags);
    else
        create("", area, flags);
    get_root_widget().set_background(colours->popup_back);
    lxsdk::ui::bind_event(&get_root_widget(), lxsdk::ui::event_type::draw, &GalleryInfoPopup::draw,
                          this);
    scheme = colours;
    center_window();
}

GalleryInfoPopup::~GalleryInfoPopup() = default;

void GalleryInfoPopup::draw() {
    lxsdk::ui::drawer* const d = drawer.get();
    if (!d)
        return;
    d->set_brush_color(scheme->popup_back);
    d->draw_rect({0, 0, root.rect.w, root.rect.h});
    d->set_text_font("Arial", text_size, lxsdk::ui::font_weight::normal,
                     lxsdk::ui::font_style::normal);
    d->set_text_color(scheme->popup_text);
    d->set_text_format(lxsdk::ui::text_align::center, lxsdk::ui::text_valign::center);
    if (!message.empty())
        d->draw_text(text_box, message);
}
