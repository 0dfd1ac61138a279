#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "lxsdk/ui/image_stream.h"
#include "lxsdk/ui/theme.h"

// The toolkit's built-in look: the value of every key that neither a widget nor the
// application supplies.

namespace lxsdk::ui {

// Generated at build time from the PNG files in lxsdk/ui/images.
namespace theme_images {
extern unsigned char const checkbox_png[];
extern std::size_t const checkbox_png_size;
extern unsigned char const dropdown_button_png[];
extern std::size_t const dropdown_button_png_size;
extern unsigned char const folder_blue_png[];
extern std::size_t const folder_blue_png_size;
extern unsigned char const folder_grey_png[];
extern std::size_t const folder_grey_png_size;
extern unsigned char const folder_yellow_png[];
extern std::size_t const folder_yellow_png_size;
extern unsigned char const multiwindow_button_png[];
extern std::size_t const multiwindow_button_png_size;
} // namespace theme_images

namespace {

// The byte counts live in other translation units, so the table holds their addresses
// and reads them when the map is built.
struct embedded_image {
    unsigned char const* data;
    std::size_t const* size;
};

constexpr embedded_image checkbox_png{theme_images::checkbox_png, &theme_images::checkbox_png_size};
constexpr embedded_image dropdown_button_png{theme_images::dropdown_button_png,
                                             &theme_images::dropdown_button_png_size};
constexpr embedded_image folder_blue_png{theme_images::folder_blue_png,
                                         &theme_images::folder_blue_png_size};
constexpr embedded_image folder_grey_png{theme_images::folder_grey_png,
                                         &theme_images::folder_grey_png_size};
constexpr embedded_image folder_yellow_png{theme_images::folder_yellow_png,
                                           &theme_images::folder_yellow_png_size};
constexpr embedded_image multiwindow_button_png{theme_images::multiwindow_button_png,
                                                &theme_images::multiwindow_button_png_size};

enum class value_kind { color, text, integer, real, flag, image };

struct entry {
    std::string_view key;
    value_kind kind;
    math::vec4 color{};
    char const* text = nullptr;
    std::int32_t integer = 0;
    float real = 0;
    embedded_image const* image = nullptr;
    std::uint32_t frames = 1;
};

constexpr entry color(std::string_view key, float r, float g, float b, float a) {
    return {key, value_kind::color, {r, g, b, a}};
}
constexpr entry text(std::string_view key, char const* value) {
    return {key, value_kind::text, {}, value};
}
constexpr entry integer(std::string_view key, std::int32_t value) {
    return {key, value_kind::integer, {}, nullptr, value};
}
constexpr entry real(std::string_view key, float value) {
    return {key, value_kind::real, {}, nullptr, 0, value};
}
constexpr entry flag(std::string_view key) {
    return {key, value_kind::flag};
}
constexpr entry image(std::string_view key, embedded_image const& png, std::uint32_t frames) {
    return {key, value_kind::image, {}, nullptr, 0, 0, &png, frames};
}
// A key that exists so lookups succeed, with no picture behind it.
constexpr entry no_image(std::string_view key) {
    return {key, value_kind::image};
}

// clang-format off
constexpr entry entries[] = {
    // default
    color("default_back_color", 1.0f, 0.0f, 1.0f, 1.0f),
    // checkbox
    color("checkbox_back_color", 0.0f, 0.0f, 0.0f, 0.0f),
    color("checkbox_border_color_normal", 0.294f, 0.294f, 0.294f, 1.0f),
    color("checkbox_border_color_hover", 1.0f, 1.0f, 1.0f, 1.0f),
    color("checkbox_border_color_focus", 0.255f, 0.584f, 0.753f, 1.0f),
    real("checkbox_border_width", 1.0f),
    text("checkbox_font_name", "tahoma"),
    integer("checkbox_font_style", 0),
    integer("checkbox_font_weight", 0),
    color("checkbox_font_color", 1.0f, 1.0f, 1.0f, 1.0f),
    real("checkbox_font_size", 11.0f),
    image("checkbox_image", checkbox_png, 2),
    // colorcontrol
    color("colorcontrol_gradient_1", 0.18f, 0.2f, 0.196f, 1.0f),
    color("colorcontrol_gradient_2", 0.3f, 0.3f, 0.3f, 1.0f),
    color("colorcontrol_border_color_normal", 0.318f, 0.329f, 0.345f, 1.0f),
    color("colorcontrol_border_color_hover", 1.0f, 1.0f, 1.0f, 1.0f),
    color("colorcontrol_border_color_focus", 0.255f, 0.584f, 0.753f, 1.0f),
    color("colorcontrol_back_color_disabled", 0.45f, 0.45f, 0.45f, 1.0f),
    // dropdown
    color("dropdown_text_part_color", 0.071f, 0.071f, 0.075f, 1.0f),
    color("dropdown_text_part_color_hover", 0.071f, 0.071f, 0.075f, 1.0f),
    flag("dropdown_gradient_text"),
    color("dropdown_gradient_text_1", 0.553f, 0.545f, 0.545f, 1.0f),
    color("dropdown_gradient_text_2", 0.796f, 0.784f, 0.784f, 1.0f),
    color("dropdown_button_part_color", 0.322f, 0.322f, 0.322f, 1.0f),
    color("dropdown_button_part_color_hover", 0.322f, 0.322f, 0.322f, 1.0f),
    flag("dropdown_gradient_button"),
    color("dropdown_gradient_button_1", 0.4f, 0.4f, 0.4f, 1.0f),
    color("dropdown_gradient_button_2", 0.263f, 0.263f, 0.263f, 1.0f),
    image("dropdown_button_image", dropdown_button_png, 1),
    color("dropdown_border_color_normal", 0.294f, 0.294f, 0.294f, 1.0f),
    color("dropdown_border_color_hover", 1.0f, 1.0f, 1.0f, 1.0f),
    color("dropdown_border_color_focus", 0.255f, 0.584f, 0.753f, 1.0f),
    text("dropdown_font_name", "tahoma"),
    integer("dropdown_font_style", 0),
    integer("dropdown_font_weight", 0),
    color("dropdown_font_color", 1.0f, 1.0f, 1.0f, 1.0f),
    real("dropdown_font_size", 11.0f),
    integer("dropdown_text_align", 0),
    // button
    color("button_color_normal", 0.173f, 0.176f, 0.192f, 1.0f),
    color("button_color_hover", 0.239f, 0.247f, 0.263f, 1.0f),
    color("button_color_toggle", 0.188f, 0.29f, 0.506f, 1.0f),
    color("button_border_color_normal", 0.0f, 0.0f, 0.0f, 0.0f),
    color("button_border_color_hover", 1.0f, 1.0f, 1.0f, 1.0f),
    color("button_border_color_focus", 0.6f, 0.6f, 0.6f, 1.0f),
    text("button_font_name", "tahoma"),
    integer("button_font_style", 0),
    integer("button_font_weight", 2),
    color("button_font_color", 1.0f, 1.0f, 1.0f, 1.0f),
    color("button_font_color_hover", 1.0f, 1.0f, 1.0f, 1.0f),
    color("button_font_color_pressed", 1.0f, 1.0f, 1.0f, 1.0f),
    real("button_font_size", 11.0f),
    no_image("button_back_image"),
    // menubar
    color("menubar_back_color_selected", 0.255f, 0.255f, 0.255f, 1.0f),
    color("menubar_back_color_highlight", 0.255f, 0.255f, 0.255f, 1.0f),
    text("menubar_font_name", "tahoma"),
    integer("menubar_font_style", 0),
    integer("menubar_font_weight", 0),
    color("menubar_font_color", 0.588f, 0.588f, 0.588f, 1.0f),
    color("menubar_font_color_selected", 0.784f, 0.784f, 0.784f, 1.0f),
    color("menubar_font_color_highlight", 0.784f, 0.784f, 0.784f, 1.0f),
    real("menubar_font_size", 11.0f),
    // splitpanel
    color("splitpanel_back_color", 0.0f, 0.0f, 0.0f, 1.0f),
    color("splitpanel_border_color", 0.314f, 0.314f, 0.322f, 1.0f),
    color("splitpanel_mark_color", 1.0f, 1.0f, 1.0f, 0.5f),
    integer("splitpanel_split_thickness", 10),
    // tooltip
    color("tooltip_back_color", 0.106f, 0.106f, 0.11f, 1.0f),
    color("tooltip_border_color", 0.29f, 0.31f, 0.325f, 1.0f),
    color("tooltip_border_color_1", 0.0f, 0.0f, 0.0f, 1.0f),
    text("tooltip_font_name", "tahoma"),
    integer("tooltip_font_style", 0),
    integer("tooltip_font_weight", 0),
    color("tooltip_font_color", 0.655f, 0.655f, 0.655f, 1.0f),
    real("tooltip_font_size", 11.0f),
    text("tooltip_title_font_name", "tahoma"),
    integer("tooltip_title_font_style", 0),
    integer("tooltip_title_font_weight", 2),
    color("tooltip_title_font_color", 1.0f, 1.0f, 1.0f, 1.0f),
    real("tooltip_title_font_size", 11.0f),
    // multicolumn
    color("multicolumn_header_color", 0.133f, 0.137f, 0.149f, 1.0f),
    color("multicolumn_header_divider_color", 0.055f, 0.055f, 0.059f, 1.0f),
    text("multicolumn_header_font_name", "verdana"),
    integer("multicolumn_header_font_style", 0),
    integer("multicolumn_header_font_weight", 0),
    color("multicolumn_header_font_color", 1.0f, 1.0f, 1.0f, 1.0f),
    real("multicolumn_header_font_size", 11.0f),
    text("multicolumn_font_name", "verdana"),
    integer("multicolumn_font_style", 0),
    integer("multicolumn_font_weight", 0),
    real("multicolumn_font_size", 11.0f),
    color("multicolumn_font_color", 0.659f, 0.663f, 0.675f, 1.0f),
    color("multicolumn_font_color_selected", 1.0f, 1.0f, 1.0f, 1.0f),
    color("multicolumn_font_color_disabled", 0.359f, 0.363f, 0.375f, 1.0f),
    color("multicolumn_back_color_selected", 0.145f, 0.29f, 0.522f, 1.0f),
    color("multicolumn_font_color_highlighted", 0.118f, 0.125f, 0.141f, 1.0f),
    color("multicolumn_divider_color", 0.075f, 0.078f, 0.086f, 1.0f),
    color("multicolumn_line_color", 0.153f, 0.153f, 0.157f, 1.0f),
    // tabcontainer
    color("tabcontainer_line_color", 0.455f, 0.784f, 0.953f, 1.0f),
    // tabbutton
    color("tabbutton_gradient_1", 0.2f, 0.2f, 0.2f, 1.0f),
    color("tabbutton_gradient_2", 0.1f, 0.1f, 0.1f, 1.0f),
    color("tabbutton_gradient_1_selected", 0.3f, 0.3f, 0.3f, 1.0f),
    color("tabbutton_gradient_2_selected", 0.2f, 0.2f, 0.2f, 1.0f),
    color("tabbutton_gradient_1_hover", 0.25f, 0.25f, 0.25f, 1.0f),
    text("tabbutton_font_name", "tahoma"),
    integer("tabbutton_font_style", 0),
    integer("tabbutton_font_weight", 0),
    real("tabbutton_font_size", 11.0f),
    color("tabbutton_font_color", 0.531f, 0.531f, 0.531f, 1.0f),
    color("tabbutton_font_color_selected", 0.831f, 0.831f, 0.831f, 1.0f),
    // float
    text("float_font_name", "tahoma"),
    integer("float_font_style", 0),
    integer("float_font_weight", 0),
    real("float_font_size", 10.0f),
    color("float_font_color", 0.455f, 0.784f, 0.953f, 1.0f),
    color("float_font_color_disabled", 0.655f, 0.655f, 0.655f, 1.0f),
    color("float_input_back_color", 1.0f, 1.0f, 1.0f, 1.0f),
    color("float_input_font_color", 0.0f, 0.0f, 0.0f, 1.0f),
    color("float_input_font_default_text_color", 0.5f, 0.5f, 0.5f, 1.0f),
    // multifloat
    text("multifloat_font_name", "tahoma"),
    real("multifloat_font_size", 10.0f),
    integer("multifloat_font_weight", 0),
    integer("multifloat_font_style", 0),
    color("multifloat_font_color", 0.455f, 0.784f, 0.953f, 1.0f),
    // input
    color("input_border_color", 1.0f, 1.0f, 1.0f, 1.0f),
    color("input_selection_color", 0.2f, 0.6f, 1.0f, 1.0f),
    color("input_ime_cursor_color", 0.578f, 0.578f, 0.578f, 1.0f),
    color("input_ime_block_color", 0.278f, 0.278f, 0.278f, 1.0f),
    text("input_font_name", "tahoma"),
    integer("input_font_style", 0),
    integer("input_font_weight", 0),
    real("input_font_size", 12.0f),
    color("input_font_color", 1.0f, 1.0f, 1.0f, 1.0f),
    color("input_font_default_text_color", 0.5f, 0.5f, 0.5f, 1.0f),
    // scroll
    color("scroll_button_back_color", 0.22f, 0.235f, 0.251f, 1.0f),
    color("scroll_button_line_color", 0.325f, 0.325f, 0.325f, 1.0f),
    color("scroll_bar_back_color", 0.145f, 0.149f, 0.165f, 1.0f),
    color("scroll_bar_line_color", 0.314f, 0.314f, 0.314f, 1.0f),
    color("scroll_back_color", 0.067f, 0.071f, 0.078f, 1.0f),
    // label
    text("label_font_name", "tahoma"),
    integer("label_font_style", 0),
    integer("label_font_weight", 0),
    real("label_font_size", 11.0f),
    color("label_font_color", 1.0f, 1.0f, 1.0f, 1.0f),
    integer("label_text_align", 0),
    integer("label_text_valign", 0),
    // browser
    color("browser_back_color", 0.067f, 0.067f, 0.071f, 1.0f),
    color("browser_back_color_hover", 0.169f, 0.173f, 0.176f, 1.0f),
    color("browser_back_color_selected", 0.145f, 0.29f, 0.522f, 1.0f),
    color("browser_font_color", 0.882f, 0.882f, 0.882f, 1.0f),
    color("browser_font_color_hover", 0.882f, 0.882f, 0.882f, 1.0f),
    color("browser_font_color_selected", 0.882f, 0.882f, 0.882f, 1.0f),
    text("browser_font_name", "tahoma"),
    integer("browser_font_style", 0),
    integer("browser_font_weight", 0),
    integer("browser_font_weight_selected", 2),
    real("browser_font_size", 11.0f),
    image("browser_folder_image", folder_grey_png, 1),
    image("browser_pack_image", folder_blue_png, 1),
    image("browser_stared_image", folder_blue_png, 1),
    image("browser_alien_image", folder_blue_png, 1),
    image("browser_virtual_image", folder_yellow_png, 1),
    // editparam
    integer("editparam_height", 22),
    color("editparam_back_color", 0.118f, 0.122f, 0.133f, 1.0f),
    color("editparam_back_color_hover", 0.157f, 0.161f, 0.173f, 1.0f),
    color("editparam_font_color", 0.69f, 0.694f, 0.694f, 1.0f),
    color("editparam_font_color_disabled", 0.69f, 0.694f, 0.694f, 0.5f),
    text("editparam_font_name", "tahoma"),
    integer("editparam_font_style", 0),
    integer("editparam_font_weight", 0),
    real("editparam_font_size", 11.0f),
    integer("editparam_title_height", 28),
    color("editparam_title_back_color", 0.094f, 0.098f, 0.11f, 1.0f),
    integer("editparam_title_font_weight", 2),
    color("editparam_title_font_color", 0.925f, 0.929f, 0.929f, 1.0f),
    no_image("editparam_icon_image"),
    // multiwindow
    color("multiwindow_back_color", 0.039f, 0.039f, 0.039f, 1.0f),
    color("multiwindow_border_color", 0.173f, 0.18f, 0.192f, 1.0f),
    color("multiwindow_title_back_color", 0.114f, 0.118f, 0.133f, 1.0f),
    color("multiwindow_tab_color", 0.165f, 0.169f, 0.176f, 1.0f),
    color("multiwindow_tab_color_selected", 0.216f, 0.224f, 0.243f, 1.0f),
    flag("multiwindow_tab_gradient"),
    color("multiwindow_tab_gradient_1", 0.165f, 0.169f, 0.176f, 1.0f),
    color("multiwindow_tab_gradient_2", 0.122f, 0.125f, 0.133f, 1.0f),
    color("multiwindow_tab_gradient_1_selected", 0.216f, 0.224f, 0.243f, 1.0f),
    color("multiwindow_tab_gradient_2_selected", 0.165f, 0.173f, 0.192f, 1.0f),
    color("multiwindow_tab_line_color", 0.267f, 0.271f, 0.275f, 1.0f),
    color("multiwindow_tab_line_color_selected", 0.294f, 0.298f, 0.314f, 1.0f),
    color("multiwindow_tab_split_line_color", 0.055f, 0.059f, 0.067f, 1.0f),
    text("multiwindow_tab_font_name", "Verdana"),
    integer("multiwindow_tab_font_style", 0),
    integer("multiwindow_tab_font_weight", 2),
    real("multiwindow_tab_font_size", 11.0f),
    color("multiwindow_tab_font_color", 0.824f, 0.824f, 0.824f, 1.0f),
    color("multiwindow_button_color", 0.165f, 0.169f, 0.176f, 1.0f),
    flag("multiwindow_button_gradient"),
    color("multiwindow_button_gradient_1", 0.18f, 0.184f, 0.2f, 1.0f),
    color("multiwindow_button_gradient_2", 0.141f, 0.141f, 0.161f, 1.0f),
    color("multiwindow_button_line_color", 0.055f, 0.059f, 0.067f, 1.0f),
    image("multiwindow_button_image", multiwindow_button_png, 1),
    color("multiwindow_button_border_color_hover", 1.0f, 1.0f, 1.0f, 1.0f),
};
// clang-format on

constexpr bool keys_are_unique() {
    for (std::size_t i = 0; i < std::size(entries); ++i)
        for (std::size_t j = i + 1; j < std::size(entries); ++j)
            if (entries[i].key == entries[j].key)
                return false;
    return true;
}
static_assert(std::size(entries) == 199);
static_assert(keys_are_unique(), "a default theme key is listed twice");

template <class T>
std::string bytes_of(T const& value) {
    return std::string(reinterpret_cast<char const*>(&value), sizeof(T));
}

theme_style make_style(entry const& e) {
    switch (e.kind) {
    case value_kind::color:
        return {std::string(), e.color};
    case value_kind::text:
        return {std::string(e.text), {}};
    case value_kind::integer:
        return {bytes_of(e.integer), {}};
    case value_kind::real:
        return {bytes_of(e.real), {}};
    case value_kind::flag:
        return {std::string(1, '\1'), {}};
    case value_kind::image:
        if (!e.image)
            return {bytes_of(image_stream{}), {}};
        return {bytes_of(image_stream{e.image->data, *e.image->size, e.frames, 1.0f}), {}};
    }
    return {};
}

style_map build_default_map() {
    std::vector<std::pair<utils::string_view const, theme_style>> list;
    list.reserve(std::size(entries));
    for (entry const& e : entries)
        list.emplace_back(utils::string_view(e.key), make_style(e));
    return style_map(list.begin(), list.end());
}

} // namespace

style_map const theme::default_map = build_default_map();

} // namespace lxsdk::ui
