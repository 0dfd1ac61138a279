#include "plugin/gallery/gallery_info_popup.h"

GalleryInfoPopup::GalleryInfoPopup(lxsdk::ui::window*, ColorScheme const* colours,
                                   lxsdk::utils::string_view text)
    : message(text), scheme(colours) {}

GalleryInfoPopup::~GalleryInfoPopup() = default;

void GalleryInfoPopup::draw() {}
