#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "lxsdk/filesystem/file_path.h"
#include "lxsdk/math/ivec4.h"
#include "lxsdk/math/vec2.h"
#include "lxsdk/ui/bitmap.h"
#include "lxsdk/ui/event_info.h"
#include "lxsdk/ui/widgets/flow_panel.h"
#include "lxsdk/ui/widgets/generic_button.h"
#include "lxsdk/ui/widgets/generic_panel.h"
#include "lxsdk/ui/widgets/split_panel.h"
#include "lxsdk/ui/window.h"
#include "plugin/controls/color_scheme.h"
#include "plugin/controls/effects_scroll_bar.h"
#include "plugin/data/effects_settings.h"
#include "plugin/gallery/gallery_button.h"
#include "plugin/gallery/gallery_preview.h"
#include "plugin/gallery/gallery_thumbnail.h"
#include "plugin/gallery/gallery_thumbnail_drag.h"

// The screenshot gallery: a borderless, resizable window over the capture folder, with a
// scrolling column of thumbnails (newest first) beside a preview of the selected images,
// the Export, Delete and Copy buttons, a context menu, keys and dragging files out. The
// popup makes it on its first gallery request; closing it only hides it.
class GalleryPopupWindow : public lxsdk::ui::window {
public:
    // `opener`'s owner becomes the gallery's owner. `cache_file` is the thumbnail cache's
    // data file ("effects_cache" in the popup's data folder). The scheme and the settings
    // must outlive the gallery.
    GalleryPopupWindow(lxsdk::ui::window* opener, ColorScheme const* scheme,
                       EffectsSettings* settings, lxsdk::filesystem::file_path cache_file);
    ~GalleryPopupWindow() override;

    void show_gallery(ColorScheme const* new_scheme);
    // Rebuilds the column from the capture folder. Held back while a modal window of the
    // gallery or a drag-out runs; it then runs once they have ended.
    void rescan();
    void apply_color_scheme();
    void clear_thumbnails();

    void update_layout(int w, int h);
    void on_split_changed();

    void select_thumbnail(GalleryThumbnail* t);
    void scroll_to_thumbnail(GalleryThumbnail* t);
    void update_button_counts();

    // True when the user answered Yes. `position` is the question's top-left corner on the
    // screen; without one it is centred on the gallery.
    bool confirm_delete(std::vector<GalleryThumbnail*> const& list,
                        std::optional<lxsdk::math::_vec2<int>> position = std::nullopt);
    void delete_images(std::vector<GalleryThumbnail*> list);
    // Format 0 keeps each file's format, 1 writes PNG, 2 JPEG.
    void export_images(std::vector<GalleryThumbnail*> const& list, int format);
    // `position` is in root-widget units; the preview form acts on the thumbnail of `image`.
    void show_context_menu(lxsdk::math::_vec2<int> position, bool preview_form,
                           lxsdk::ui::bitmap* image);
    void drag_files_out(std::vector<GalleryThumbnail*> const& list);
    void copy_preview();

    // The thumbnail of the grid with that exact path, or null.
    GalleryThumbnail* find_thumbnail(lxsdk::filesystem::file_path const& path) const;
    // The grid's thumbnails in display order (empty before the first scan).
    std::vector<GalleryThumbnail*> grid_thumbnails() const;
    // Whether a modal window of the gallery or a drag-out runs now.
    bool busy() const { return holds > 0; }

    // An image of the capture folder as the scan found it.
    struct found_capture {
        std::int64_t time = 0; // last write, Unix seconds
        lxsdk::filesystem::file_path path;
    };

    static constexpr std::uint32_t drag_timer = 1;
    static constexpr std::uint32_t drag_timer_ms = 50;

    ColorScheme const* scheme = nullptr;
    lxsdk::math::_vec2<int> min_size{480, 400};
    lxsdk::math::_vec2<int> default_size{960, 540};
    lxsdk::math::_vec2<int> press_point{};
    int title_height = 40;
    lxsdk::math::ivec4 press_rect{};
    lxsdk::ui::GenericButton maximize_button{false};
    lxsdk::ui::GenericButton close_button{false};
    lxsdk::ui::SplitPanel split_panel;
    GalleryPreview preview;
    lxsdk::ui::GenericButton swap_button{false};
    lxsdk::ui::GenericPanel list_view;
    std::unique_ptr<lxsdk::ui::FlowPanel> thumbnail_grid;
    EffectsScrollBar scroll_bar;
    GalleryButton delete_button{false};
    GalleryButton export_button{false};
    GalleryButton copy_button{false};
    EffectsSettings* settings = nullptr;
    lxsdk::filesystem::file_path capture_folder;
    lxsdk::filesystem::file_path cache_file;
    std::vector<std::unique_ptr<GalleryThumbnail>> thumbnails;
    std::vector<GalleryThumbnail*> selection;
    GalleryThumbnail* anchor = nullptr;
    GalleryThumbnail* current = nullptr;
    std::unique_ptr<GalleryThumbnailDrag> drag_window;
    GalleryThumbnail* dragged = nullptr;
    lxsdk::math::_vec2<int> drag_press_point{};
    // The button whose press on a thumbnail holds the mouse capture; -1 for none.
    int capture_button = -1;
    // Set while a rescan was asked for under a modal window or a drag-out.
    bool rescan_pending = false;

private:
    // Counts what holds rescans back (modal windows, the drag-out) for as long as it lives.
    class rescan_hold;

    void create_widgets();
    void register_events();
    void run_pending_rescan();
    void toggle_maximized();
    void set_maximize_image();
    // Replaces the grid with one of the found captures, newest first, keeping the
    // thumbnails of unchanged files; answers whether the newest was one of those.
    bool rebuild_column(std::vector<found_capture> const& found);
    void select_all();
    void end_drag_out(GalleryThumbnail* t);
    void delete_with_confirmation(std::vector<GalleryThumbnail*> const& list,
                                  std::optional<lxsdk::math::_vec2<int>> position);
    GalleryThumbnail* thumbnail_of(lxsdk::ui::event_info const& info) const;
    bool is_selected(GalleryThumbnail const* t) const;

    void draw();
    void on_mouse_down();
    void on_double_click();
    void on_mouse_up();
    void on_mouse_move();
    void on_timer(lxsdk::ui::event_info const& info);
    void reset_cursor();
    void on_key_down(lxsdk::ui::event_info const& info);
    void on_key_char(lxsdk::ui::event_info const& info);
    void on_resize();
    void on_button(lxsdk::ui::event_info const& info);

public:
    // The handlers of every thumbnail and of the preview's image panels.
    void on_thumbnail_mouse_down(lxsdk::ui::event_info const& info);
    void on_thumbnail_mouse_up(lxsdk::ui::event_info const& info);
    void on_thumbnail_mouse_move(lxsdk::ui::event_info const& info);
    void on_thumbnail_request(lxsdk::ui::event_info const& info);
    void on_image_mouse_down(lxsdk::ui::event_info const& info);

private:
    int holds = 0;
};
