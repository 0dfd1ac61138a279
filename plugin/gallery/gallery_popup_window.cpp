/*
 * Runs the image gallery: it lists the png and jpg files of the capture folder as a column of
 * thumbnails and shows the selected ones in the preview. The thumbnails vector owns the thumbnail
 * objects, while the grid, selection, anchor, current and dragged refer to them by plain pointer,
 * so these have to be dropped before a thumbnail is erased. A selection change is passed on to the
 * preview and the button badges. rescan brings the column in line with the folder; while a dialog,
 * a menu or a drag is open it is put off and run afterwards.
 */
#include "plugin/gallery/gallery_popup_window.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "lxsdk/filesystem/directory.h"
#include "lxsdk/filesystem/file_info.h"
#include "lxsdk/filesystem/files.h"
#include "lxsdk/ui/clipboard.h"
#include "lxsdk/ui/drawer.h"
#include "lxsdk/ui/event_manager.h"
#include "lxsdk/ui/file_browser.h"
#include "lxsdk/ui/file_drag.h"
#include "lxsdk/ui/keyboard.h"
#include "lxsdk/ui/mouse.h"
#include "lxsdk/ui/popup_menu.h"
#include "lxsdk/utils/shell.h"
#include "lxsdk/utils/thread_pool.h"
#include "plugin/controls/effects_message_popup.h"
#include "plugin/data/effect_info.h"
#include "plugin/gallery/export_targets.h"
#include "plugin/gallery/gallery_info_popup.h"
#include "plugin/gallery/gallery_window_command.h"

using lxsdk::filesystem::file_path;
using lxsdk::math::_vec2;
using lxsdk::math::ivec4;
using lxsdk::math::vec4;
using lxsdk::ui::event_info;
using lxsdk::ui::event_type;
using lxsdk::ui::keyboard::is_key_down;
using lxsdk::ui::keyboard::key;

namespace {

constexpr std::uint16_t gallery_flags =
    lxsdk::ui::window_flags::borderless | lxsdk::ui::window_flags::popup |
    lxsdk::ui::window_flags::caption | lxsdk::ui::window_flags::resizable |
    lxsdk::ui::window_flags::maximize_box | lxsdk::ui::window_flags::topmost;
constexpr vec4 transparent{0, 0, 0, 0};

constexpr int corner_button = 20;
// Measured from the window's right edge to the button's left edge: in a window 800 wide the close
// button covers 770 to 790 and the maximize button 740 to 760.
constexpr int close_right = 30;
constexpr int maximize_right = 60;
constexpr int corner_top = 10;
constexpr ivec4 export_rect{10, 11, 90, 18};
constexpr ivec4 delete_rect{100, 11, 90, 18};
constexpr ivec4 copy_rect{190, 11, 90, 18};
constexpr int split_left = 8;
constexpr int split_top = 40;
// The split panel leaves 8 units on the left and right and at the bottom.
constexpr int split_width_taken = 16;
// The 40 units of split_top above the panel plus 8 below it, so it has to change together with
// split_top.
constexpr int split_height_taken = 48;
constexpr int bar_width = 18;
constexpr int swap_height = 24;
// The column sits one unit off the bar when the bar is on its left.
constexpr int column_after_bar = 19;
constexpr double cell_aspect = 0.5625;
// The size a thumbnail is created with. It lasts until on_split_changed, at the end of
// rebuild_column, fits the cells to the column's width.
constexpr ivec4 new_cell{0, 0, 173, 97};
constexpr int drag_threshold = 5;
// The corner button's question stands right of the thumbnail, its bottom at the
// thumbnail's bottom.
constexpr int question_height = 90;

// These numbers are compared with event_info::value, which carries the button in mouse events and
// the key code in on_key_down.
constexpr std::uint64_t left_button = 0;
constexpr std::uint64_t right_button = 2;
constexpr std::uint64_t escape_key = 27;
constexpr std::uint64_t up_key = 38;
constexpr std::uint64_t down_key = 40;
constexpr std::uint64_t delete_key = 46;
constexpr std::uint64_t a_key = 65;
constexpr std::uint64_t i_key = 73;
constexpr std::uint64_t z_key = 90;

constexpr unsigned menu_copy = 3;
constexpr unsigned menu_save_png = 5;
constexpr unsigned menu_delete = 7;
constexpr unsigned menu_separator = 8;
constexpr unsigned menu_show_in_folder = 9;

// The same numbers that export_targets takes as format, so the two have to stay in step.
constexpr int format_keep = 0;
constexpr int format_png = 1;
constexpr int format_jpg = 2;

bool modifier_down() {
    return is_key_down(key::ctrl) || is_key_down(key::shift);
}

// Null entries are skipped, so the result can be shorter than the list. The paths are copies and
// stay usable after the thumbnails are erased, which delete_images relies on.
std::vector<file_path> paths_of(std::vector<GalleryThumbnail*> const& list) {
    std::vector<file_path> paths;
    paths.reserve(list.size());
    for (GalleryThumbnail const* t : list)
        if (t)
            paths.push_back(t->get_path());
    return paths;
}

// One selected image needs no count: 1 gives an empty badge, 2 gives "(2)", 99 gives "(99)" and
// 100 gives "(99+)", which keeps the text short enough for the button.
std::string count_badge(std::size_t n) {
    if (n <= 1)
        return {};
    if (n >= 100)
        return "(99+)";
    return "(" + std::to_string(n) + ")";
}

// A decoded copy of `source` written to `target` in `format` (1 PNG, else JPEG); an image
// that does not decode writes nothing.
bool convert_file(file_path const& source, file_path const& target, int format) {
    // The image is decoded before the temporary is made, so a source that fails to load leaves no
    // file behind. Exceptions end here as a plain false.
    try {
        lxsdk::ui::bitmap image;
        image.load_file(source);
        return export_targets::write_through_temporary(
            target, [&](file_path const& temporary) { return image.save_file(temporary, format); });
    } catch (...) {
        return false;
    }
}

// Used when the images keep their format: the file is copied as it is, without decoding and
// encoding it again.
bool copy_through_temporary(file_path const& source, file_path const& target) {
    return export_targets::write_through_temporary(target, [&](file_path const& temporary) {
        return lxsdk::filesystem::copy_file(source, temporary);
    });
}

// The scroll position that keeps the point in the middle of the view at the same height
// relative to the grid: (position + old view / 2) / old grid height, placed again.
int kept_scroll_position(int position, int old_view, int old_height, int new_view, int new_height) {
    // old_height must be above zero, which both callers check. From position 200 with a view of
    // 400 in a grid of 1000, r is 0.4; in a grid of 2000 with the same view the result is 800 -
    // 200 = 600. The result is not limited here and can be negative when the grid shrinks:
    // position 0 in the same grid, shrunk to 500, gives -99.
    double const r = (position + old_view * 0.5) / old_height;
    return static_cast<int>(std::trunc(new_height * r - new_view * 0.5 + 0.5));
}

using found_capture = GalleryPopupWindow::found_capture;

// The images of the folder itself, not of its subfolders: "png" and "jpg" names in any case.
std::vector<found_capture> list_captures(file_path const& folder) {
    std::vector<found_capture> found;
    for (lxsdk::filesystem::directory_entry const& entry : lxsdk::filesystem::directory(folder)) {
        if (entry.is_directory)
            continue;
        std::string const extension = lower_case_ascii(entry.path.extension());
        if (extension != "jpg" && extension != "png")
            continue;
        // The entry's path is relative to the folder. The write time is kept with the full path
        // because rescan sorts by it and also uses it to notice a file that was written again
        // under the same name.
        file_path path = folder.append(entry.path);
        std::int64_t const time = lxsdk::filesystem::file_info(path).last_write_time;
        found.push_back({time, std::move(path)});
    }
    return found;
}

} // namespace

