#pragma once

#include <vector>

#include "lxsdk/math/vec2.h"
#include "lxsdk/ui/window.h"

struct ColorScheme;
class GalleryThumbnail;
class GalleryPopupWindow;

// The half-transparent 100 x 100 window that follows the cursor while thumbnails are dragged
// out of the gallery: the pressed picture and, for several, their number.
class GalleryThumbnailDrag : public lxsdk::ui::window {
public:
    // Created hidden, owned by `gallery` (a GalleryPopupWindow is a window).
    explicit GalleryThumbnailDrag(lxsdk::ui::window* gallery);
    ~GalleryThumbnailDrag() override;

    // Takes the dragged list over and places the window 4 units right of and 104 units above
    // `press_point` (96-dpi screen units); the caller shows it.
    void begin_drag(std::vector<GalleryThumbnail*> thumbnails, GalleryThumbnail* dragged,
                    lxsdk::math::_vec2<int> press_point, ColorScheme const* scheme);
    // Moves the window to position + cursor - press_point, 96-dpi units.
    void follow_cursor(lxsdk::math::_vec2<int> cursor);
    // Hides the window and forgets the list, the dragged thumbnail and the count.
    void end_drag();

    ColorScheme const* scheme = nullptr;
    std::vector<GalleryThumbnail*> thumbnails;
    GalleryThumbnail* dragged = nullptr;
    int count = 0;
    lxsdk::math::_vec2<int> press_point{};
    lxsdk::math::_vec2<int> position{};

private:
    void draw();
};
