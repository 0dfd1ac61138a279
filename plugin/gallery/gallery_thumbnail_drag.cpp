#include "plugin/gallery/gallery_thumbnail_drag.h"

#include <string>
#include <utility>

#include "lxsdk/ui/drawer.h"
#include "lxsdk/ui/event_manager.h"
#include "lxsdk/ui/native_window.h"
#include "plugin/controls/color_scheme.h"
#include "plugin/gallery/gallery_thumbnail.h"

namespace {

constexpr int size = 100;
constexpr std::uint8_t opacity = 127;
// The window's bottom-left corner sits 4 units right of and 4 above the cursor.
constexpr int cursor_gap = 4;
// The borderless bit cancels the topmost one: a plain popup window.
constexpr std::uint16_t flags = lxsdk::ui::window_flags::borderless |
                                lxsdk::ui::window_flags::popup | lxsdk::ui::window_flags::caption |
                                lxsdk::ui::window_flags::topmost;
constexpr float count_size = 10.0f;
constexpr int count_width = 50;
constexpr int count_height = 20;

} // namespace

GalleryThumbnailDrag::GalleryThumbnailDrag(lxsdk::ui::window* gallery) {
    lxsdk::math::ivec4 const area{0, 0, size, size};
    if (gallery)
        create(*gallery, "Thumbnail", area, flags);
    else
        create("Thumbnail", area, flags);
    lxsdk::ui::bind_event(&get_root_widget(), lxsdk::ui::event_type::draw,
                          &GalleryThumbnailDrag::draw, this);
    native_window->set_alpha(opacity);
}

GalleryThumbnailDrag::~GalleryThumbnailDrag() = default;

void GalleryThumbnailDrag::begin_drag(std::vector<GalleryThumbnail*> list,
                                      GalleryThumbnail* pressed, lxsdk::math::_vec2<int> press,
                                      ColorScheme const* colours) {
    thumbnails = std::move(list);
    dragged = pressed;
    press_point = press;
    scheme = colours;
    count = static_cast<int>(thumbnails.size());
    position = {press.x + cursor_gap, press.y - size - cursor_gap};
    native_window->set_rect({position.x, position.y, size, size});
    get_root_widget().update();
}

void GalleryThumbnailDrag::follow_cursor(lxsdk::math::_vec2<int> cursor) {
    native_window->set_rect(
        {position.x + cursor.x - press_point.x, position.y + cursor.y - press_point.y, size, size});
}

void GalleryThumbnailDrag::end_drag() {
    show(false);
    thumbnails.clear();
    dragged = nullptr;
    count = 0;
}

void GalleryThumbnailDrag::draw() {
    lxsdk::ui::drawer* const d = drawer.get();
    if (!d || thumbnails.empty() || !dragged || !scheme)
        return;
    int const w = root.rect.w;
    int const h = root.rect.h;
    d->set_brush_color(scheme->gallery_first_pane);
    d->draw_rect({0, 0, w, h});
    if (dragged->bitmap.is_loaded())
        d->draw_image({0, 0, w, h}, dragged->bitmap, false);
    if (count <= 1)
        return;

    std::string const number = std::to_string(count);
    lxsdk::math::vec4 const text = scheme->gallery_text;
    d->set_text_font("tahoma", count_size, lxsdk::ui::font_weight::bold,
                     lxsdk::ui::font_style::normal);
    d->set_text_format(lxsdk::ui::text_align::left, lxsdk::ui::text_valign::center);
    d->set_text_color({1.0f - text.r, 1.0f - text.g, 1.0f - text.b, 1.0f});
    d->draw_text({2, h - count_height + 1, count_width, count_height}, number);
    d->set_text_color(text);
    d->draw_text({3, h - count_height, count_width, count_height}, number);
}
