#include "plugin/gallery/gallery_thumbnail_drag.h"

#include <utility>

GalleryThumbnailDrag::GalleryThumbnailDrag(lxsdk::ui::window*) {}

GalleryThumbnailDrag::~GalleryThumbnailDrag() = default;

void GalleryThumbnailDrag::begin_drag(std::vector<GalleryThumbnail*> list,
                                      GalleryThumbnail* pressed, lxsdk::math::_vec2<int> press,
                                      ColorScheme const* colours) {
    thumbnails = std::move(list);
    dragged = pressed;
    press_point = press;
    scheme = colours;
}

void GalleryThumbnailDrag::follow_cursor(lxsdk::math::_vec2<int>) {}

void GalleryThumbnailDrag::end_drag() {}

void GalleryThumbnailDrag::draw() {}
