#pragma once

#include "lxsdk/base/string_view.h"
#include "lxsdk/ui/window.h"

struct ColorScheme;
class GalleryPopupWindow;

// The untitled 240 x 40 message window centred on the gallery while it works ("Saving
// images..."). The caller shows, hides and destroys it; the text must outlive it.
class GalleryInfoPopup : public lxsdk::ui::window {
public:
    // `gallery` owns the window (a GalleryPopupWindow is a window).
    GalleryInfoPopup(lxsdk::ui::window* gallery, ColorScheme const* scheme,
                     lxsdk::utils::string_view message);
    ~GalleryInfoPopup() override;

    lxsdk::utils::string_view message;
    ColorScheme const* scheme = nullptr;

private:
    void draw();
};
