#include "plugin/gallery/gallery_thumbnail.h"

#include <utility>

GalleryThumbnail::GalleryThumbnail(ColorScheme const* colours, lxsdk::filesystem::file_path file,
                                   std::int64_t file_time, lxsdk::filesystem::file_path cache)
    : path(std::move(file)), scheme(colours), time(file_time), cache_file(std::move(cache)) {}

GalleryThumbnail::~GalleryThumbnail() = default;

lxsdk::filesystem::file_path GalleryThumbnail::get_path() const {
    return path;
}

std::int64_t GalleryThumbnail::get_time() const {
    return time;
}

void GalleryThumbnail::load_thumbnail(std::int64_t) {}

void GalleryThumbnail::show_delete_button(bool show) {
    delete_button.show(show);
}

void GalleryThumbnail::on_create() {}

void GalleryThumbnail::draw() {}

void GalleryThumbnail::on_resize() {}

void GalleryThumbnail::on_delete_button() {}
