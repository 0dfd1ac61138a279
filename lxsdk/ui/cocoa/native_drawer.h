#pragma once

#include <vector>

#include "lxsdk/base/non_copyable.h"
#include "lxsdk/base/string_view.h"
#include "lxsdk/math/ivec4.h"
#include "lxsdk/math/vec2.h"
#include "lxsdk/math/vec4.h"
#include "lxsdk/ui/drawer.h"

// Objective-C objects are held by their runtime type here, so that neutral C++ can include
// this header; only the .mm files see AppKit.
struct objc_object;

namespace lxsdk::ui {

class native_bitmap;
class native_window;

// Draws with AppKit into the graphics context current when it is called: the view's
// drawRect: opens one for the window, an image rep's cache for a picture. Colours become
// device-RGB colours when used. Only what the installer's widgets draw exists; the other
// operations are programming errors and throw std::logic_error naming themselves.
class native_drawer : public non_copyable_non_moveable {
public:
    explicit native_drawer(native_window const& window);
    ~native_drawer();

    void start_draw(math::ivec4 const& rect, math::ivec4 const& clip);
    void end_draw();

    void set_brush_color(math::vec4 const& color) { fill_color = color; }
    void set_pen_color(math::vec4 const& color, float width) {
        pen_color = color;
        pen_width = width;
    }
    void set_pen_style(ui::pen_style style) { pen_style = style; }
    void set_text_color(math::vec4 const& color) { text_color = color; }
    // A family the font manager cannot find falls back to the system font of the same size.
    void set_text_font(utils::string_view family, float size, font_weight weight, font_style style);
    void set_text_format(ui::text_align horizontal, ui::text_valign vertical) {
        text_align = horizontal;
        text_valign = vertical;
    }

    void draw_rect(math::ivec4 const& rect);
    // Inside the rectangle, always solid.
    void draw_rect_border(math::ivec4 const& rect);
    // Dashed 1 on, 1 off with the dotted pen.
    void draw_line(math::_vec2<int> const& from, math::_vec2<int> const& to);
    void draw_image(math::_vec2<int> const& position, native_bitmap& image,
                    math::ivec4 const& source);
    void draw_image(math::ivec4 const& rect, native_bitmap& image, bool stretch);
    void draw_text(math::ivec4 const& rect, utils::string_view text);
    // A bound of 0 leaves that direction unbounded.
    math::_vec2<int> calc_text_size(utils::string_view text, math::_vec2<int> const& max);

    // Not drawn on this platform.
    void fill_circle(math::_vec2<float> const& centre, float radius);
    void draw_gradient_rect(math::ivec4 const& rect, math::vec4 const& top,
                            math::vec4 const& bottom);
    void draw_shadow(math::ivec4 const& rect, math::_vec2<int> const& offset, unsigned size);
    void draw_image(math::_vec2<int> const& position, native_bitmap& image);
    void draw_text_clipped(math::ivec4 const& layout, math::ivec4 const& clip,
                           utils::string_view text);
    std::vector<float> calc_char_positions(utils::string_view text);

    // The open widgets, innermost last.
    std::vector<math::ivec4> draw_stack;
    math::vec4 text_color{0, 0, 0, 0};
    objc_object* font = nullptr; // NSFont, retained
    math::vec4 fill_color{0, 0, 0, 0};
    math::vec4 pen_color{0, 0, 0, 0};
    float pen_width = 1;
    ui::text_align text_align = ui::text_align::left;
    ui::text_valign text_valign = ui::text_valign::top;
    ui::pen_style pen_style = ui::pen_style::solid;
};

} // namespace lxsdk::ui
