#include "plugin/gallery/gallery_button.h"

GalleryButton::GalleryButton(bool toggle_button) : lxsdk::ui::GenericButton(toggle_button) {}

GalleryButton::~GalleryButton() = default;

void GalleryButton::draw() {}
