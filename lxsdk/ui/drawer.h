#pragma once

#include <memory>
#include <vector>

#include "lxsdk/base/non_copyable.h"
#include "lxsdk/base/string_view.h"
#include "lxsdk/math/ivec4.h"
#include "lxsdk/math/vec2.h"
#include "lxsdk/math/vec4.h"

namespace lxsdk::ui {

// The values are part of the interface: themes store them as 32-bit ints, and a value
// outside the list is passed on as it is (the drawer then falls back to its default).
enum class font_weight : int { normal = 0, light = 1, bold = 2 };
enum class font_style : int { normal = 0, italic = 1 };
enum class text_align : int { left = 0, center = 1, right = 2 };
enum class text_valign : int { center = 0, top = 1, bottom = 2 };
enum class pen_style : int { solid = 0, dotted = 1 };

class bitmap;
class native_drawer;
class native_window;
class widget;

// What every widget draws with: one per window, made by window::create. Coordinates are
// 96-dpi units relative to the widget whose drawing is open (start_draw); rectangles are
// {x, y, width, height}, colours {r, g, b, a} from 0 to 1, text UTF-8.
class drawer : public non_copyable_non_moveable {
public:
    // Draws into the window's client area.
    explicit drawer(native_window& window);
    // Draws through a platform drawer made elsewhere (an offscreen target for tests and
    // for rendering a widget tree into a picture).
    explicit drawer(std::unique_ptr<native_drawer> native);
    ~drawer();

    void set_brush_color(math::vec4 const& color);
    void set_pen_color(math::vec4 const& color, float width);
    void set_pen_style(pen_style style);
    void set_text_color(math::vec4 const& color);
    // Every text operation applies the family as stored, so set a font before the first.
    void set_text_font(utils::string_view family, float size, font_weight weight, font_style style);
    void set_text_format(text_align align, text_valign valign);

    void draw_rect(math::ivec4 const& rect);
    void draw_rect_border(math::ivec4 const& rect);
    void draw_line(math::_vec2<int> const& from, math::_vec2<int> const& to);
    // A disc in the brush colour, anti-aliased; the centre may fall between whole units.
    void fill_circle(math::_vec2<float> const& centre, float radius);
    void draw_gradient_rect(math::ivec4 const& rect, math::vec4 const& top,
                            math::vec4 const& bottom);
    // A black drop shadow of `rect` moved by `offset`, fading out over `size` units.
    void draw_shadow(math::ivec4 const& rect, math::_vec2<int> const& offset, unsigned size);

    // The images draw nothing while the bitmap is not loaded, or when their scaled size
    // comes out empty.
    // Stretched to `rect`, or fitted into it keeping the aspect ratio and centred.
    void draw_image(math::ivec4 const& rect, bitmap const& image, bool stretch);
    // The part `source` (96-dpi units of the image) at `position`, unscaled.
    void draw_image(math::_vec2<int> const& position, bitmap const& image,
                    math::ivec4 const& source);
    // The whole image at `position`, unscaled.
    void draw_image(math::_vec2<int> const& position, bitmap const& image);

    // Empty text draws nothing and measures {0, 0} and no positions.
    void draw_text(math::ivec4 const& rect, utils::string_view text);
    void draw_text_clipped(math::ivec4 const& layout, math::ivec4 const& clip,
                           utils::string_view text);
    // The extent plus one unit each way, truncated; a 0 in `max` means unbounded.
    math::_vec2<int> calc_text_size(utils::string_view text, math::_vec2<int> const& max);
    // 0 followed by one advance per UTF-16 unit of the text: a cluster's advance sits on its
    // first unit and its further units (the second half of a surrogate pair, combining
    // marks) get 0, so the list can be indexed by caret position.
    std::vector<float> calc_char_positions(utils::string_view text);

    // Opens the widget's drawing: its origin becomes (0, 0) and everything is clipped to
    // it and to `clip` ({left, top, right, bottom} in window units). Nests for children;
    // every start_draw is matched by an end_draw.
    void start_draw(widget const& target, math::ivec4 const& clip);
    void end_draw();

    native_drawer& get_native() { return *native; }

private:
    std::unique_ptr<native_drawer> native;
};

} // namespace lxsdk::ui