// Marks a span during which thumbnails must not be replaced, by raising the gallery's count for
// its own lifetime; the destructor lowers it on an exception too. A count lets spans nest, where a
// flag would be cleared by the inner one. It does not run the postponed rescan itself: the callers
// close its scope first and then call run_pending_rescan.
class GalleryPopupWindow::rescan_hold {
public:
    explicit rescan_hold(GalleryPopupWindow& gallery) : count(gallery.holds) { ++count; }
    ~rescan_hold() { --count; }
    rescan_hold(rescan_hold const&) = delete;
    rescan_hold& operator=(rescan_hold const&) = delete;

private:
    int& count;
};

GalleryPopupWindow::GalleryPopupWindow(lxsdk::ui::window* opener, ColorScheme const* colours,
                                       EffectsSettings* record, file_path cache)
    : scheme(colours),
      preview(this, colours, [this](event_info const& info) { on_image_mouse_down(info); }),
      settings(record), cache_file(std::move(cache)) {
    // OLE, which dragging out and the shell's dialogs need, is entered by every native
    // window for its own life, and left only when entering succeeded.
    capture_folder = file_path(settings->save_location);
    // The gallery belongs to the opener's owner, not to the opener itself. Without an opener, or
    // with one that has no owner, it is created as a window of its own.
    lxsdk::ui::window* const owner_window = opener ? opener->owner : nullptr;
    ivec4 const area{0, 0, default_size.x, default_size.y};
    if (owner_window)
        create(*owner_window, "Quorvel Image Gallery", area, gallery_flags);
    else
        create("Quorvel Image Gallery", area, gallery_flags);
    native_window->min_size = min_size;
    // The scheme is applied last because it writes into widgets that create_widgets makes, among
    // them the split panel's panes and the buttons.
    register_events();
    create_widgets();
    drag_window = std::make_unique<GalleryThumbnailDrag>(this);
    native_window->center_window();
    apply_color_scheme();
}

GalleryPopupWindow::~GalleryPopupWindow() {
    // The thumbnails are children of the grid, which goes with the members; the preview's
    // panels hold files open until they go.
    selection.clear();
    anchor = current = dragged = nullptr;
}

// Binds the widgets that live as long as the window. Thumbnails come and go, so rebuild_column
// binds each one when it makes it.
void GalleryPopupWindow::register_events() {
    using lxsdk::ui::bind_event;
    bind_event(&root, event_type::draw, &GalleryPopupWindow::draw, this);
    bind_event(&root, event_type::mouse_down, &GalleryPopupWindow::on_mouse_down, this);
    bind_event(&root, event_type::mouse_double_click, &GalleryPopupWindow::on_double_click, this);
    bind_event(&root, event_type::mouse_up, &GalleryPopupWindow::on_mouse_up, this);
    bind_event(&root, event_type::mouse_move, &GalleryPopupWindow::on_mouse_move, this);
    bind_event(&root, event_type::timer, &GalleryPopupWindow::on_timer, this);
    bind_event(&root, event_type::mouse_leave, &GalleryPopupWindow::reset_cursor, this);
    bind_event(this, event_type::focus_out, &GalleryPopupWindow::reset_cursor, this);
    bind_event(this, event_type::hide, &GalleryPopupWindow::reset_cursor, this);
    bind_event(this, event_type::key_down, &GalleryPopupWindow::on_key_down, this);
    bind_event(this, event_type::key_char, &GalleryPopupWindow::on_key_char, this);
    bind_event(this, event_type::resize, &GalleryPopupWindow::on_resize, this);
    // The casts give the braced list a single element type, which the loop needs to deduce it. The
    // six buttons share one handler, which tells them apart by sender.
    for (lxsdk::ui::GenericButton* b :
         {static_cast<lxsdk::ui::GenericButton*>(&close_button), &maximize_button, &swap_button,
          static_cast<lxsdk::ui::GenericButton*>(&export_button),
          static_cast<lxsdk::ui::GenericButton*>(&delete_button),
          static_cast<lxsdk::ui::GenericButton*>(&copy_button)})
        bind_event(b, event_type::action, &GalleryPopupWindow::on_button, this);
    bind_event(&split_panel, event_type::value_changed, &GalleryPopupWindow::on_split_changed,
               this);
}

void GalleryPopupWindow::create_widgets() {
    int const w = default_size.x;
    int const h = default_size.y;
    // These two buttons show their icon alone, so their colours are made transparent. The icons
    // themselves belong to the scheme and are set in apply_color_scheme.
    for (lxsdk::ui::GenericButton* b : {&close_button, &maximize_button}) {
        for (char const* k : {"button_border_color_hover", "button_border_color_focus",
                              "button_color_normal", "button_color_hover"})
            b->theme.set_theme_style(k, transparent);
    }
    close_button.create(root, {w - close_right, corner_top, corner_button, corner_button});
    maximize_button.create(root, {w - maximize_right, corner_top, corner_button, corner_button});

    struct captioned {
        GalleryButton& button;
        char const* caption;
        ivec4 rect;
    };
    for (captioned const& c : {captioned{export_button, "Export", export_rect},
                               captioned{delete_button, "Delete", delete_rect},
                               captioned{copy_button, "Copy", copy_rect}}) {
        lxsdk::ui::theme& look = c.button.theme;
        look.set_theme_style("button_font_name", std::string("Arial"));
        look.set_theme_style("button_font_weight", std::int32_t{0});
        look.set_theme_style("button_font_size", 12.0f);
        for (char const* k : {"button_border_color_hover", "button_border_color_focus",
                              "button_color_normal", "button_color_hover"})
            look.set_theme_style(k, transparent);
        c.button.create(root, c.rect);
        c.button.set_text(c.caption);
    }

    split_panel.min_first = 100;
    split_panel.min_second = 100;
    *split_panel.first_fixed = true;
    *split_panel.second_fixed = false;
    split_panel.theme.set_theme_style("splitpanel_split_thickness", std::int32_t{3});
    split_panel.theme.set_theme_style("default_back_color", transparent);
    split_panel.create(root,
                       {split_left, split_top, w - split_width_taken, h - split_height_taken});
    // The bar is placed by the panel's length, which it has only once it is created.
    split_panel.set_ratio(0.25f);

    // The sizes given here are provisional: the on_split_changed call at the end of this method
    // lays the column and the preview out for the real pane sizes.
    list_view.create(*split_panel.first, {0, 0, 175, 415});
    scroll_bar.create(*split_panel.first, {175, 24, bar_width, 391});
    swap_button.create(*split_panel.first, {175, 0, bar_width, swap_height});
    preview.create(*split_panel.second,
                   {0, 0, split_panel.second->rect.w, split_panel.second->rect.h});
    on_split_changed();
}

