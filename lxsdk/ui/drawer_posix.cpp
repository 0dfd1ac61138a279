#include "lxsdk/ui/drawer.h"
#include "lxsdk/ui/native_window.h"
#include "lxsdk/utils/text.h"

// Builds without a window system (the native test build) have windows that never paint,
// so their drawer has no platform behind it: drawing does nothing. Text is measured by a
// fixed rule, so that layout which depends on text widths can be tested without fonts:
// every code point advances half the font size, and a line is 1.25 font sizes high.

namespace lxsdk::ui {

class native_drawer {
public:
    float size = 12.0f;
};

namespace {

// The code points of valid UTF-8 text, each with its length in UTF-16 units.
std::vector<int> units_per_code_point(utils::string_view text) {
    utils::wide_string const wide = utils::to_wstring(text);
    std::vector<int> result;
    for (std::size_t i = 0; i < wide.size(); ++i) {
        bool const pair = i + 1 < wide.size() && utils::is_high_surrogate(wide[i]) &&
                          utils::is_low_surrogate(wide[i + 1]);
        result.push_back(pair ? 2 : 1);
        if (pair)
            ++i;
    }
    return result;
}

} // namespace

drawer::drawer(native_window&) : native(std::make_unique<native_drawer>()) {}

drawer::drawer(std::unique_ptr<native_drawer> platform) : native(std::move(platform)) {}

drawer::~drawer() = default;

void drawer::set_brush_color(math::vec4 const&) {}
void drawer::set_pen_color(math::vec4 const&, float) {}
void drawer::set_pen_style(pen_style) {}
void drawer::set_text_color(math::vec4 const&) {}
void drawer::set_text_font(utils::string_view, float size, font_weight, font_style) {
    native->size = size;
}
void drawer::set_text_format(text_align, text_valign) {}
void drawer::draw_rect(math::ivec4 const&) {}
void drawer::draw_rect_border(math::ivec4 const&) {}
void drawer::draw_line(math::_vec2<int> const&, math::_vec2<int> const&) {}
void drawer::draw_gradient_rect(math::ivec4 const&, math::vec4 const&, math::vec4 const&) {}
void drawer::draw_shadow(math::ivec4 const&, math::_vec2<int> const&, unsigned) {}
void drawer::draw_image(math::ivec4 const&, bitmap const&, bool) {}
void drawer::draw_image(math::_vec2<int> const&, bitmap const&, math::ivec4 const&) {}
void drawer::draw_image(math::_vec2<int> const&, bitmap const&) {}
void drawer::draw_text(math::ivec4 const&, utils::string_view) {}
void drawer::draw_text_clipped(math::ivec4 const&, math::ivec4 const&, utils::string_view) {}
math::_vec2<int> drawer::calc_text_size(utils::string_view text, math::_vec2<int> const&) {
    std::size_t const count = units_per_code_point(text).size();
    if (count == 0)
        return {};
    float const advance = native->size / 2;
    return {static_cast<int>(static_cast<float>(count) * advance) + 1,
            static_cast<int>(native->size * 1.25f) + 1};
}
std::vector<float> drawer::calc_char_positions(utils::string_view text) {
    std::vector<int> const units = units_per_code_point(text);
    if (units.empty())
        return {};
    std::vector<float> result{0.0f};
    for (int const n : units) {
        result.push_back(native->size / 2);
        if (n == 2)
            result.push_back(0.0f);
    }
    return result;
}
void drawer::start_draw(widget const&, math::ivec4 const&) {}
void drawer::end_draw() {}

} // namespace lxsdk::ui
