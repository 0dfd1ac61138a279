#include "lxsdk/ui/drawer.h"
#include "lxsdk/ui/native_window.h"

// Builds without a window system (the native test build) have windows that never paint,
// so their drawer has no platform behind it: drawing does nothing and text measures empty.

namespace lxsdk::ui {

class native_drawer {};

drawer::drawer(native_window&) : native(std::make_unique<native_drawer>()) {}

drawer::drawer(std::unique_ptr<native_drawer> platform) : native(std::move(platform)) {}

drawer::~drawer() = default;

void drawer::set_brush_color(math::vec4 const&) {}
void drawer::set_pen_color(math::vec4 const&, float) {}
void drawer::set_pen_style(pen_style) {}
void drawer::set_text_color(math::vec4 const&) {}
void drawer::set_text_font(utils::string_view, float, font_weight, font_style) {}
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
math::_vec2<int> drawer::calc_text_size(utils::string_view, math::_vec2<int> const&) {
    return {};
}
std::vector<float> drawer::calc_char_positions(utils::string_view) {
    return {};
}
void drawer::start_draw(widget const&, math::ivec4 const&) {}
void drawer::end_draw() {}

} // namespace lxsdk::ui