void GalleryPopupWindow::show_gallery(ColorScheme const* new_scheme) {
    // Schemes are told apart by address, and null keeps the present one.
    if (new_scheme && new_scheme != scheme) {
        scheme = new_scheme;
        apply_color_scheme();
    }
    // The folder is taken from the settings at each showing, so a save location changed meanwhile
    // is picked up. The rescan comes before show so that the window opens with the current
    // captures.
    capture_folder = file_path(settings->save_location);
    rescan();
    show(true);
}

// Pushes the scheme's colours and images into the themes of the widgets, which read them when they
// draw. The scheme is kept by pointer, here and in the thumbnails, so it has to stay alive while
// the gallery uses it.
void GalleryPopupWindow::apply_color_scheme() {
    if (!scheme)
        return;
    ColorScheme const& s = *scheme;
    auto const back = [](lxsdk::ui::widget& w, vec4 const& colour) {
        w.theme.set_theme_style("default_back_color", colour);
        if (w.is_visible())
            w.update();
    };
    back(list_view, s.gallery_list_back);
    scroll_bar.set_color_scheme(s);
    back(preview, s.gallery_first_pane);
    preview.apply_color_scheme(&s);
    split_panel.theme.set_theme_style("splitpanel_back_color", s.split_back);
    split_panel.theme.set_theme_style("splitpanel_mark_color", s.split_mark);
    split_panel.theme.set_theme_style("splitpanel_border_color", s.split_border);
    back(split_panel.pane_a, s.gallery_first_pane);
    back(split_panel.pane_b, s.gallery_second_pane);

    swap_button.theme.set_theme_style("button_back_image", s.swap_image);
    swap_button.theme.set_theme_style("button_color_normal", s.gallery_second_pane);
    swap_button.theme.set_theme_style("button_color_hover", s.gallery_second_pane);
    swap_button.theme.set_theme_style("button_border_color_hover", s.swap_border);
    swap_button.theme.set_theme_style("button_border_color_normal", s.swap_border);

    // The members are references, so the images are not copied into this table; they point into
    // the scheme, which outlives the loop.
    struct captioned {
        GalleryButton& button;
        lxsdk::ui::image_stream const& image;
        vec4 const& pressed;
    };
    for (captioned const& c :
         {captioned{export_button, s.gallery_export_image, s.gallery_text_hover},
          captioned{delete_button, s.delete_image, s.gallery_text_hover},
          captioned{copy_button, s.copy_image, s.button_back_hover}}) {
        c.button.theme.set_theme_style("button_back_image", c.image);
        c.button.theme.set_theme_style("button_font_color", s.gallery_text);
        c.button.theme.set_theme_style("button_font_color_hover", s.gallery_text_hover);
        c.button.theme.set_theme_style("button_font_color_pressed", c.pressed);
    }
    close_button.theme.set_theme_style("button_back_image", s.close_image);
    set_maximize_image();
    // Thumbnails carry their own scheme pointer and delete icon, so the existing ones are switched
    // one by one. Ones made later get the scheme through their constructor.
    for (auto const& t : thumbnails) {
        t->scheme = &s;
        t->delete_button.theme.set_theme_style("button_back_image", s.delete_image);
        t->update();
    }
    root.update();
}

void GalleryPopupWindow::set_maximize_image() {
    if (!scheme)
        return;
    maximize_button.theme.set_theme_style("button_back_image", native_window->maximized
                                                                   ? scheme->restore_image
                                                                   : scheme->maximize_image);
}

// The plain pointers are dropped before the objects they point to are destroyed. The grid itself
// stays, emptied of its items.
void GalleryPopupWindow::clear_thumbnails() {
    selection.clear();
    anchor = current = nullptr;
    dragged = nullptr;
    thumbnails.clear();
    if (thumbnail_grid)
        thumbnail_grid->items.clear();
}

// ---------------------------------------------------------------------------------------
// Layout

void GalleryPopupWindow::update_layout(int w, int h) {
    close_button.set_rect({w - close_right, corner_top, corner_button, corner_button});
    maximize_button.set_rect({w - maximize_right, corner_top, corner_button, corner_button});
    // An empty grid has no relative point to keep.
    int const grid_height = thumbnail_grid ? thumbnail_grid->rect.h : 0;
    // The position and the old heights are read before set_rect, since resizing the panel can lay
    // the grid out anew, and the old values are what fix the point to be kept.
    int const position = scroll_bar.position;
    int const old_view = split_panel.rect.h;
    split_panel.set_rect({split_left, split_top, w - split_width_taken, h - split_height_taken});
    if (thumbnail_grid && grid_height > 0)
        scroll_bar.set_value(kept_scroll_position(position, old_view, grid_height,
                                                  split_panel.rect.h, thumbnail_grid->rect.h),
                             true);
    root.update();
}

