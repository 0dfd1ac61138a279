#pragma once

#include <string>
#include <vector>

#include "lxsdk/base/string_view.h"
#include "lxsdk/math/ivec4.h"
#include "lxsdk/math/vec2.h"
#include "lxsdk/math/vec4.h"
#include "lxsdk/ui/drawer.h"

namespace lxsdk::ui {

class native_bitmap;
class native_window;

// One call that reached the drawer, with the state it was made in.
struct drawn_operation {
    enum class kind {
        start_draw,
        end_draw,
        rect,
        rect_border,
        circle,
        line,
        gradient_rect,
        shadow,
        image,
        text
    };

    kind what = kind::rect;
    // The rectangle or text layout in the open widget's units; a line is {from, to}; the
    // widget's rectangle within its parent for start_draw.
    math::ivec4 rect;
    // The colour it draws with: the brush for fills, the pen for borders and lines, the
    // text colour for text, the top colour of a gradient.
    math::vec4 color;
    std::string text;
    // The open widget's origin in window units.
    math::_vec2<int> offset;
    // Where drawing can land, {left, top, right, bottom} in window units: every open
    // widget and clip rectangle intersected (right < left or bottom < top where nothing
    // remains).
    math::ivec4 clip;
    // A circle's centre and radius in the open widget's units.
    math::_vec2<float> centre;
    float radius = 0;
    // The font and format a text was drawn with.
    std::string font_family;
    float font_size = 0;
    font_weight weight = font_weight::normal;
    font_style style = font_style::normal;
    text_align align = text_align::left;
    text_valign valign = text_valign::center;
};

// Builds without a window system have no surface to draw on: this drawer records every
// drawing call instead, so that tests can read the paint order, the offsets and the
// clipping of a widget tree. Text is measured by a fixed rule so that layout depending on
// text widths can be tested without fonts: every code point advances half the font size, a
// line is 1.25 font sizes high, a line feed starts a new line and a width bound breaks a
// line after as many code points as fit (at least one).
class native_drawer {
public:
    native_drawer() = default;
    explicit native_drawer(native_window&) {}

    void start_draw(math::ivec4 const& rect, math::ivec4 const& clip);
    void end_draw();

    void set_brush_color(math::vec4 const& color) { brush = color; }
    void set_pen_color(math::vec4 const& color, float) { pen = color; }
    void set_pen_style(pen_style) {}
    void set_text_color(math::vec4 const& color) { text_color = color; }
    void set_text_font(utils::string_view family, float size, font_weight weight,
                       font_style style) {
        font = {family.to_string(), size, weight, style};
    }
    void set_text_format(text_align horizontal, text_valign vertical) {
        align = horizontal;
        valign = vertical;
    }

    void draw_rect(math::ivec4 const& rect);
    void fill_circle(math::_vec2<float> const& centre, float radius);
    void draw_rect_border(math::ivec4 const& rect);
    void draw_line(math::_vec2<int> const& from, math::_vec2<int> const& to);
    void draw_gradient_rect(math::ivec4 const& rect, math::vec4 const& top, math::vec4 const&);
    void draw_shadow(math::ivec4 const& rect, math::_vec2<int> const& offset, unsigned size);
    void draw_image(math::_vec2<int> const& position, native_bitmap& image);
    void draw_image(math::_vec2<int> const& position, native_bitmap& image,
                    math::ivec4 const& source);
    void draw_image(math::ivec4 const& rect, native_bitmap& image, bool stretch);
    void draw_text(math::ivec4 const& rect, utils::string_view text);
    void draw_text_clipped(math::ivec4 const& layout, math::ivec4 const& clip,
                           utils::string_view text);
    math::_vec2<int> calc_text_size(utils::string_view text, math::_vec2<int> const& max);
    std::vector<float> calc_char_positions(utils::string_view text);

    // Everything drawn since the drawer was made or the list was last cleared.
    std::vector<drawn_operation> operations;

private:
    struct open_drawing {
        math::ivec4 rect;
        math::ivec4 clip;
    };

    void record(drawn_operation::kind what, math::ivec4 const& rect, math::vec4 const& color,
                std::string text = {});
    void record_text(math::ivec4 const& rect, utils::string_view text);
    math::_vec2<int> get_offset() const;
    math::ivec4 get_clip() const;

    std::vector<open_drawing> open;
    math::vec4 brush{0, 0, 0, 1};
    math::vec4 pen{1, 1, 1, 1};
    math::vec4 text_color{1, 1, 1, 1};
    struct text_font {
        std::string family;
        float size = 12.0f;
        font_weight weight = font_weight::normal;
        font_style style = font_style::normal;
    } font;
    text_align align = text_align::left;
    text_valign valign = text_valign::center;
};

} // namespace lxsdk::ui
