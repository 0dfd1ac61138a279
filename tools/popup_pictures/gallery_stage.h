#pragma once

#include <vector>

#include "plugin/gallery/gallery_popup_window.h"
#include "tools/popup_pictures/popup_stage.h"

// The popup's gallery set up for a picture: a capture folder of a dozen images that the
// stage draws itself (eight PNG and four JPEG files with fixed file times, so that every run
// lists them in one order), opened through the popup as F5 opens it, with the images at
// `selected` (display order, newest first) selected, in the order given.
class gallery_stage {
public:
    gallery_stage(int scheme, std::vector<int> const& selected);

    GalleryPopupWindow& gallery() { return *stage.popup().gallery; }

private:
    popup_stage stage;
};