// Lays out both panes for their present sizes. The column can be in either pane, so its side is
// worked out from where the preview sits. The bar and the swap button lie on the column's edge
// next to the divider: at its right when the column comes first, at its left otherwise.
void GalleryPopupWindow::on_split_changed() {
    bool const column_first = preview.parent != split_panel.first;
    lxsdk::ui::widget const& column_pane = column_first ? *split_panel.first : *split_panel.second;
    lxsdk::ui::widget const& preview_pane = column_first ? *split_panel.second : *split_panel.first;
    int const W = column_pane.rect.w;
    int const H = column_pane.rect.h;
    if (column_first) {
        list_view.set_rect({0, 0, W - bar_width, H});
        scroll_bar.set_rect({W - bar_width, swap_height, bar_width, H - swap_height});
        swap_button.set_rect({W - bar_width, 0, bar_width, swap_height});
    } else {
        list_view.set_rect({column_after_bar, 0, W - column_after_bar, H});
        scroll_bar.set_rect({0, swap_height, bar_width, H - swap_height});
        swap_button.set_rect({0, 0, bar_width, swap_height});
    }
    preview.set_rect({0, 0, preview_pane.rect.w, preview_pane.rect.h});

    // The same width is used on both sides: the list is W - 18 wide with the bar on the right and
    // W - 19 with it on the left, so the cell fits either way. For W = 192 a cell is 173 wide and
    // 97 high, from 97.3 cut down.
    int const cell_w = W - column_after_bar;
    auto const cell_h = static_cast<int>(std::trunc(static_cast<double>(cell_w) * cell_aspect));
    for (auto const& t : thumbnails)
        t->set_rect({0, 0, cell_w, cell_h});

    if (thumbnail_grid) {
        // Read before update_layout changes it. The view height H is passed as both old and new
        // because here it is the grid that changes height, through the cell width.
        int const grid_height = thumbnail_grid->rect.h;
        int const position = scroll_bar.position;
        thumbnail_grid->update_layout();
        if (grid_height > 0)
            scroll_bar.set_value(
                kept_scroll_position(position, H, grid_height, H, thumbnail_grid->rect.h), true);
        else
            scroll_bar.update_bar();
    }
    root.update();
}

// ---------------------------------------------------------------------------------------
// Scanning

void GalleryPopupWindow::rescan() {
    // An open dialog, menu or drag works with lists of thumbnail pointers, and a rescan could
    // erase what they point to. The request is only noted, and run_pending_rescan takes it up
    // later.
    if (busy()) {
        rescan_pending = true;
        return;
    }
    rescan_pending = false;

    file_path const folder = capture_folder;
    // The selection, anchor and current have to be empty before rebuild_column runs, since it may
    // destroy the thumbnails they point to.
    for (GalleryThumbnail* t : selection) {
        t->selected = false;
        t->update();
    }
    current = anchor = nullptr;
    selection.clear();

    std::vector<found_capture> found = list_captures(folder);
    // Newest first. The sort is stable, so files with equal times keep the order of the directory
    // listing; a second scan that lists them in the same order then compares as unchanged.
    std::stable_sort(
        found.begin(), found.end(),
        [](found_capture const& a, found_capture const& b) { return a.time > b.time; });
    // A folder that still holds what the column shows keeps the column as it is: no
    // thumbnail, no layout and no preview is made again.
    std::vector<GalleryThumbnail*> const shown = grid_thumbnails();
    // An image that could not be loaded has no thumbnail, so the counts differ and a folder
    // holding one is rebuilt at each rescan; the thumbnails that did load are still reused.
    bool const unchanged = thumbnail_grid && shown.size() == found.size() &&
                           thumbnails.size() == found.size() &&
                           std::equal(shown.begin(), shown.end(), found.begin(),
                                      [](GalleryThumbnail const* t, found_capture const& f) {
                                          return t->path == f.path && t->get_time() == f.time;
                                      });
    bool newest_kept = unchanged;
    if (!unchanged)
        newest_kept = rebuild_column(found);

    // The newest capture is selected alone whatever keys are held: a screenshot taken with
    // Shift held must show the new capture.
    std::vector<GalleryThumbnail*> const listed = unchanged ? shown : grid_thumbnails();
    GalleryThumbnail* const newest = listed.empty() ? nullptr : listed.front();
    if (newest) {
        newest->selected = true;
        newest->update();
        selection.push_back(newest);
        anchor = current = newest;
        scroll_to_thumbnail(newest);
    }
    std::vector<file_path> paths = paths_of(selection);
    // Comparing paths alone would miss a newest file written again under the same name: its path
    // is equal, but its thumbnail was made anew, and newest_kept is false then.
    if (!newest_kept || paths != preview.paths)
        preview.set_images(std::move(paths));
    update_button_counts();
}

// Puts the found images into a new grid in the given order, reusing thumbnails whose path and time
// still match and making the others. Returns whether the first one shown was reused, which tells
// rescan if the preview may stay as it is.
bool GalleryPopupWindow::rebuild_column(std::vector<found_capture> const& found) {
    // The bar is detached before the grid it scrolls is destroyed. The thumbnails survive that, as
    // the thumbnails vector owns them, and can be added to the next grid.
    scroll_bar.set_scroll_panel(nullptr);
    thumbnail_grid.reset();
    thumbnail_grid = std::make_unique<lxsdk::ui::FlowPanel>(0, true, true, false);
    thumbnail_grid->create(list_view, {0, 0, list_view.rect.w, list_view.rect.h});

    std::unordered_map<file_path::native_string, std::int64_t> times;
    times.reserve(found.size());
    for (found_capture const& f : found)
        times.emplace(f.path.native(), f.time);
    // A thumbnail whose file went, or whose file was written again since it was made, goes.
    std::erase_if(thumbnails, [&](std::unique_ptr<GalleryThumbnail> const& t) {
        auto const at = times.find(t->path.native());
        return at == times.end() || at->second != t->get_time();
    });
    // Built after the erase above, so it holds no pointer to a thumbnail that has just gone.
    std::unordered_map<file_path::native_string, GalleryThumbnail*> known;
    known.reserve(thumbnails.size());
    for (auto const& t : thumbnails)
        known.emplace(t->path.native(), t.get());

    bool newest_kept = false;
    bool first = true;
    for (found_capture const& f : found) {
        GalleryThumbnail* t = nullptr;
        bool kept = false;
        if (auto const at = known.find(f.path.native()); at != known.end()) {
            t = at->second;
            kept = true;
            thumbnail_grid->add_child(t);
        } else {
            std::unique_ptr<GalleryThumbnail> made;
            try {
                made = std::make_unique<GalleryThumbnail>(scheme, f.path, f.time, cache_file);
            } catch (...) {
                // An image that neither the cache nor the decoder gives is left out.
                continue;
            }
            // The pointer is taken before the move empties made. New thumbnails are appended, so
            // the vector's order is not the column's; code that needs the order shown uses
            // grid_thumbnails.
            t = made.get();
            thumbnails.push_back(std::move(made));
            t->create(*thumbnail_grid, new_cell);
            using lxsdk::ui::bind_event;
            bind_event(t, event_type::mouse_down, &GalleryPopupWindow::on_thumbnail_mouse_down,
                       this);
            bind_event(t, event_type::application, &GalleryPopupWindow::on_thumbnail_request, this);
            bind_event(t, event_type::mouse_move, &GalleryPopupWindow::on_thumbnail_mouse_move,
                       this);
            bind_event(t, event_type::mouse_up, &GalleryPopupWindow::on_thumbnail_mouse_up, this);
        }
        thumbnail_grid->add_space();
        // An image that failed to load skipped this step and left first set, so the answer is
        // about the first thumbnail that is really in the column.
        if (first)
            newest_kept = kept;
        first = false;
    }

    // The grid gets a layout before the bar is tied to it, and on_split_changed then fits the
    // cells, new and reused, to the column's width.
    thumbnail_grid->update_layout();
    scroll_bar.set_scroll_panel(thumbnail_grid.get());
    on_split_changed();
    return newest_kept;
}

