#include "lxsdk/ui/drawer.h"

#include "lxsdk/ui/bitmap.h"
#include "lxsdk/ui/native_window.h"
#include "lxsdk/ui/widget.h"

// The native class comes from the backend folder this build selected (lxsdk/ui/win,
// lxsdk/ui/headless): the build puts that folder on the include path of the neutral sources.
#include "native_bitmap.h"
#include "native_drawer.h"

namespace lxsdk::ui {

drawer::drawer(native_window& window) : native(std::make_unique<native_drawer>(window)) {}

drawer::drawer(std::unique_ptr<native_drawer> platform) : native(std::move(platform)) {}

drawer::~drawer() = default;

void drawer::set_brush_color(math::vec4 const& color) {
    native->set_brush_color(color);
}

void drawer::set_pen_color(math::vec4 const& color, float width) {
    native->set_pen_color(color, width);
}

void drawer::set_pen_style(pen_style style) {
    native->set_pen_style(style);
}

void drawer::set_text_color(math::vec4 const& color) {
    native->set_text_color(color);
}

void drawer::set_text_font(utils::string_view family, float size, font_weight weight,
                           font_style style) {
    native->set_text_font(family, size, weight, style);
}

void drawer::set_text_format(text_align align, text_valign valign) {
    native->set_text_format(align, valign);
}

void drawer::fill_circle(math::_vec2<float> const& centre, float radius) {
    native->fill_circle(centre, radius);
}

void drawer::draw_rect(math::ivec4 const& rect) {
    native->draw_rect(rect);
}

void drawer::draw_rect_border(math::ivec4 const& rect) {
    native->draw_rect_border(rect);
}

void drawer::draw_line(math::_vec2<int> const& from, math::_vec2<int> const& to) {
    native->draw_line(from, to);
}

void drawer::draw_gradient_rect(math::ivec4 const& rect, math::vec4 const& top,
                                math::vec4 const& bottom) {
    native->draw_gradient_rect(rect, top, bottom);
}

void drawer::draw_shadow(math::ivec4 const& rect, math::_vec2<int> const& offset, unsigned size) {
    native->draw_shadow(rect, offset, size);
}

void drawer::draw_image(math::ivec4 const& rect, bitmap const& image, bool stretch) {
    if (image.is_loaded())
        native->draw_image(rect, image.get_native(), stretch);
}

void drawer::draw_image(math::_vec2<int> const& position, bitmap const& image,
                        math::ivec4 const& source) {
    if (image.is_loaded())
        native->draw_image(position, image.get_native(), source);
}

void drawer::draw_image(math::_vec2<int> const& position, bitmap const& image) {
    if (image.is_loaded())
        native->draw_image(position, image.get_native());
}

void drawer::draw_text(math::ivec4 const& rect, utils::string_view text) {
    if (!text.empty())
        native->draw_text(rect, text);
}

void drawer::draw_text_clipped(math::ivec4 const& layout, math::ivec4 const& clip,
                               utils::string_view text) {
    if (!text.empty())
        native->draw_text_clipped(layout, clip, text);
}

math::_vec2<int> drawer::calc_text_size(utils::string_view text, math::_vec2<int> const& max) {
    if (text.empty())
        return {};
    return native->calc_text_size(text, max);
}

std::vector<float> drawer::calc_char_positions(utils::string_view text) {
    if (text.empty())
        return {};
    return native->calc_char_positions(text);
}

void drawer::start_draw(widget const& target, math::ivec4 const& clip) {
    native->start_draw(target.rect, clip);
}

void drawer::end_draw() {
    native->end_draw();
}

} // namespace lxsdk::ui
