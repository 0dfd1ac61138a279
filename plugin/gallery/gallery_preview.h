#pragma once

#include <memory>
#include <vector>

#include "lxsdk/filesystem/file_path.h"
#include "lxsdk/math/vec2.h"
#include "lxsdk/ui/bitmap.h"
#include "lxsdk/ui/event_info.h"
#include "lxsdk/ui/event_manager.h"
#include "lxsdk/ui/widgets/generic_button.h"
#include "lxsdk/ui/widgets/generic_panel.h"
#include "lxsdk/ui/widgets/image_panel.h"
#include "plugin/gallery/gallery_preview_title.h"

struct ColorScheme;
class GalleryPopupWindow;

// The gallery's second pane: the selected images, at most four, each in a zoomable,
// pannable panel of a near-square grid with a corner button that switches between 100 %
// and the fitted view, and a title line.
class GalleryPreview : public lxsdk::ui::GenericPanel {
public:
    // `window` owns the handlers registered on the image panels; `image_mouse_down` is what
    // a press on an image panel runs (the window's on_image_mouse_down; the event's sender
    // is the panel).
    GalleryPreview(GalleryPopupWindow* window, ColorScheme const* scheme,
                   lxsdk::ui::event_handler image_mouse_down);
    ~GalleryPreview() override;

    // A file that cannot be loaded (deleted, locked, damaged after the scan) leaves its panel
    // empty; this never throws for it.
    void set_images(std::vector<lxsdk::filesystem::file_path> paths);
    std::vector<lxsdk::ui::bitmap*> get_bitmaps();
    // Empty when no panel owns the bitmap.
    lxsdk::filesystem::file_path path_of(lxsdk::ui::bitmap const* bitmap) const;
    void apply_color_scheme(ColorScheme const* scheme);
    void toggle_titles();
    void toggle_actual_size();
    void zoom_at_cursor(bool zoom_in);

    struct view_state {
        float zoom = 1.0f;
        lxsdk::math::_vec2<int> pan{};
    };

    // Named `gallery` since every widget already has a `window`: the native window it is in.
    GalleryPopupWindow* gallery = nullptr;
    ColorScheme const* scheme = nullptr;
    std::vector<std::unique_ptr<lxsdk::ui::ImagePanel>> panels;
    std::vector<std::unique_ptr<lxsdk::ui::GenericButton>> zoom_buttons;
    std::vector<std::unique_ptr<GalleryPreviewTitle>> titles;
    std::vector<lxsdk::filesystem::file_path> paths;
    std::vector<view_state> views;
    unsigned rows = 0, columns = 0;
    int cell_width = 0, cell_height = 0;
    bool titles_visible = true;
    int arrangement = 0;

protected:
    void draw() override;

private:
    // Where the panel after the one at `place` goes, by `arrangement`.
    lxsdk::math::_vec2<int> next_place(lxsdk::math::_vec2<int> place) const;
    void on_resize();
    void on_zoom_button(lxsdk::ui::event_info const& info);
    void set_view(lxsdk::ui::ImagePanel& panel, view_state const& view);
    // The fitted-view icon while the panel shows 100 %, the 100 % icon otherwise.
    void set_zoom_icon(lxsdk::ui::GenericButton& button, bool actual_size);

    lxsdk::ui::event_handler image_mouse_down;
};