// Called where the scope of a rescan_hold has just closed. If the gallery is still busy, the
// request stays pending for a later call.
void GalleryPopupWindow::run_pending_rescan() {
    if (rescan_pending && !busy())
        rescan();
}

// Null when no thumbnail has that path, which is how callers find out that an image has gone since
// they noted its path.
GalleryThumbnail* GalleryPopupWindow::find_thumbnail(file_path const& path) const {
    for (auto const& t : thumbnails)
        if (t->path == path)
            return t.get();
    return nullptr;
}

// The thumbnails in the order shown, newest first. The cast leaves out children of other types,
// and without a grid the list is empty.
std::vector<GalleryThumbnail*> GalleryPopupWindow::grid_thumbnails() const {
    std::vector<GalleryThumbnail*> shown;
    if (!thumbnail_grid)
        return shown;
    shown.reserve(thumbnail_grid->children.size());
    for (lxsdk::ui::widget* child : thumbnail_grid->children)
        if (auto* t = dynamic_cast<GalleryThumbnail*>(child))
            shown.push_back(t);
    return shown;
}

// ---------------------------------------------------------------------------------------
// Selection

bool GalleryPopupWindow::is_selected(GalleryThumbnail const* t) const {
    return std::find(selection.begin(), selection.end(), t) != selection.end();
}

// Applies a click or an arrow key to the selection according to the keys held: Ctrl toggles t,
// Shift selects the range from the anchor to t, and neither selects t alone. Ctrl is tested first,
// so it wins when both are down. A null t clears the selection when no key is held and leaves it
// alone otherwise. Afterwards t is scrolled into view and becomes current, even when Ctrl has just
// deselected it.
void GalleryPopupWindow::select_thumbnail(GalleryThumbnail* t) {
    auto const clear_selection = [this] {
        for (GalleryThumbnail* s : selection) {
            s->selected = false;
            s->update();
        }
        selection.clear();
    };
    if (is_key_down(key::ctrl)) {
        if (t) {
            if (!is_selected(t)) {
                t->selected = true;
                selection.push_back(t);
            } else {
                t->selected = false;
                std::erase(selection, t);
            }
            t->update();
            anchor = t;
        }
    } else if (is_key_down(key::shift)) {
        if (t) {
            std::vector<GalleryThumbnail*> const shown = grid_thumbnails();
            // Gives -1 for null and for a thumbnail that is not in the grid.
            auto const index_of = [&](GalleryThumbnail const* x) -> std::ptrdiff_t {
                auto const at = std::find(shown.begin(), shown.end(), x);
                return x && at != shown.end() ? at - shown.begin() : -1;
            };
            std::ptrdiff_t const to = index_of(t);
            std::ptrdiff_t const from = index_of(anchor);
            clear_selection();
            // The range runs in the order shown, whichever end was clicked: anchor 5 and target 2
            // select 2 to 5. The anchor is not moved, so another Shift click spans from the same
            // place.
            if (from >= 0 && to >= 0) {
                for (std::ptrdiff_t i = std::min(from, to); i <= std::max(from, to); ++i) {
                    shown[static_cast<std::size_t>(i)]->selected = true;
                    shown[static_cast<std::size_t>(i)]->update();
                    selection.push_back(shown[static_cast<std::size_t>(i)]);
                }
            }
        }
    } else {
        clear_selection();
        if (t) {
            t->selected = true;
            t->update();
            selection.push_back(t);
            anchor = t;
        }
    }
    if (t) {
        scroll_to_thumbnail(t);
        current = t;
    }
    preview.set_images(paths_of(selection));
    update_button_counts();
}

// Scrolls as little as needed, and not at all when the thumbnail is fully in view. With a view of
// 400 at position 100 and a thumbnail from 550 to 650, aligning its top would move 450 and its
// bottom 150, so the target is 650 - 400 = 250.
void GalleryPopupWindow::scroll_to_thumbnail(GalleryThumbnail* t) {
    if (!t)
        return;
    int const view = list_view.rect.h;
    int const top = t->rect.y;
    int const bottom = top + t->rect.h;
    int const s = scroll_bar.position;
    if (top >= s && bottom <= s + view)
        return;
    int const target = std::abs(s - top) < std::abs(s - (bottom - view)) ? top : bottom - view;
    scroll_bar.set_value(target, true);
}

void GalleryPopupWindow::update_button_counts() {
    std::string const badge = count_badge(selection.size());
    for (GalleryButton* b : {&export_button, &delete_button}) {
        b->badge = badge;
        b->update();
    }
    // Copying works on a single image, so the button is there only when exactly one is selected.
    copy_button.show(selection.size() == 1);
}

void GalleryPopupWindow::select_all() {
    for (GalleryThumbnail* s : selection) {
        s->selected = false;
        s->update();
    }
    selection.clear();
    // Follows the vector and not the grid, so the selection comes in the order the thumbnails are
    // stored. The anchor and current stay where they were.
    for (auto const& t : thumbnails) {
        t->selected = true;
        t->update();
        selection.push_back(t.get());
    }
    preview.set_images(paths_of(selection));
    update_button_counts();
}

// Gives null unless the sender is a thumbnail that the gallery still lists, so the handlers act on
// listed thumbnails alone.
GalleryThumbnail* GalleryPopupWindow::thumbnail_of(event_info const& info) const {
    auto* const t = dynamic_cast<GalleryThumbnail*>(info.sender);
    if (!t)
        return nullptr;
    for (auto const& known : thumbnails)
        if (known.get() == t)
            return t;
    return nullptr;
}

void GalleryPopupWindow::on_thumbnail_mouse_down(event_info const& info) {
    GalleryThumbnail* const t = thumbnail_of(info);
    if (!t)
        return;
    if (info.value == right_button) {
        // A right press on a selected thumbnail keeps the whole selection, so the menu can act on
        // several images; on another one it changes the selection first.
        if (!is_selected(t))
            select_thumbnail(t);
        lxsdk::ui::bitmap* image = nullptr;
        // The menu copies the bitmap the preview has already decoded, so nothing is loaded again.
        // With several images selected there is no single bitmap to offer, and image stays null.
        if (selection.size() == 1) {
            std::vector<lxsdk::ui::bitmap*> const bitmaps = preview.get_bitmaps();
            if (!bitmaps.empty())
                image = bitmaps.front();
        }
        show_context_menu(lxsdk::ui::mouse::get_position(&root), false, image);
        return;
    }
    // A plain press on a selected thumbnail leaves a multiple selection standing, so that all of
    // it can be dragged. If no drag follows, the release in on_thumbnail_mouse_up reduces the
    // selection to this thumbnail.
    if (!is_selected(t) || modifier_down())
        select_thumbnail(t);
    lxsdk::ui::mouse::capture_widget(*t);
    capture_button = static_cast<int>(info.value);
    drag_press_point = lxsdk::ui::mouse::get_position(nullptr);
}

