#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <set>
#include <string>

#include "lxsdk/ui/theme.h"
#include "tests/support/scoped_hook.h"

using lxsdk::math::vec4;
using lxsdk::ui::image_stream;
using lxsdk::ui::style_map;
using lxsdk::ui::theme;
using lxsdk::utils::string_view;

namespace {

// Reads the defaults through a widget's theme, the way controls do, with nothing in the
// application's table.
class DefaultTheme : public ::testing::Test {
protected:
    scoped_hook<style_map> const empty_map{theme::plugin_map, {}};
    theme styles{nullptr};
};

// Lower-case words joined by single underscores, starting with one of the control prefixes.
bool follows_the_vocabulary(std::string const& key) {
    static char const* const prefixes[] = {
        "default",   "checkbox",   "colorcontrol", "dropdown",    "button",
        "menubar",   "splitpanel", "tooltip",      "multicolumn", "tabcontainer",
        "tabbutton", "float",      "multifloat",   "input",       "scroll",
        "label",     "browser",    "editparam",    "multiwindow",
    };
    if (key.empty() || key.front() == '_' || key.back() == '_' ||
        key.find("__") != std::string::npos ||
        key.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_") != std::string::npos)
        return false;
    std::string const prefix = key.substr(0, key.find('_'));
    return std::find(std::begin(prefixes), std::end(prefixes), prefix) != std::end(prefixes);
}

bool contains(std::string const& key, char const* part) {
    return key.find(part) != std::string::npos;
}

// "_1" or "_2", last or before a state: one of the two colours of a gradient.
bool is_gradient_colour(std::string const& key) {
    for (char const* number : {"_1", "_2"}) {
        std::size_t const at = key.find(number);
        if (at != std::string::npos && (at + 2 == key.size() || key[at + 2] == '_'))
            return true;
    }
    return false;
}

TEST_F(DefaultTheme, HoldsTheWholeVocabulary) {
    EXPECT_EQ(theme::default_map.size(), 199u);
    for (auto const& [key, value] : theme::default_map)
        EXPECT_TRUE(follows_the_vocabulary(key.to_string())) << key.to_string();
}

// What the key's name says it holds, it holds: colours in range, font names, sizes above
// zero, enumerations inside their range, images as image streams.
TEST_F(DefaultTheme, EachKeyHoldsTheKindItsNameSays) {
    for (auto const& [view, value] : theme::default_map) {
        std::string const key = view.to_string();
        if (contains(key, "_color") || is_gradient_colour(key)) {
            EXPECT_TRUE(value.data.empty()) << key << " is a colour";
            for (float component : {value.color.r, value.color.g, value.color.b, value.color.a})
                EXPECT_TRUE(component >= 0.0f && component <= 1.0f) << key;
        } else if (contains(key, "_font_name")) {
            EXPECT_FALSE(styles.get_theme_string(view).empty()) << key;
        } else if (contains(key, "_font_size")) {
            EXPECT_EQ(value.data.size(), sizeof(float)) << key;
            EXPECT_GT(styles.get_theme_float(view), 0.0f) << key;
        } else if (contains(key, "_font_weight")) {
            EXPECT_EQ(value.data.size(), sizeof(std::int32_t)) << key;
            EXPECT_TRUE(styles.get_theme_int(view) >= 0 && styles.get_theme_int(view) <= 2)
                << key << ": normal, light or bold";
        } else if (contains(key, "_font_style")) {
            EXPECT_EQ(value.data.size(), sizeof(std::int32_t)) << key;
            EXPECT_TRUE(styles.get_theme_int(view) == 0 || styles.get_theme_int(view) == 1)
                << key << ": normal or italic";
        } else if (contains(key, "_align")) {
            EXPECT_EQ(value.data.size(), sizeof(std::int32_t)) << key;
            EXPECT_TRUE(styles.get_theme_int(view) >= 0 && styles.get_theme_int(view) <= 2) << key;
        } else if (contains(key, "_image")) {
            EXPECT_EQ(value.data.size(), sizeof(image_stream)) << key;
        }
    }
}

// The four gradient switches are flags, each with the two colours of its gradient.
TEST_F(DefaultTheme, EveryGradientSwitchHasItsTwoColours) {
    for (char const* key : {"dropdown_gradient_text", "dropdown_gradient_button",
                            "multiwindow_tab_gradient", "multiwindow_button_gradient"}) {
        EXPECT_EQ(theme::default_map.at(key).data, std::string(1, '\1')) << key;
        EXPECT_TRUE(styles.get_theme_flag(key)) << key;
        for (char const* number : {"_1", "_2"}) {
            std::string const colour = std::string(key) + number;
            auto const found =
                std::find_if(theme::default_map.begin(), theme::default_map.end(),
                             [&](auto const& entry) { return entry.first.to_string() == colour; });
            ASSERT_NE(found, theme::default_map.end()) << colour;
            EXPECT_TRUE(found->second.data.empty()) << colour << " is a colour";
        }
    }
}

TEST_F(DefaultTheme, EveryValueIsOneKind) {
    for (auto const& [key, value] : theme::default_map)
        EXPECT_TRUE(value.data.empty() || value.color == vec4()) << key.to_string();
}

TEST_F(DefaultTheme, ColoursTextsAndNumbersAreAsListed) {
    struct colour_case {
        char const* key;
        vec4 expected;
    };
    colour_case const colours[] = {
        {"default_back_color", {1, 0, 1, 1}}, // magenta: an unthemed panel stands out
        {"checkbox_back_color", {0, 0, 0, 0}},
        {"button_color_toggle", {0.188f, 0.29f, 0.506f, 1}},
        {"splitpanel_mark_color", {1, 1, 1, 0.5f}},
        {"multicolumn_font_color_disabled", {0.359f, 0.363f, 0.375f, 1}},
        {"editparam_font_color_disabled", {0.69f, 0.694f, 0.694f, 0.5f}},
        {"multiwindow_button_border_color_hover", {1, 1, 1, 1}},
    };
    for (auto const& c : colours)
        EXPECT_EQ(styles.get_theme_color(c.key), c.expected) << c.key;

    struct text_case {
        char const* key;
        char const* expected;
    };
    text_case const texts[] = {
        {"checkbox_font_name", "tahoma"},
        {"multicolumn_header_font_name", "verdana"},
        {"multiwindow_tab_font_name", "Verdana"}, // the case is kept as listed
    };
    for (auto const& c : texts)
        EXPECT_EQ(styles.get_theme_string(c.key), c.expected) << c.key;

    struct int_case {
        char const* key;
        std::int32_t expected;
    };
    int_case const ints[] = {
        {"button_font_weight", 2},        {"splitpanel_split_thickness", 10},
        {"editparam_height", 22},         {"editparam_title_height", 28},
        {"tooltip_title_font_weight", 2}, {"browser_font_weight_selected", 2},
        {"label_text_valign", 0},
    };
    for (auto const& c : ints)
        EXPECT_EQ(styles.get_theme_int(c.key), c.expected) << c.key;

    struct float_case {
        char const* key;
        float expected;
    };
    float_case const floats[] = {
        {"input_font_size", 12.0f},      {"checkbox_font_size", 11.0f},
        {"float_font_size", 10.0f},      {"multifloat_font_size", 10.0f},
        {"checkbox_border_width", 1.0f},
    };
    for (auto const& c : floats)
        EXPECT_EQ(styles.get_theme_float(c.key), c.expected) << c.key;
}

struct png_header {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int colour_type = -1;
};

std::uint32_t big_endian(std::uint8_t const* bytes) {
    return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 |
           std::uint32_t{bytes[2]} << 8 | bytes[3];
}

// The IHDR chunk follows the 8-byte signature: length, "IHDR", width, height, bit depth,
// colour type.
png_header read_png_header(image_stream const& image) {
    static std::uint8_t const signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (image.size < 33 || std::memcmp(image.data, signature, sizeof(signature)) != 0 ||
        std::memcmp(image.data + 12, "IHDR", 4) != 0)
        return {};
    return {big_endian(image.data + 16), big_endian(image.data + 20), image.data[25]};
}

TEST_F(DefaultTheme, BuiltInImagesHaveTheirSizesAndFrames) {
    constexpr int rgb = 2;
    constexpr int rgba = 6;
    struct {
        char const* key;
        std::uint32_t width, height;
        int colour_type;
        std::uint32_t frames;
    } const cases[] = {
        {"checkbox_image", 14, 28, rgb, 2}, // off above, on below
        {"dropdown_button_image", 8, 5, rgba, 1},     {"browser_folder_image", 20, 20, rgba, 1},
        {"browser_pack_image", 20, 20, rgba, 1},      {"browser_virtual_image", 20, 20, rgba, 1},
        {"multiwindow_button_image", 5, 10, rgba, 1},
    };
    std::set<std::uint8_t const*> distinct;
    for (auto const& c : cases) {
        image_stream const image = styles.get_theme_image(c.key);
        png_header const header = read_png_header(image);
        EXPECT_EQ(header.width, c.width) << c.key;
        EXPECT_EQ(header.height, c.height) << c.key;
        EXPECT_EQ(header.colour_type, c.colour_type) << c.key;
        EXPECT_EQ(image.frames, c.frames) << c.key;
        EXPECT_EQ(image.scale, 1.0f) << c.key;
        distinct.insert(image.data);
    }
    EXPECT_EQ(distinct.size(), std::size(cases)) << "six different pictures";
}

TEST_F(DefaultTheme, ThreeFolderKeysShareOneImage) {
    image_stream const pack = styles.get_theme_image("browser_pack_image");
    for (char const* key : {"browser_stared_image", "browser_alien_image"}) {
        image_stream const same = styles.get_theme_image(key);
        EXPECT_EQ(same.data, pack.data) << key;
        EXPECT_EQ(same.size, pack.size) << key;
        EXPECT_EQ(same.frames, 1u) << key;
    }
}

TEST_F(DefaultTheme, EmptyImageKeysExistWithoutData) {
    for (char const* key : {"button_back_image", "editparam_icon_image"}) {
        ASSERT_EQ(theme::default_map.at(key).data.size(), sizeof(image_stream)) << key;
        image_stream const image = styles.get_theme_image(key);
        EXPECT_EQ(image.data, nullptr) << key;
        EXPECT_EQ(image.size, 0u) << key;
        EXPECT_EQ(image.frames, 1u) << key;
        EXPECT_EQ(image.scale, 1.0f) << key;
    }
}

} // namespace
