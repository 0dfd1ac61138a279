#include "plugin/controls/color_scheme.h"

#include <cstddef>
#include <iterator>
#include <stdexcept>

#include "plugin/controls/scheme_images.h"

namespace {

using lxsdk::math::vec4;
using lxsdk::ui::image_stream;
using namespace scheme_images;

constexpr vec4 grey(float value, float alpha) {
    return vec4(value, value, value, alpha);
}

struct colour_row {
    vec4 ColorScheme::*member;
    vec4 value;
};

// A strip of `frames` frames stacked vertically, `scale` pixels to the unit. The embedded
// sizes are defined in other units, so a row holds their addresses.
struct image_row {
    image_stream ColorScheme::*member;
    unsigned char const* data;
    std::size_t const* size;
    std::uint32_t frames;
    float scale;
};

struct bitmap_row {
    lxsdk::ui::bitmap ColorScheme::*member;
    unsigned char const* data;
    std::size_t const* size;
    float scale;
};

constexpr std::size_t colour_count = 61;
constexpr std::size_t image_count = 18;
constexpr std::size_t bitmap_count = 3;

// One scheme's record as data, in the order of its members.
struct scheme_table {
    colour_row colours[colour_count];
    image_row images[image_count];
    bitmap_row bitmaps[bitmap_count];
};

constexpr scheme_table dark = {
    {
        {&ColorScheme::header_back, grey(0.094f, 1.0f)},
        {&ColorScheme::logo_back, grey(0.063f, 1.0f)},
        {&ColorScheme::header_line, grey(0.0f, 1.0f)},
        {&ColorScheme::window_border, grey(0.796f, 1.0f)},
        {&ColorScheme::flash_color, vec4(0.0f, 0.443f, 0.737f, 1.0f)},
        {&ColorScheme::effects_bullet, vec4(0.0f, 0.443f, 0.737f, 1.0f)},
        {&ColorScheme::presets_bullet, vec4(0.753f, 0.09f, 0.082f, 1.0f)},
        {&ColorScheme::bar_back, grey(0.051f, 1.0f)},
        {&ColorScheme::shortcut_back_hover, grey(0.129f, 1.0f)},
        {&ColorScheme::shortcut_label, vec4(0.0012f, 0.4705f, 0.7682f, 1.0f)},
        {&ColorScheme::shortcut_label_hover, grey(1.0f, 1.0f)},
        {&ColorScheme::shortcut_number, grey(0.3f, 1.0f)},
        {&ColorScheme::bar_separator, grey(0.137f, 1.0f)},
        {&ColorScheme::bar_top_line, grey(0.298f, 1.0f)},
        {&ColorScheme::tooltip_back, grey(0.12f, 1.0f)},
        {&ColorScheme::tooltip_text, grey(0.72f, 1.0f)},
        {&ColorScheme::input_back, grey(0.094f, 1.0f)},
        {&ColorScheme::input_text, grey(0.871f, 1.0f)},
        {&ColorScheme::input_placeholder, grey(0.565f, 0.4f)},
        {&ColorScheme::list_separator, grey(0.298f, 1.0f)},
        {&ColorScheme::list_back, grey(0.118f, 1.0f)},
        {&ColorScheme::section_text, grey(0.49f, 1.0f)},
        {&ColorScheme::section_back, grey(0.161f, 1.0f)},
        {&ColorScheme::row_text, grey(0.784f, 1.0f)},
        {&ColorScheme::row_text_2, grey(1.0f, 1.0f)},
        {&ColorScheme::row_back, grey(0.118f, 1.0f)},
        {&ColorScheme::list_body, grey(0.145f, 1.0f)},
        {&ColorScheme::scroll_thumb, grey(0.443f, 1.0f)},
        {&ColorScheme::scroll_grip, grey(0.145f, 1.0f)},
        {&ColorScheme::column_title_back, grey(0.129f, 1.0f)},
        {&ColorScheme::prefs_back, grey(0.149f, 1.0f)},
        {&ColorScheme::prefs_label, grey(0.859f, 1.0f)},
        {&ColorScheme::prefs_separator, grey(0.314f, 1.0f)},
        {&ColorScheme::prefs_column_line, grey(0.314f, 0.4f)},
        {&ColorScheme::prefs_frame, grey(0.094f, 1.0f)},
        {&ColorScheme::prefs_row_back, grey(0.094f, 1.0f)},
        {&ColorScheme::prefs_row_highlight, vec4(0.0f, 0.443f, 0.737f, 1.0f)},
        {&ColorScheme::prefs_scroll_back, grey(0.176f, 1.0f)},
        {&ColorScheme::prefs_border, grey(0.298f, 1.0f)},
        {&ColorScheme::gallery_border, grey(0.298f, 1.0f)},
        {&ColorScheme::gallery_back, grey(0.078f, 1.0f)},
        {&ColorScheme::gallery_title_band, grey(0.125f, 1.0f)},
        {&ColorScheme::gallery_list_back, grey(0.094f, 1.0f)},
        {&ColorScheme::gallery_first_pane, grey(0.094f, 1.0f)},
        {&ColorScheme::gallery_selection, vec4(0.0f, 0.443f, 0.737f, 1.0f)},
        {&ColorScheme::gallery_text, grey(0.764f, 1.0f)},
        {&ColorScheme::gallery_text_hover, grey(1.0f, 1.0f)},
        {&ColorScheme::gallery_second_pane, grey(0.098f, 1.0f)},
        {&ColorScheme::split_back, grey(0.098f, 1.0f)},
        {&ColorScheme::split_mark, grey(0.925f, 0.5f)},
        {&ColorScheme::split_border, grey(0.176f, 0.0f)},
        {&ColorScheme::swap_border, grey(0.075f, 1.0f)},
        {&ColorScheme::popup_back, grey(0.106f, 1.0f)},
        {&ColorScheme::popup_text, grey(1.0f, 1.0f)},
        {&ColorScheme::popup_button_hover, vec4(0.0f, 0.533f, 0.753f, 1.0f)},
        {&ColorScheme::button_back, grey(0.106f, 1.0f)},
        {&ColorScheme::button_back_hover, vec4(0.0f, 0.443f, 0.737f, 1.0f)},
        {&ColorScheme::button_text, grey(1.0f, 0.6f)},
        {&ColorScheme::button_text_hover, grey(1.0f, 1.0f)},
        {&ColorScheme::cancel_back, grey(0.125f, 1.0f)},
        {&ColorScheme::ok_border, grey(0.2f, 1.0f)},
    },
    {
        {&ColorScheme::checkbox_image, checkbox_dark_png, &checkbox_dark_png_size, 2, 1.0f},
        {&ColorScheme::screenshot_image, screenshot_dark_png, &screenshot_dark_png_size, 4, 4.0f},
        {&ColorScheme::export_image, export_dark_png, &export_dark_png_size, 3, 4.0f},
        {&ColorScheme::gallery_image, gallery_dark_png, &gallery_dark_png_size, 3, 4.0f},
        {&ColorScheme::settings_image, settings_dark_png, &settings_dark_png_size, 3, 4.0f},
        {&ColorScheme::logo_image, logo_dark_png, &logo_dark_png_size, 3, 4.0f},
        {&ColorScheme::news_image, news_png, &news_png_size, 1, 4.0f},
        {&ColorScheme::swap_image, swap_dark_png, &swap_dark_png_size, 3, 4.0f},
        {&ColorScheme::copy_image, copy_dark_png, &copy_dark_png_size, 4, 4.0f},
        {&ColorScheme::delete_image, delete_dark_png, &delete_dark_png_size, 3, 4.0f},
        {&ColorScheme::gallery_export_image, gallery_export_dark_png, &gallery_export_dark_png_size,
         3, 4.0f},
        {&ColorScheme::close_image, delete_dark_png, &delete_dark_png_size, 3, 4.0f},
        {&ColorScheme::maximize_image, maximize_dark_png, &maximize_dark_png_size, 3, 4.0f},
        {&ColorScheme::restore_image, restore_dark_png, &restore_dark_png_size, 3, 4.0f},
        {&ColorScheme::actual_size_image, actual_size_dark_png, &actual_size_dark_png_size, 3,
         4.0f},
        {&ColorScheme::fit_image, fit_dark_png, &fit_dark_png_size, 3, 4.0f},
        {&ColorScheme::remove_image, remove_dark_png, &remove_dark_png_size, 3, 4.0f},
        {&ColorScheme::clear_image, clear_dark_png, &clear_dark_png_size, 2, 4.0f},
    },
    {
        {&ColorScheme::search_icon, search_icon_dark_png, &search_icon_dark_png_size, 4.0f},
        {&ColorScheme::picker_search_icon, picker_search_icon_dark_png,
         &picker_search_icon_dark_png_size, 4.0f},
        {&ColorScheme::dropdown_arrow, dropdown_arrow_dark_png, &dropdown_arrow_dark_png_size,
         1.0f},
    },
};

constexpr scheme_table light = {
    {
        {&ColorScheme::header_back, grey(0.906f, 1.0f)},
        {&ColorScheme::logo_back, grey(0.937f, 1.0f)},
        {&ColorScheme::header_line, grey(1.0f, 1.0f)},
        {&ColorScheme::window_border, grey(0.204f, 1.0f)},
        {&ColorScheme::flash_color, vec4(0.0f, 0.443f, 0.737f, 1.0f)},
        {&ColorScheme::effects_bullet, vec4(0.0f, 0.443f, 0.737f, 1.0f)},
        {&ColorScheme::presets_bullet, vec4(0.753f, 0.09f, 0.082f, 1.0f)},
        {&ColorScheme::bar_back, grey(0.95f, 1.0f)},
        {&ColorScheme::shortcut_back_hover, grey(0.871f, 1.0f)},
        {&ColorScheme::shortcut_label, vec4(0.0012f, 0.4705f, 0.7682f, 1.0f)},
        {&ColorScheme::shortcut_label_hover, grey(0.0f, 1.0f)},
        {&ColorScheme::shortcut_number, grey(0.7f, 1.0f)},
        {&ColorScheme::bar_separator, grey(0.863f, 1.0f)},
        {&ColorScheme::bar_top_line, grey(0.702f, 1.0f)},
        {&ColorScheme::tooltip_back, grey(0.88f, 1.0f)},
        {&ColorScheme::tooltip_text, grey(0.28f, 1.0f)},
        {&ColorScheme::input_back, grey(0.906f, 1.0f)},
        {&ColorScheme::input_text, grey(0.0f, 1.0f)},
        {&ColorScheme::input_placeholder, grey(0.451f, 1.0f)},
        {&ColorScheme::list_separator, grey(0.702f, 1.0f)},
        {&ColorScheme::list_back, grey(0.929f, 1.0f)},
        {&ColorScheme::section_text, grey(0.569f, 1.0f)},
        {&ColorScheme::section_back, grey(0.839f, 1.0f)},
        {&ColorScheme::row_text, grey(0.31f, 1.0f)},
        {&ColorScheme::row_text_2, grey(0.0f, 1.0f)},
        {&ColorScheme::row_back, grey(0.882f, 1.0f)},
        {&ColorScheme::list_body, grey(0.855f, 1.0f)},
        {&ColorScheme::scroll_thumb, grey(0.557f, 1.0f)},
        {&ColorScheme::scroll_grip, grey(0.855f, 1.0f)},
        {&ColorScheme::column_title_back, grey(0.871f, 1.0f)},
        {&ColorScheme::prefs_back, grey(0.851f, 1.0f)},
        {&ColorScheme::prefs_label, grey(0.141f, 1.0f)},
        {&ColorScheme::prefs_separator, grey(0.616f, 1.0f)},
        {&ColorScheme::prefs_column_line, grey(0.616f, 0.4f)},
        {&ColorScheme::prefs_frame, grey(0.894f, 1.0f)},
        {&ColorScheme::prefs_row_back, grey(0.894f, 1.0f)},
        {&ColorScheme::prefs_row_highlight, vec4(0.0f, 0.443f, 0.737f, 1.0f)},
        {&ColorScheme::prefs_scroll_back, grey(0.824f, 1.0f)},
        {&ColorScheme::prefs_border, grey(0.702f, 1.0f)},
        {&ColorScheme::gallery_border, grey(0.702f, 1.0f)},
        {&ColorScheme::gallery_back, grey(0.835f, 1.0f)},
        {&ColorScheme::gallery_title_band, grey(0.875f, 1.0f)},
        {&ColorScheme::gallery_list_back, grey(0.851f, 1.0f)},
        {&ColorScheme::gallery_first_pane, grey(0.906f, 1.0f)},
        {&ColorScheme::gallery_selection, vec4(0.0f, 0.443f, 0.737f, 1.0f)},
        {&ColorScheme::gallery_text, grey(0.236f, 1.0f)},
        {&ColorScheme::gallery_text_hover, grey(0.0f, 1.0f)},
        {&ColorScheme::gallery_second_pane, grey(0.902f, 1.0f)},
        {&ColorScheme::split_back, grey(0.902f, 1.0f)},
        {&ColorScheme::split_mark, grey(0.314f, 0.5f)},
        {&ColorScheme::split_border, grey(0.8f, 0.0f)},
        {&ColorScheme::swap_border, grey(0.925f, 1.0f)},
        {&ColorScheme::popup_back, grey(0.894f, 1.0f)},
        {&ColorScheme::popup_text, grey(0.0f, 1.0f)},
        {&ColorScheme::popup_button_hover, vec4(0.0f, 0.533f, 0.753f, 1.0f)},
        {&ColorScheme::button_back, grey(0.894f, 1.0f)},
        {&ColorScheme::button_back_hover, vec4(0.0f, 0.443f, 0.737f, 1.0f)},
        {&ColorScheme::button_text, grey(0.0f, 0.6f)},
        {&ColorScheme::button_text_hover, grey(1.0f, 1.0f)},
        {&ColorScheme::cancel_back, grey(0.875f, 1.0f)},
        {&ColorScheme::ok_border, grey(0.8f, 1.0f)},
    },
    {
        {&ColorScheme::checkbox_image, checkbox_light_png, &checkbox_light_png_size, 2, 1.0f},
        {&ColorScheme::screenshot_image, screenshot_light_png, &screenshot_light_png_size, 4, 4.0f},
        {&ColorScheme::export_image, export_light_png, &export_light_png_size, 3, 4.0f},
        {&ColorScheme::gallery_image, gallery_light_png, &gallery_light_png_size, 3, 4.0f},
        {&ColorScheme::settings_image, settings_light_png, &settings_light_png_size, 3, 4.0f},
        {&ColorScheme::logo_image, logo_light_png, &logo_light_png_size, 3, 4.0f},
        {&ColorScheme::news_image, news_png, &news_png_size, 1, 4.0f},
        {&ColorScheme::swap_image, swap_light_png, &swap_light_png_size, 3, 4.0f},
        {&ColorScheme::copy_image, copy_light_png, &copy_light_png_size, 4, 4.0f},
        {&ColorScheme::delete_image, delete_light_png, &delete_light_png_size, 3, 4.0f},
        {&ColorScheme::gallery_export_image, gallery_export_light_png,
         &gallery_export_light_png_size, 3, 4.0f},
        {&ColorScheme::close_image, delete_light_png, &delete_light_png_size, 3, 4.0f},
        {&ColorScheme::maximize_image, maximize_light_png, &maximize_light_png_size, 3, 4.0f},
        {&ColorScheme::restore_image, restore_light_png, &restore_light_png_size, 3, 4.0f},
        {&ColorScheme::actual_size_image, actual_size_light_png, &actual_size_light_png_size, 3,
         4.0f},
        {&ColorScheme::fit_image, fit_light_png, &fit_light_png_size, 3, 4.0f},
        {&ColorScheme::remove_image, remove_light_png, &remove_light_png_size, 3, 4.0f},
        {&ColorScheme::clear_image, clear_light_png, &clear_light_png_size, 2, 4.0f},
    },
    {
        {&ColorScheme::search_icon, search_icon_light_png, &search_icon_light_png_size, 4.0f},
        {&ColorScheme::picker_search_icon, picker_search_icon_light_png,
         &picker_search_icon_light_png_size, 4.0f},
        {&ColorScheme::dropdown_arrow, dropdown_arrow_light_png, &dropdown_arrow_light_png_size,
         1.0f},
    },
};

// A table with fewer rows than its counts leaves the rest empty, which fill would follow.
constexpr bool complete(scheme_table const& table) {
    for (auto const& row : table.colours) {
        if (!row.member)
            return false;
    }
    for (auto const& row : table.images) {
        if (!row.member)
            return false;
    }
    for (auto const& row : table.bitmaps) {
        if (!row.member)
            return false;
    }
    return true;
}
static_assert(complete(dark) && complete(light));

constexpr scheme_table const* schemes[] = {&dark, &light};

image_stream image(image_row const& row) {
    image_stream stream;
    stream.data = row.data;
    stream.size = *row.size;
    stream.frames = row.frames;
    stream.scale = row.scale;
    return stream;
}

} // namespace

void ColorScheme::fill(std::uint32_t index) {
    if (index >= std::size(schemes)) {
        throw std::invalid_argument("colour scheme index out of range");
    }
    scheme_table const& scheme = *schemes[index];
    id = index;
    for (auto const& row : scheme.colours)
        this->*row.member = row.value;
    for (auto const& row : scheme.images)
        this->*row.member = image(row);
    for (auto const& row : scheme.bitmaps)
        (this->*row.member).load_image(row.data, *row.size, row.scale);
}