void GalleryPopupWindow::on_thumbnail_mouse_up(event_info const& info) {
    GalleryThumbnail* const t = thumbnail_of(info);
    if (!t)
        return;
    // Finishes the click that the press left open. After a drag the selection stays as it was.
    if (info.value == left_button && !modifier_down() && !dragged)
        select_thumbnail(t);
    // Only the button that took the capture gives it back: a left release during a middle
    // press leaves the middle press holding it.
    if (lxsdk::ui::mouse::get_captured_widget() == t &&
        static_cast<int>(info.value) == capture_button) {
        capture_button = -1;
        lxsdk::ui::mouse::release_widget(*t);
    }
    if (dragged) {
        drag_window->end_drag();
        dragged = nullptr;
    }
}

void GalleryPopupWindow::on_thumbnail_mouse_move(event_info const& info) {
    GalleryThumbnail* const t = thumbnail_of(info);
    if (!t || lxsdk::ui::mouse::get_captured_widget() != t || dragged)
        return;
    // Files are dragged with the left button only: a middle click never drops anything.
    if (capture_button != static_cast<int>(left_button))
        return;
    _vec2<int> const cursor = lxsdk::ui::mouse::get_position(nullptr);
    // The pointer has to leave a square around the press point before a click turns into a drag: a
    // move of 5 and 3 is still a click, one of 6 and 0 starts dragging.
    if (std::abs(cursor.x - drag_press_point.x) <= drag_threshold &&
        std::abs(cursor.y - drag_press_point.y) <= drag_threshold)
        return;
    if (selection.empty())
        return;

    // Set for the whole drag: further move events return early because of it, and on_timer moves
    // the drag picture only while it is set.
    dragged = t;
    {
        rescan_hold const hold(*this);
        drag_window->begin_drag(selection, t, drag_press_point, scheme);
        drag_window->show(true);
        // drag_files_out comes back when the drag is over, so meanwhile the timer makes the
        // picture follow the cursor.
        native_window->set_timer_event(root, drag_timer, drag_timer_ms, false);
        // The clean-up runs on both ways out. Without it an exception would leave the timer
        // running and dragged set, and no later drag could start.
        try {
            drag_files_out(selection);
        } catch (...) {
            end_drag_out(t);
            throw;
        }
        end_drag_out(t);
    }
    // Has to come after the block, once hold has let go.
    run_pending_rescan();
}

void GalleryPopupWindow::end_drag_out(GalleryThumbnail* t) {
    root.remove_timer(drag_timer);
    // The capture may have moved elsewhere during the drag, so it is released only if t still has
    // it. A capture_button of -1 stands for no button.
    if (lxsdk::ui::mouse::get_captured_widget() == t)
        lxsdk::ui::mouse::release_widget(*t);
    capture_button = -1;
    drag_window->end_drag();
    dragged = nullptr;
}

void GalleryPopupWindow::on_timer(event_info const& info) {
    if (info.value != drag_timer || !dragged)
        return;
    drag_window->follow_cursor(lxsdk::ui::mouse::get_position(nullptr));
}

void GalleryPopupWindow::on_thumbnail_request(event_info const& info) {
    GalleryThumbnail* const t = thumbnail_of(info);
    if (!t || info.value != 1)
        return;
    // The question covers the whole selection when the thumbnail belongs to it; otherwise the
    // thumbnail is selected first.
    if (!is_selected(t))
        select_thumbnail(t);
    // The window's place plus the thumbnail's place inside it. With the window at y 100 and a
    // thumbnail at 200 that is 97 high, the question starts at 307 and ends at 397, level with the
    // thumbnail's bottom.
    ivec4 const r = native_window->get_rect();
    _vec2<int> const at = t->calc_absolute_pos();
    delete_with_confirmation(
        selection, _vec2<int>{r.x + at.x + t->rect.w, r.y + at.y + t->rect.h - question_height});
}

void GalleryPopupWindow::on_image_mouse_down(event_info const& info) {
    if (info.value != right_button)
        return;
    auto* const panel = dynamic_cast<lxsdk::ui::ImagePanel*>(info.sender);
    // A sender that is not an image panel gives a null image, and the menu then offers no image
    // commands.
    show_context_menu(lxsdk::ui::mouse::get_position(&root), true, panel ? &panel->image : nullptr);
}

// ---------------------------------------------------------------------------------------
// Commands

void GalleryPopupWindow::delete_with_confirmation(std::vector<GalleryThumbnail*> const& list,
                                                  std::optional<_vec2<int>> position) {
    // The paths are taken now: what the question shows is what goes, whatever happens to
    // the list while it is open.
    std::vector<GalleryThumbnail*> const asked = list;
    std::vector<file_path> const confirmed = paths_of(asked);
    if (!confirm_delete(asked, position))
        return;
    // confirm_delete may have run a postponed rescan before returning, so the pointers in asked
    // can be stale by now. The thumbnails are looked up again by path, and images that have gone
    // are skipped.
    std::vector<GalleryThumbnail*> still_there;
    for (file_path const& p : confirmed)
        if (GalleryThumbnail* t = find_thumbnail(p))
            still_there.push_back(t);
    delete_images(std::move(still_there));
}

bool GalleryPopupWindow::confirm_delete(std::vector<GalleryThumbnail*> const& list,
                                        std::optional<_vec2<int>> position) {
    // With nothing selected there is no question, and the answer counts as no.
    if (list.empty())
        return false;
    std::string text = "Are you sure you want to delete ";
    text += list.size() == 1 ? std::string("this image?")
                             : "these " + std::to_string(list.size()) + " images?";
    int answer = 0;
    {
        rescan_hold const hold(*this);
        EffectsMessagePopup question(this, position.value_or(_vec2<int>{0, 0}), scheme, "Delete?",
                                     text);
        answer = question.show_modal();
    }
    run_pending_rescan();
    return answer == 1;
}

