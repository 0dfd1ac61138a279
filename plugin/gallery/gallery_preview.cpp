#include "plugin/gallery/gallery_preview.h"

#include <utility>

#include "plugin/controls/color_scheme.h"

GalleryPreview::GalleryPreview(GalleryPopupWindow* owner, ColorScheme const* colours,
                               lxsdk::ui::event_handler mouse_down)
    : gallery(owner), scheme(colours), image_mouse_down(std::move(mouse_down)) {}

GalleryPreview::~GalleryPreview() = default;

void GalleryPreview::set_images(std::vector<lxsdk::filesystem::file_path>) {}

std::vector<lxsdk::ui::bitmap*> GalleryPreview::get_bitmaps() {
    return {};
}

lxsdk::filesystem::file_path GalleryPreview::path_of(lxsdk::ui::bitmap const*) const {
    return {};
}

void GalleryPreview::apply_color_scheme(ColorScheme const* colours) {
    scheme = colours;
}

void GalleryPreview::toggle_titles() {}

void GalleryPreview::toggle_actual_size() {}

void GalleryPreview::zoom_at_cursor(bool) {}

void GalleryPreview::draw() {}

void GalleryPreview::on_resize() {}

void GalleryPreview::on_zoom_button(lxsdk::ui::event_info const&) {}
