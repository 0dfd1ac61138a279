#pragma once

#include "lxsdk/math/ivec4.h"
#include "lxsdk/math/vec2.h"
#include "lxsdk/ui/bitmap.h"
#include "lxsdk/ui/event_info.h"
#include "lxsdk/ui/widget.h"

namespace lxsdk::filesystem {
class file_path;
}

namespace lxsdk::ui {

// Where an image of `image_size` units lies in a panel of `panel_size` units: the zoom
// raised to the fit scale and capped by image_zoom_limit, the pan limited so that a
// centred smaller image cannot move and a larger one shows no empty space on a side it
// covers, and the stretched rectangle that results.
struct image_view {
    float zoom = 0;
    math::_vec2<int> pan;
    math::ivec4 draw_rect;
};
image_view fit_image_view(math::_vec2<int> panel_size, math::_vec2<int> image_size, float zoom,
                          math::_vec2<int> pan);

// The largest zoom at which the image's longer side stays within a drawn length that
// leaves the position arithmetic far inside int range; no limit for an empty size.
float image_zoom_limit(math::_vec2<int> image_size);

// One wheel step: the new zoom (never above `limit`) and the factor by which it really
// changed, which is the step itself unless the limit cut it short.
struct image_zoom_step {
    float zoom = 0;
    float factor = 1;
};
image_zoom_step step_image_zoom(float zoom, float step, bool zoom_in, float limit);

// The pan after scaling the image drawn at `draw_rect` by `factor`, so that the image point
// under `cursor` (panel units) stays under it.
math::_vec2<int> pan_about_cursor(math::_vec2<int> pan, math::ivec4 const& draw_rect,
                                  math::_vec2<int> cursor, float factor);

// Shows one image file scaled to fit; the wheel zooms about the cursor and a left drag pans.
// The view never gets smaller than fit. Each zoom or pan step fires value_changed (26) with
// the address of four floats {pan x, pan y, zoom, 0}, valid only during the handler call.
class ImagePanel : public widget {
public:
    ImagePanel();
    ~ImagePanel() override;

    // Throws when the file cannot be read as an image. The zoom and pan of the previous
    // image are kept and limited anew.
    void load_image(filesystem::file_path const& path);
    void update_layout();
    void notify_view();

    bitmap image;
    math::_vec2<int> image_size;
    float zoom = 0;
    float zoom_step = 1.1f;
    math::_vec2<int> pan;
    math::ivec4 draw_rect;
    math::_vec2<int> drag_cursor;
    math::_vec2<int> drag_pan;
    bool dragging = false;

private:
    void draw();
    void mouse_wheel(event_info const& info);
    void mouse_down(event_info const& info);
    void mouse_move();
    void mouse_up(event_info const& info);
    void end_drag();
    void resize(event_info const& info);
    void theme_changed(event_info const& info);
};

} // namespace lxsdk::ui