// Deletes the files and then selects a neighbour of what was deleted. The list is taken by value
// because selection, which callers draw it from, changes in the loop.
void GalleryPopupWindow::delete_images(std::vector<GalleryThumbnail*> list) {
    std::vector<GalleryThumbnail*> const shown = grid_thumbnails();
    auto const count = static_cast<std::ptrdiff_t>(shown.size());
    std::ptrdiff_t first = count;
    for (GalleryThumbnail const* t : list) {
        auto const at = std::find(shown.begin(), shown.end(), t);
        if (t && at != shown.end())
            first = std::min(first, at - shown.begin());
    }
    // Of 10 shown, deleting 3 and 4 leaves 8 and selects index 3, the image that followed them.
    // Deleting 8 and 9 gives a first of 8, past the end, so the last remaining one, 7, is taken.
    // Deleting everything gives -1, which selects nothing.
    std::ptrdiff_t const remaining = count - static_cast<std::ptrdiff_t>(list.size());
    std::ptrdiff_t target = remaining > 0 ? first : -1;
    if (target >= remaining)
        target = remaining - 1;

    // The paths are copied out once, before the first pass: the loop erases the thumbnails that
    // list points to, so list cannot be read again after this.
    for (file_path const& path : paths_of(list)) {
        // The preview is emptied before the file is removed, because its panels hold files open.
        preview.set_images({});
        lxsdk::filesystem::remove_file(path);
        // The selection, anchor and current are cleaned first: their paths are read through
        // pointers that the last erase would leave dangling.
        std::erase_if(selection, [&](GalleryThumbnail const* s) { return s->path == path; });
        if (anchor && anchor->path == path)
            anchor = nullptr;
        if (current && current->path == path)
            current = nullptr;
        std::erase_if(thumbnails,
                      [&](std::unique_ptr<GalleryThumbnail> const& t) { return t->path == path; });
    }
    // The folder is listed anew, so a file that could not be removed comes back as a thumbnail.
    // The target is checked against the new list because the folder may have changed in other ways
    // too.
    rescan();
    std::vector<GalleryThumbnail*> const after = grid_thumbnails();
    if (target >= 0 && target < static_cast<std::ptrdiff_t>(after.size()))
        select_thumbnail(after[static_cast<std::size_t>(target)]);
}

// One image goes through a save dialog, where its name can be chosen; several go into a chosen
// folder under names that folder_targets gives. With format_keep the several files are copied as
// they are, while the single one is encoded again to suit the chosen name.
void GalleryPopupWindow::export_images(std::vector<GalleryThumbnail*> const& list, int format) {
    if (list.empty())
        return;
    if (list.size() == 1) {
        GalleryThumbnail const& t = *list.front();
        file_path const source = t.get_path();
        std::vector<lxsdk::filesystem::file_filter> filters;
        char const* title = nullptr;
        int default_filter = 0;
        lxsdk::filesystem::file_filter const png{"PNG files (*.png)", "*.png"};
        lxsdk::filesystem::file_filter const jpg{"JPG files (*.jpg)", "*.jpg"};
        if (format == format_keep) {
            title = "Save to File";
            filters = {png, jpg};
            // The index refers to the filters list above: 0 is PNG, 1 is JPG.
            default_filter = source.extension() == "png" ? 0 : 1;
        } else if (format == format_png) {
            title = "Save to PNG";
            filters = {png};
        } else if (format == format_jpg) {
            title = "Save to JPG";
            filters = {jpg};
        } else {
            return;
        }
        std::string const default_name = export_targets::target_name(source, format).to_string();
        std::vector<file_path> chosen;
        {
            rescan_hold const hold(*this);
            chosen = lxsdk::filesystem::file_browser::file_save_dialog(
                owner, title, filters, default_filter, default_name);
        }
        if (!chosen.empty() && !chosen.front().empty()) {
            // The encoding follows the name as chosen. Choosing the source itself does not
            // overwrite it: for "shot.png" free_name gives "shot (2).png".
            int const encoding = export_targets::encoding_for(chosen.front(), format);
            file_path const target = export_targets::free_name(chosen.front(), {source});
            convert_file(source, target, encoding);
        }
        run_pending_rescan();
        return;
    }

    file_path folder;
    {
        // The hold covers the dialog and the writing, since list points to thumbnails and is read
        // after the dialog closes.
        rescan_hold const hold(*this);
        folder = lxsdk::filesystem::file_browser::folder_select_dialog(this, "Select Folder", {});
        if (!folder.empty()) {
            // Targets are matched to sources by index and settled before the work is split up. As
            // they differ from one another, no two workers write the same file.
            std::vector<file_path> const sources = paths_of(list);
            std::vector<file_path> const targets =
                export_targets::folder_targets(sources, folder, format);
            GalleryInfoPopup progress(this, scheme, "Saving images...");
            progress.show(true);
            lxsdk::utils::thread_pool& pool = lxsdk::utils::thread_pool::instance();
            // The job borrows sources and targets by reference, so it must not run beyond this
            // block. It is cleared after run for that reason: the shared pool would otherwise keep
            // references to vectors that are gone.
            pool.job = [&sources, &targets, format](lxsdk::utils::thread_worker_data const& slice) {
                for (std::uint32_t i = slice.begin; i < slice.end; ++i) {
                    // Each image on its own: one that fails leaves the others to be written.
                    try {
                        if (format == format_png || format == format_jpg)
                            convert_file(sources[i], targets[i], format);
                        else
                            copy_through_temporary(sources[i], targets[i]);
                    } catch (...) {
                    }
                }
            };
            pool.count = static_cast<std::uint32_t>(sources.size());
            pool.run();
            pool.job = nullptr;
            progress.show(false);
        }
    }
    run_pending_rescan();
}

void GalleryPopupWindow::copy_preview() {
    std::vector<lxsdk::ui::bitmap*> const bitmaps = preview.get_bitmaps();
    if (bitmaps.size() == 1 && bitmaps.front())
        lxsdk::ui::clipboard::set_image(*bitmaps.front());
}

// With preview_form set the menu is about the image clicked in the preview; otherwise it is about
// the selection. The commands then work on list, which holds that one thumbnail or the selection
// as it was when the menu opened.
void GalleryPopupWindow::show_context_menu(_vec2<int> position, bool preview_form,
                                           lxsdk::ui::bitmap* image) {
    lxsdk::ui::popup_menu menu;
    menu.add_item(menu_copy, -1, "Copy to Clipboard");
    menu.add_item(menu_save_png, -1, "Save to PNG");
    menu.add_item(menu_delete, -1, "Delete");
    menu.add_separator(menu_separator, -1);
    menu.add_item(menu_show_in_folder, -1, "Open in Explorer");

    std::vector<GalleryThumbnail*> list;
    if (preview_form) {
        // Without an image under the pointer there is nothing to copy, save or delete.
        for (unsigned id : {menu_copy, menu_save_png, menu_delete})
            menu.enable_item(static_cast<int>(id), image != nullptr);
        if (image)
            if (GalleryThumbnail* t = find_thumbnail(preview.path_of(image)))
                list.push_back(t);
    } else {
        std::size_t const n = selection.size();
        menu.enable_item(menu_copy, n == 1);
        menu.enable_item(menu_save_png, n >= 1);
        menu.enable_item(menu_delete, n >= 1);
        menu.enable_item(menu_show_in_folder, n == 1);
        list = selection;
    }

    int chosen = -1;
    {
        rescan_hold const hold(*this);
        chosen = menu.track(*native_window, position, false);
    }
    // The postponed rescan waits until the command has run, since list and image point to objects
    // that a rescan may destroy. The hold has already ended, so the dialogs opened by a command
    // take their own. A closed menu with no choice falls to the default case.
    switch (chosen) {
    case menu_copy:
        if (image)
            lxsdk::ui::clipboard::set_image(*image);
        break;
    case menu_save_png:
        export_images(list, format_png);
        break;
    case menu_delete:
        delete_with_confirmation(list, std::nullopt);
        break;
    case menu_show_in_folder:
        if (!list.empty())
            lxsdk::utils::shell_show_in_folder(list.front()->get_path());
        break;
    default:
        break;
    }
    run_pending_rescan();
}

