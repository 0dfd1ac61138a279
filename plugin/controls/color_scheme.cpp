#include "plugin/controls/color_scheme.h"

#include <cstddef>
#include <stdexcept>

#include "plugin/controls/scheme_images.h"

namespace {

using lxsdk::math::vec4;
using lxsdk::ui::image_stream;

constexpr vec4 grey(float value, float alpha) {
    return vec4(value, value, value, alpha);
}

image_stream image(unsigned char const* data, std::size_t size, std::uint32_t frames, float scale) {
    image_stream stream;
    stream.data = data;
    stream.size = size;
    stream.frames = frames;
    stream.scale = scale;
    return stream;
}

void fill_colours(ColorScheme& s, bool light) {
    s.header_back = light ? grey(0.906f, 1.0f) : grey(0.094f, 1.0f);
    s.logo_back = light ? grey(0.937f, 1.0f) : grey(0.063f, 1.0f);
    s.header_line = light ? grey(1.0f, 1.0f) : grey(0.0f, 1.0f);
    s.window_border = light ? grey(0.204f, 1.0f) : grey(0.796f, 1.0f);
    s.flash_color = light ? vec4(0.0f, 0.443f, 0.737f, 1.0f) : vec4(0.0f, 0.443f, 0.737f, 1.0f);
    s.effects_bullet = light ? vec4(0.0f, 0.443f, 0.737f, 1.0f) : vec4(0.0f, 0.443f, 0.737f, 1.0f);
    s.presets_bullet =
        light ? vec4(0.753f, 0.09f, 0.082f, 1.0f) : vec4(0.753f, 0.09f, 0.082f, 1.0f);
    s.bar_back = light ? grey(0.95f, 1.0f) : grey(0.051f, 1.0f);
    s.shortcut_back_hover = light ? grey(0.871f, 1.0f) : grey(0.129f, 1.0f);
    s.shortcut_label =
        light ? vec4(0.0012f, 0.4705f, 0.7682f, 1.0f) : vec4(0.0012f, 0.4705f, 0.7682f, 1.0f);
    s.shortcut_label_hover = light ? grey(0.0f, 1.0f) : grey(1.0f, 1.0f);
    s.shortcut_number = light ? grey(0.7f, 1.0f) : grey(0.3f, 1.0f);
    s.bar_separator = light ? grey(0.863f, 1.0f) : grey(0.137f, 1.0f);
    s.bar_top_line = light ? grey(0.702f, 1.0f) : grey(0.298f, 1.0f);
    s.tooltip_back = light ? grey(0.88f, 1.0f) : grey(0.12f, 1.0f);
    s.tooltip_text = light ? grey(0.28f, 1.0f) : grey(0.72f, 1.0f);
    s.input_back = light ? grey(0.906f, 1.0f) : grey(0.094f, 1.0f);
    s.input_text = light ? grey(0.0f, 1.0f) : grey(0.871f, 1.0f);
    s.input_placeholder = light ? grey(0.451f, 1.0f) : grey(0.565f, 0.4f);
    s.list_separator = light ? grey(0.702f, 1.0f) : grey(0.298f, 1.0f);
    s.list_back = light ? grey(0.929f, 1.0f) : grey(0.118f, 1.0f);
    s.section_text = light ? grey(0.569f, 1.0f) : grey(0.49f, 1.0f);
    s.section_back = light ? grey(0.839f, 1.0f) : grey(0.161f, 1.0f);
    s.row_text = light ? grey(0.31f, 1.0f) : grey(0.784f, 1.0f);
    s.row_text_2 = light ? grey(0.0f, 1.0f) : grey(1.0f, 1.0f);
    s.row_back = light ? grey(0.882f, 1.0f) : grey(0.118f, 1.0f);
    s.list_body = light ? grey(0.855f, 1.0f) : grey(0.145f, 1.0f);
    s.scroll_thumb = light ? grey(0.557f, 1.0f) : grey(0.443f, 1.0f);
    s.scroll_grip = light ? grey(0.855f, 1.0f) : grey(0.145f, 1.0f);
    s.column_title_back = light ? grey(0.871f, 1.0f) : grey(0.129f, 1.0f);
    s.prefs_back = light ? grey(0.851f, 1.0f) : grey(0.149f, 1.0f);
    s.prefs_label = light ? grey(0.141f, 1.0f) : grey(0.859f, 1.0f);
    s.prefs_separator = light ? grey(0.616f, 1.0f) : grey(0.314f, 1.0f);
    s.prefs_column_line = light ? grey(0.616f, 0.4f) : grey(0.314f, 0.4f);
    s.prefs_frame = light ? grey(0.894f, 1.0f) : grey(0.094f, 1.0f);
    s.prefs_row_back = light ? grey(0.894f, 1.0f) : grey(0.094f, 1.0f);
    s.prefs_row_highlight =
        light ? vec4(0.0f, 0.443f, 0.737f, 1.0f) : vec4(0.0f, 0.443f, 0.737f, 1.0f);
    s.prefs_scroll_back = light ? grey(0.824f, 1.0f) : grey(0.176f, 1.0f);
    s.prefs_border = light ? grey(0.702f, 1.0f) : grey(0.298f, 1.0f);
    s.gallery_border = light ? grey(0.702f, 1.0f) : grey(0.298f, 1.0f);
    s.gallery_back = light ? grey(0.835f, 1.0f) : grey(0.078f, 1.0f);
    s.gallery_title_band = light ? grey(0.875f, 1.0f) : grey(0.125f, 1.0f);
    s.gallery_list_back = light ? grey(0.851f, 1.0f) : grey(0.094f, 1.0f);
    s.gallery_first_pane = light ? grey(0.906f, 1.0f) : grey(0.094f, 1.0f);
    s.gallery_selection =
        light ? vec4(0.0f, 0.443f, 0.737f, 1.0f) : vec4(0.0f, 0.443f, 0.737f, 1.0f);
    s.gallery_text = light ? grey(0.236f, 1.0f) : grey(0.764f, 1.0f);
    s.gallery_text_hover = light ? grey(0.0f, 1.0f) : grey(1.0f, 1.0f);
    s.gallery_second_pane = light ? grey(0.902f, 1.0f) : grey(0.098f, 1.0f);
    s.split_back = light ? grey(0.902f, 1.0f) : grey(0.098f, 1.0f);
    s.split_mark = light ? grey(0.314f, 0.5f) : grey(0.925f, 0.5f);
    s.split_border = light ? grey(0.8f, 0.0f) : grey(0.176f, 0.0f);
    s.swap_border = light ? grey(0.925f, 1.0f) : grey(0.075f, 1.0f);
    s.popup_back = light ? grey(0.894f, 1.0f) : grey(0.106f, 1.0f);
    s.popup_text = light ? grey(0.0f, 1.0f) : grey(1.0f, 1.0f);
    s.popup_button_hover =
        light ? vec4(0.0f, 0.533f, 0.753f, 1.0f) : vec4(0.0f, 0.533f, 0.753f, 1.0f);
    s.button_back = light ? grey(0.894f, 1.0f) : grey(0.106f, 1.0f);
    s.button_back_hover =
        light ? vec4(0.0f, 0.443f, 0.737f, 1.0f) : vec4(0.0f, 0.443f, 0.737f, 1.0f);
    s.button_text = light ? grey(0.0f, 0.6f) : grey(1.0f, 0.6f);
    s.button_text_hover = light ? grey(1.0f, 1.0f) : grey(1.0f, 1.0f);
    s.cancel_back = light ? grey(0.875f, 1.0f) : grey(0.125f, 1.0f);
    s.ok_border = light ? grey(0.8f, 1.0f) : grey(0.2f, 1.0f);
}

void fill_images(ColorScheme& s, bool light) {
    using namespace scheme_images;
    s.checkbox_image = light ? image(checkbox_light_png, checkbox_light_png_size, 2, 1.0f)
                             : image(checkbox_dark_png, checkbox_dark_png_size, 2, 1.0f);
    s.screenshot_image = light ? image(screenshot_light_png, screenshot_light_png_size, 4, 4.0f)
                               : image(screenshot_dark_png, screenshot_dark_png_size, 4, 4.0f);
    s.export_image = light ? image(export_light_png, export_light_png_size, 3, 4.0f)
                           : image(export_dark_png, export_dark_png_size, 3, 4.0f);
    s.gallery_image = light ? image(gallery_light_png, gallery_light_png_size, 3, 4.0f)
                            : image(gallery_dark_png, gallery_dark_png_size, 3, 4.0f);
    s.settings_image = light ? image(settings_light_png, settings_light_png_size, 3, 4.0f)
                             : image(settings_dark_png, settings_dark_png_size, 3, 4.0f);
    s.logo_image = light ? image(logo_light_png, logo_light_png_size, 3, 4.0f)
                         : image(logo_dark_png, logo_dark_png_size, 3, 4.0f);
    s.news_image = image(news_png, news_png_size, 1, 4.0f);
    s.swap_image = light ? image(swap_light_png, swap_light_png_size, 3, 4.0f)
                         : image(swap_dark_png, swap_dark_png_size, 3, 4.0f);
    s.copy_image = light ? image(copy_light_png, copy_light_png_size, 4, 4.0f)
                         : image(copy_dark_png, copy_dark_png_size, 4, 4.0f);
    s.delete_image = light ? image(delete_light_png, delete_light_png_size, 3, 4.0f)
                           : image(delete_dark_png, delete_dark_png_size, 3, 4.0f);
    s.gallery_export_image =
        light ? image(gallery_export_light_png, gallery_export_light_png_size, 3, 4.0f)
              : image(gallery_export_dark_png, gallery_export_dark_png_size, 3, 4.0f);
    s.close_image = light ? image(delete_light_png, delete_light_png_size, 3, 4.0f)
                          : image(delete_dark_png, delete_dark_png_size, 3, 4.0f);
    s.maximize_image = light ? image(maximize_light_png, maximize_light_png_size, 3, 4.0f)
                             : image(maximize_dark_png, maximize_dark_png_size, 3, 4.0f);
    s.restore_image = light ? image(restore_light_png, restore_light_png_size, 3, 4.0f)
                            : image(restore_dark_png, restore_dark_png_size, 3, 4.0f);
    s.actual_size_image = light ? image(actual_size_light_png, actual_size_light_png_size, 3, 4.0f)
                                : image(actual_size_dark_png, actual_size_dark_png_size, 3, 4.0f);
    s.fit_image = light ? image(fit_light_png, fit_light_png_size, 3, 4.0f)
                        : image(fit_dark_png, fit_dark_png_size, 3, 4.0f);
    s.remove_image = light ? image(remove_light_png, remove_light_png_size, 3, 4.0f)
                           : image(remove_dark_png, remove_dark_png_size, 3, 4.0f);
    s.clear_image = light ? image(clear_light_png, clear_light_png_size, 2, 4.0f)
                          : image(clear_dark_png, clear_dark_png_size, 2, 4.0f);
}

void load_bitmaps(ColorScheme& s, bool light) {
    using namespace scheme_images;
    if (light) {
        s.search_icon.load_image(search_icon_light_png, search_icon_light_png_size, 4.0f);
        s.picker_search_icon.load_image(picker_search_icon_light_png,
                                        picker_search_icon_light_png_size, 4.0f);
        s.dropdown_arrow.load_image(dropdown_arrow_light_png, dropdown_arrow_light_png_size, 1.0f);
    } else {
        s.search_icon.load_image(search_icon_dark_png, search_icon_dark_png_size, 4.0f);
        s.picker_search_icon.load_image(picker_search_icon_dark_png,
                                        picker_search_icon_dark_png_size, 4.0f);
        s.dropdown_arrow.load_image(dropdown_arrow_dark_png, dropdown_arrow_dark_png_size, 1.0f);
    }
}

} // namespace

void ColorScheme::fill(std::uint32_t index) {
    if (index > 1) {
        throw std::invalid_argument("colour scheme index out of range");
    }
    bool const light = index == 1;
    id = index;
    fill_colours(*this, light);
    fill_images(*this, light);
    load_bitmaps(*this, light);
}
