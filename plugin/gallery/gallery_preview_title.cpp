#include "plugin/gallery/gallery_preview_title.h"

#include "plugin/controls/color_scheme.h"

GalleryPreviewTitle::GalleryPreviewTitle(lxsdk::filesystem::file_path const&,
                                         lxsdk::math::_vec2<int>, ColorScheme const* colours)
    : scheme(colours) {}

GalleryPreviewTitle::~GalleryPreviewTitle() = default;

void GalleryPreviewTitle::draw() {}