void GalleryPopupWindow::drag_files_out(std::vector<GalleryThumbnail*> const& list) {
    // The paths are copied before the drag starts, so it does not depend on the list while it
    // runs.
    std::vector<file_path> const files = paths_of(list);
    if (files.empty())
        return;
    lxsdk::ui::file_drag::drag_out(files);
}

// ---------------------------------------------------------------------------------------
// The window itself

void GalleryPopupWindow::draw() {
    lxsdk::ui::drawer* const d = drawer.get();
    if (!d || !scheme)
        return;
    int const w = root.rect.w;
    int const h = root.rect.h;
    d->set_brush_color(scheme->gallery_back);
    d->draw_rect({0, 0, w, h});
    d->set_brush_color(scheme->gallery_title_band);
    d->draw_rect({0, 0, w, title_height});
    // A maximized window is drawn without its border line.
    if (!native_window->maximized) {
        d->set_pen_style(lxsdk::ui::pen_style::solid);
        d->set_pen_color(scheme->gallery_border, 1.0f);
        d->draw_rect_border({0, 0, w, h});
    }
}

void GalleryPopupWindow::on_mouse_down() {
    // The title band moves the window, as a borderless window has no native title bar to do it. A
    // maximized window stays put.
    if (native_window->maximized)
        return;
    if (lxsdk::ui::mouse::get_position(&root).y >= title_height)
        return;
    press_rect = native_window->get_rect();
    lxsdk::ui::mouse::capture_widget(root);
    press_point = lxsdk::ui::mouse::get_position(nullptr);
}

void GalleryPopupWindow::on_mouse_move() {
    // The root holds the capture only after a press in the title band, so this tells a window move
    // from ordinary pointer movement.
    if (native_window->maximized || lxsdk::ui::mouse::get_captured_widget() != &root)
        return;
    _vec2<int> const cursor = lxsdk::ui::mouse::get_position(nullptr);
    // The place is worked out from the press and not from the previous event, so rounding or
    // skipped events do not add up. A window at x 100, pressed at 150 and now at 180, goes to 130.
    native_window->set_rect({press_rect.x + cursor.x - press_point.x,
                             press_rect.y + cursor.y - press_point.y, press_rect.w, press_rect.h});
    update_layout(root.rect.w, root.rect.h);
}

void GalleryPopupWindow::on_mouse_up() {
    if (lxsdk::ui::widget* held = lxsdk::ui::mouse::get_captured_widget())
        lxsdk::ui::mouse::release_widget(*held);
}

void GalleryPopupWindow::on_double_click() {
    if (lxsdk::ui::mouse::get_position(&root).y >= title_height)
        return;
    toggle_maximized();
}

void GalleryPopupWindow::toggle_maximized() {
    // The wanted state is fixed before the command is sent, so the flag and the button's image end
    // up matching it even if the flag changes in between.
    bool const maximize = !native_window->maximized;
    send_window_command(*native_window, maximize);
    native_window->maximized = maximize;
    set_maximize_image();
}

void GalleryPopupWindow::on_resize() {
    set_maximize_image();
    update_layout(root.rect.w, root.rect.h);
}

void GalleryPopupWindow::reset_cursor() {
    lxsdk::ui::mouse::set_cursor(lxsdk::ui::cursor::arrow);
}

void GalleryPopupWindow::on_key_down(event_info const& info) {
    switch (info.value) {
    case escape_key:
        // Escape hides the window without destroying it, so the next show_gallery can reuse its
        // thumbnails.
        show(false);
        break;
    case up_key:
    case down_key: {
        if (!current)
            break;
        // The arrows step through the column as shown and stop at its ends. They go through
        // select_thumbnail, so with Shift held they extend the range: from anchor 2, two steps
        // down select 2 to 4.
        std::vector<GalleryThumbnail*> const shown = grid_thumbnails();
        auto const at = std::find(shown.begin(), shown.end(), current);
        if (at == shown.end())
            break;
        if (info.value == up_key && at != shown.begin())
            select_thumbnail(*(at - 1));
        else if (info.value == down_key && at + 1 != shown.end())
            select_thumbnail(*(at + 1));
        break;
    }
    case delete_key:
        delete_with_confirmation(selection, std::nullopt);
        break;
    case a_key:
        if (is_key_down(key::ctrl)) {
            select_all();
        } else {
            // A without Ctrl switches the preview between its two arrangements; the same paths are
            // set again so that the images are laid out in the new one.
            preview.arrangement = preview.arrangement == 1 ? 0 : 1;
            preview.set_images(preview.paths);
        }
        break;
    case i_key:
        preview.toggle_titles();
        break;
    case z_key:
        preview.toggle_actual_size();
        break;
    default:
        break;
    }
}

void GalleryPopupWindow::on_key_char(event_info const& info) {
    if (info.sender != this)
        return;
    // Zooming listens to characters and not to key codes, so it works wherever the keyboard layout
    // puts the signs. "=" counts as plus because on many layouts the two share a key and plus
    // needs Shift.
    if (info.value == '+' || info.value == '=')
        preview.zoom_at_cursor(true);
    else if (info.value == '-')
        preview.zoom_at_cursor(false);
}

// Routes the buttons to the same methods the keys and menus use. Export keeps the images' own
// format here; the menu's save command asks for PNG.
void GalleryPopupWindow::on_button(event_info const& info) {
    if (info.sender == &close_button)
        show(false);
    else if (info.sender == &maximize_button)
        toggle_maximized();
    else if (info.sender == &export_button)
        export_images(selection, format_keep);
    else if (info.sender == &delete_button)
        delete_with_confirmation(selection, std::nullopt);
    else if (info.sender == &copy_button)
        copy_preview();
    else if (info.sender == &swap_button)
        split_panel.swap_panels();
}
