#pragma once

#include <cstdint>

#include "lxsdk/math/vec4.h"
#include "lxsdk/ui/bitmap.h"
#include "lxsdk/ui/image_stream.h"

// Every colour, image and small bitmap of one of the plug-in's two looks, 0 dark and
// 1 light. The popup owns both records and builds each once; everybody else holds a
// pointer. The image references point into artwork compiled into the program, so they
// stay valid for as long as the program runs.
struct ColorScheme {
    using vec4 = lxsdk::math::vec4;
    using image_stream = lxsdk::ui::image_stream;

    std::uint32_t id = 0;

    vec4 header_back;
    vec4 logo_back;
    vec4 header_line;
    vec4 window_border;
    vec4 flash_color;
    vec4 effects_bullet;
    vec4 presets_bullet;
    vec4 bar_back;
    vec4 shortcut_back_hover;
    vec4 shortcut_label;
    vec4 shortcut_label_hover;
    vec4 shortcut_number;
    vec4 bar_separator;
    vec4 bar_top_line;
    vec4 tooltip_back;
    vec4 tooltip_text;
    vec4 input_back;
    vec4 input_text;
    vec4 input_placeholder;
    vec4 list_separator;
    vec4 list_back;
    vec4 section_text;
    vec4 section_back;
    vec4 row_text;
    vec4 row_text_2;
    vec4 row_back;

    lxsdk::ui::bitmap search_icon;
    lxsdk::ui::bitmap picker_search_icon;

    image_stream checkbox_image;
    image_stream screenshot_image;
    image_stream export_image;
    image_stream gallery_image;
    image_stream settings_image;
    image_stream logo_image;
    image_stream news_image;
    image_stream swap_image;
    image_stream copy_image;
    image_stream delete_image;
    image_stream gallery_export_image;
    image_stream close_image;
    image_stream maximize_image;
    image_stream restore_image;
    image_stream actual_size_image;
    image_stream fit_image;
    image_stream remove_image;
    image_stream clear_image;

    vec4 list_body;
    vec4 scroll_thumb;
    vec4 scroll_grip;
    vec4 column_title_back;
    vec4 prefs_back;
    vec4 prefs_label;
    vec4 prefs_separator;
    vec4 prefs_column_line;
    vec4 prefs_frame;
    vec4 prefs_row_back;
    vec4 prefs_row_highlight;
    vec4 prefs_scroll_back;
    vec4 prefs_border;
    vec4 gallery_border;
    vec4 gallery_back;
    vec4 gallery_title_band;
    vec4 gallery_list_back;
    vec4 gallery_first_pane;
    vec4 gallery_selection;
    vec4 gallery_text;
    vec4 gallery_text_hover;
    vec4 gallery_second_pane;
    vec4 split_back;
    vec4 split_mark;
    vec4 split_border;
    vec4 swap_border;
    vec4 popup_back;
    vec4 popup_text;
    vec4 popup_button_hover;
    vec4 button_back;
    vec4 button_back_hover;
    vec4 button_text;
    vec4 button_text_hover;
    vec4 cancel_back;
    vec4 ok_border;

    lxsdk::ui::bitmap dropdown_arrow;

    // Fills a default record as scheme `index` (0 dark, 1 light): id, colours and image
    // references, and loads the three bitmaps. A bitmap the platform cannot decode stays
    // unloaded and its users draw nothing. Throws std::invalid_argument for any other index.
    void fill(std::uint32_t index);
};
