#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "lxsdk/math/vec2.h"
#include "plugin/controls/color_scheme.h"
#include "plugin/controls/scheme_images.h"

namespace {

using lxsdk::math::vec4;
using lxsdk::ui::image_stream;

constexpr vec4 grey(float value, float alpha) {
    return {value, value, value, alpha};
}

struct schemes {
    schemes() {
        dark.fill(0);
        light.fill(1);
    }
    ColorScheme dark;
    ColorScheme light;
};

struct colour_row {
    char const* member;
    vec4 ColorScheme::*field;
    vec4 dark;
    vec4 light;
};

// The colour table as written for the designers, one row per member.
constexpr colour_row colour_table[] = {
    {"header_back", &ColorScheme::header_back, grey(0.094f, 1.0f), grey(0.906f, 1.0f)},
    {"logo_back", &ColorScheme::logo_back, grey(0.063f, 1.0f), grey(0.937f, 1.0f)},
    {"header_line", &ColorScheme::header_line, grey(0.0f, 1.0f), grey(1.0f, 1.0f)},
    {"window_border", &ColorScheme::window_border, grey(0.796f, 1.0f), grey(0.204f, 1.0f)},
    {"flash_color",
     &ColorScheme::flash_color,
     {0.0f, 0.443f, 0.737f, 1.0f},
     {0.0f, 0.443f, 0.737f, 1.0f}},
    {"effects_bullet",
     &ColorScheme::effects_bullet,
     {0.0f, 0.443f, 0.737f, 1.0f},
     {0.0f, 0.443f, 0.737f, 1.0f}},
    {"presets_bullet",
     &ColorScheme::presets_bullet,
     {0.753f, 0.09f, 0.082f, 1.0f},
     {0.753f, 0.09f, 0.082f, 1.0f}},
    {"bar_back", &ColorScheme::bar_back, grey(0.051f, 1.0f), grey(0.95f, 1.0f)},
    {"shortcut_back_hover", &ColorScheme::shortcut_back_hover, grey(0.129f, 1.0f),
     grey(0.871f, 1.0f)},
    {"shortcut_label",
     &ColorScheme::shortcut_label,
     {0.0012f, 0.4705f, 0.7682f, 1.0f},
     {0.0012f, 0.4705f, 0.7682f, 1.0f}},
    {"shortcut_label_hover", &ColorScheme::shortcut_label_hover, grey(1.0f, 1.0f),
     grey(0.0f, 1.0f)},
    {"shortcut_number", &ColorScheme::shortcut_number, grey(0.3f, 1.0f), grey(0.7f, 1.0f)},
    {"bar_separator", &ColorScheme::bar_separator, grey(0.137f, 1.0f), grey(0.863f, 1.0f)},
    {"bar_top_line", &ColorScheme::bar_top_line, grey(0.298f, 1.0f), grey(0.702f, 1.0f)},
    {"tooltip_back", &ColorScheme::tooltip_back, grey(0.12f, 1.0f), grey(0.88f, 1.0f)},
    {"tooltip_text", &ColorScheme::tooltip_text, grey(0.72f, 1.0f), grey(0.28f, 1.0f)},
    {"input_back", &ColorScheme::input_back, grey(0.094f, 1.0f), grey(0.906f, 1.0f)},
    {"input_text", &ColorScheme::input_text, grey(0.871f, 1.0f), grey(0.0f, 1.0f)},
    {"input_placeholder", &ColorScheme::input_placeholder, grey(0.565f, 0.4f), grey(0.451f, 1.0f)},
    {"list_separator", &ColorScheme::list_separator, grey(0.298f, 1.0f), grey(0.702f, 1.0f)},
    {"list_back", &ColorScheme::list_back, grey(0.118f, 1.0f), grey(0.929f, 1.0f)},
    {"section_text", &ColorScheme::section_text, grey(0.49f, 1.0f), grey(0.569f, 1.0f)},
    {"section_back", &ColorScheme::section_back, grey(0.161f, 1.0f), grey(0.839f, 1.0f)},
    {"row_text", &ColorScheme::row_text, grey(0.784f, 1.0f), grey(0.31f, 1.0f)},
    {"row_text_2", &ColorScheme::row_text_2, grey(1.0f, 1.0f), grey(0.0f, 1.0f)},
    {"row_back", &ColorScheme::row_back, grey(0.118f, 1.0f), grey(0.882f, 1.0f)},
    {"list_body", &ColorScheme::list_body, grey(0.145f, 1.0f), grey(0.855f, 1.0f)},
    {"scroll_thumb", &ColorScheme::scroll_thumb, grey(0.443f, 1.0f), grey(0.557f, 1.0f)},
    {"scroll_grip", &ColorScheme::scroll_grip, grey(0.145f, 1.0f), grey(0.855f, 1.0f)},
    {"column_title_back", &ColorScheme::column_title_back, grey(0.129f, 1.0f), grey(0.871f, 1.0f)},
    {"prefs_back", &ColorScheme::prefs_back, grey(0.149f, 1.0f), grey(0.851f, 1.0f)},
    {"prefs_label", &ColorScheme::prefs_label, grey(0.859f, 1.0f), grey(0.141f, 1.0f)},
    {"prefs_separator", &ColorScheme::prefs_separator, grey(0.314f, 1.0f), grey(0.616f, 1.0f)},
    {"prefs_column_line", &ColorScheme::prefs_column_line, grey(0.314f, 0.4f), grey(0.616f, 0.4f)},
    {"prefs_frame", &ColorScheme::prefs_frame, grey(0.094f, 1.0f), grey(0.894f, 1.0f)},
    {"prefs_row_back", &ColorScheme::prefs_row_back, grey(0.094f, 1.0f), grey(0.894f, 1.0f)},
    {"prefs_row_highlight",
     &ColorScheme::prefs_row_highlight,
     {0.0f, 0.443f, 0.737f, 1.0f},
     {0.0f, 0.443f, 0.737f, 1.0f}},
    {"prefs_scroll_back", &ColorScheme::prefs_scroll_back, grey(0.176f, 1.0f), grey(0.824f, 1.0f)},
    {"prefs_border", &ColorScheme::prefs_border, grey(0.298f, 1.0f), grey(0.702f, 1.0f)},
    {"gallery_border", &ColorScheme::gallery_border, grey(0.298f, 1.0f), grey(0.702f, 1.0f)},
    {"gallery_back", &ColorScheme::gallery_back, grey(0.078f, 1.0f), grey(0.835f, 1.0f)},
    {"gallery_title_band", &ColorScheme::gallery_title_band, grey(0.125f, 1.0f),
     grey(0.875f, 1.0f)},
    {"gallery_list_back", &ColorScheme::gallery_list_back, grey(0.094f, 1.0f), grey(0.851f, 1.0f)},
    {"gallery_first_pane", &ColorScheme::gallery_first_pane, grey(0.094f, 1.0f),
     grey(0.906f, 1.0f)},
    {"gallery_selection",
     &ColorScheme::gallery_selection,
     {0.0f, 0.443f, 0.737f, 1.0f},
     {0.0f, 0.443f, 0.737f, 1.0f}},
    {"gallery_text", &ColorScheme::gallery_text, grey(0.764f, 1.0f), grey(0.236f, 1.0f)},
    {"gallery_text_hover", &ColorScheme::gallery_text_hover, grey(1.0f, 1.0f), grey(0.0f, 1.0f)},
    {"gallery_second_pane", &ColorScheme::gallery_second_pane, grey(0.098f, 1.0f),
     grey(0.902f, 1.0f)},
    {"split_back", &ColorScheme::split_back, grey(0.098f, 1.0f), grey(0.902f, 1.0f)},
    {"split_mark", &ColorScheme::split_mark, grey(0.925f, 0.5f), grey(0.314f, 0.5f)},
    {"split_border", &ColorScheme::split_border, grey(0.176f, 0.0f), grey(0.8f, 0.0f)},
    {"swap_border", &ColorScheme::swap_border, grey(0.075f, 1.0f), grey(0.925f, 1.0f)},
    {"popup_back", &ColorScheme::popup_back, grey(0.106f, 1.0f), grey(0.894f, 1.0f)},
    {"popup_text", &ColorScheme::popup_text, grey(1.0f, 1.0f), grey(0.0f, 1.0f)},
    {"popup_button_hover",
     &ColorScheme::popup_button_hover,
     {0.0f, 0.533f, 0.753f, 1.0f},
     {0.0f, 0.533f, 0.753f, 1.0f}},
    {"button_back", &ColorScheme::button_back, grey(0.106f, 1.0f), grey(0.894f, 1.0f)},
    {"button_back_hover",
     &ColorScheme::button_back_hover,
     {0.0f, 0.443f, 0.737f, 1.0f},
     {0.0f, 0.443f, 0.737f, 1.0f}},
    {"button_text", &ColorScheme::button_text, grey(1.0f, 0.6f), grey(0.0f, 0.6f)},
    {"button_text_hover", &ColorScheme::button_text_hover, grey(1.0f, 1.0f), grey(1.0f, 1.0f)},
    {"cancel_back", &ColorScheme::cancel_back, grey(0.125f, 1.0f), grey(0.875f, 1.0f)},
    {"ok_border", &ColorScheme::ok_border, grey(0.2f, 1.0f), grey(0.8f, 1.0f)},
};

TEST(ColorScheme, EveryColourMatchesTheTableInBothSchemes) {
    auto const s = std::make_unique<schemes>();
    EXPECT_EQ(s->dark.id, 0u);
    EXPECT_EQ(s->light.id, 1u);
    for (auto const& row : colour_table) {
        SCOPED_TRACE(row.member);
        EXPECT_EQ(s->dark.*row.field, row.dark);
        EXPECT_EQ(s->light.*row.field, row.light);
    }
}

TEST(ColorScheme, AnIndexBeyondLightIsRefused) {
    auto const s = std::make_unique<ColorScheme>();
    EXPECT_THROW(s->fill(2), std::invalid_argument);
}

struct png_size {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// Width and height from the header chunk, which a PNG file must begin with.
png_size header_size(std::uint8_t const* data, std::uint64_t size) {
    static constexpr std::uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (data == nullptr || size < 24 ||
        !std::equal(std::begin(signature), std::end(signature), data) ||
        std::string_view(reinterpret_cast<char const*>(data) + 12, 4) != "IHDR") {
        return {};
    }
    auto const be32 = [data](std::size_t at) {
        return std::uint32_t{data[at]} << 24 | std::uint32_t{data[at + 1]} << 16 |
               std::uint32_t{data[at + 2]} << 8 | std::uint32_t{data[at + 3]};
    };
    return {be32(16), be32(20)};
}

struct image_row {
    char const* member;
    image_stream ColorScheme::*field;
    std::uint32_t width;
    std::uint32_t height;
    std::uint32_t frames;
    float scale;
};

constexpr image_row image_table[] = {
    {"checkbox_image", &ColorScheme::checkbox_image, 14, 28, 2, 1},
    {"screenshot_image", &ColorScheme::screenshot_image, 112, 448, 4, 4},
    {"export_image", &ColorScheme::export_image, 112, 336, 3, 4},
    {"gallery_image", &ColorScheme::gallery_image, 112, 336, 3, 4},
    {"settings_image", &ColorScheme::settings_image, 112, 336, 3, 4},
    {"logo_image", &ColorScheme::logo_image, 112, 336, 3, 4},
    {"news_image", &ColorScheme::news_image, 72, 72, 1, 4},
    {"swap_image", &ColorScheme::swap_image, 112, 336, 3, 4},
    {"copy_image", &ColorScheme::copy_image, 48, 224, 4, 4},
    {"delete_image", &ColorScheme::delete_image, 42, 126, 3, 4},
    {"gallery_export_image", &ColorScheme::gallery_export_image, 54, 144, 3, 4},
    {"close_image", &ColorScheme::close_image, 42, 126, 3, 4},
    {"maximize_image", &ColorScheme::maximize_image, 40, 120, 3, 4},
    {"restore_image", &ColorScheme::restore_image, 44, 132, 3, 4},
    {"actual_size_image", &ColorScheme::actual_size_image, 96, 288, 3, 4},
    {"fit_image", &ColorScheme::fit_image, 96, 288, 3, 4},
    {"remove_image", &ColorScheme::remove_image, 72, 216, 3, 4},
    {"clear_image", &ColorScheme::clear_image, 72, 144, 2, 4},
};

TEST(ColorScheme, EveryImageHasTheSizeFramesAndScaleOfTheTable) {
    auto const s = std::make_unique<schemes>();
    for (auto const& row : image_table) {
        SCOPED_TRACE(row.member);
        for (ColorScheme const* scheme : {&s->dark, &s->light}) {
            SCOPED_TRACE(scheme->id);
            image_stream const& image = scheme->*row.field;
            png_size const size = header_size(image.data, image.size);
            EXPECT_EQ(size.width, row.width);
            EXPECT_EQ(size.height, row.height);
            EXPECT_EQ(image.frames, row.frames);
            EXPECT_EQ(image.scale, row.scale);
            EXPECT_EQ(row.height % row.frames, 0u);
        }
        if (std::string_view(row.member) == "news_image") {
            EXPECT_EQ(s->dark.news_image.data, s->light.news_image.data);
        } else {
            EXPECT_NE((s->dark.*row.field).data, (s->light.*row.field).data);
        }
    }
    EXPECT_EQ(s->dark.close_image.data, s->dark.delete_image.data);
    EXPECT_EQ(s->light.close_image.data, s->light.delete_image.data);
}

struct bitmap_row {
    char const* member;
    lxsdk::ui::bitmap ColorScheme::*field;
    std::uint8_t const* dark_png;
    std::size_t const* dark_png_size;
    std::uint8_t const* light_png;
    std::size_t const* light_png_size;
    std::uint32_t width;
    std::uint32_t height;
    int scale;
};

TEST(ColorScheme, EveryBitmapHasTheSizeOfTheTable) {
    using namespace scheme_images;
    bitmap_row const table[] = {
        {"search_icon", &ColorScheme::search_icon, search_icon_dark_png, &search_icon_dark_png_size,
         search_icon_light_png, &search_icon_light_png_size, 112, 112, 4},
        {"picker_search_icon", &ColorScheme::picker_search_icon, picker_search_icon_dark_png,
         &picker_search_icon_dark_png_size, picker_search_icon_light_png,
         &picker_search_icon_light_png_size, 72, 72, 4},
        {"dropdown_arrow", &ColorScheme::dropdown_arrow, dropdown_arrow_dark_png,
         &dropdown_arrow_dark_png_size, dropdown_arrow_light_png, &dropdown_arrow_light_png_size,
         10, 5, 1},
    };
    auto const s = std::make_unique<schemes>();
    for (auto const& row : table) {
        SCOPED_TRACE(row.member);
        for (auto const& [png, bytes] : {std::pair{row.dark_png, row.dark_png_size},
                                         std::pair{row.light_png, row.light_png_size}}) {
            png_size const size = header_size(png, *bytes);
            EXPECT_EQ(size.width, row.width);
            EXPECT_EQ(size.height, row.height);
        }
#ifdef _WIN32
        // Only the real platform decodes: there the loaded bitmaps measure in 96-dpi units.
        lxsdk::math::_vec2<int> const units(static_cast<int>(row.width) / row.scale,
                                            static_cast<int>(row.height) / row.scale);
        for (ColorScheme const* scheme : {&s->dark, &s->light}) {
            SCOPED_TRACE(scheme->id);
            lxsdk::ui::bitmap const& bitmap = scheme->*row.field;
            ASSERT_TRUE(bitmap.is_loaded());
            EXPECT_EQ(bitmap.get_size(), units);
        }
#endif
    }
}

} // namespace
