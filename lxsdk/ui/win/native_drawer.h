#pragma once

#include <windows.h>

#include <d2d1.h>
#include <dwrite.h>
#include <wrl/client.h>

#include <optional>
#include <string>
#include <vector>

#include "lxsdk/base/non_copyable.h"
#include "lxsdk/base/string_view.h"
#include "lxsdk/math/ivec4.h"
#include "lxsdk/math/vec2.h"
#include "lxsdk/math/vec4.h"
#include "lxsdk/ui/drawer.h"
#include "lxsdk/ui/win/paint_session.h"

namespace lxsdk::ui {

class native_bitmap;
class native_window;

// Direct2D and DirectWrite behind the drawer. User-interface thread only (the factory is
// single-threaded).
class native_drawer : public non_copyable_non_moveable {
public:
    // A render target on the client area of `window`, at the system DPI.
    explicit native_drawer(HWND window);
    explicit native_drawer(native_window& window);
    // Draws into a target made elsewhere (a WIC bitmap target): the drawer uses the target's
    // factory, never begins a paint and cannot replace the target when it is lost.
    explicit native_drawer(Microsoft::WRL::ComPtr<ID2D1RenderTarget> target);
    ~native_drawer();

    // Brushes, text format, shadow stops and the dotted stroke for the current target.
    void create_resources();
    // Drops the lost target with everything made on it (the bitmaps' copies included),
    // makes new ones with the current colours and asks the window to paint everything.
    // When that fails the drawer has no target: it draws nothing, and each paint tries again.
    void recreate_target();
    // The window procedure's WM_SIZE: the client size in device pixels.
    void resize(math::_vec2<int> const& pixel_size);

    // `rect` is the widget's rectangle within its parent. The rectangles of the open
    // drawings are kept, not the widgets, so a widget that moves or goes away inside its
    // own draw handler cannot unbalance the offset.
    void start_draw(math::ivec4 const& rect, math::ivec4 const& clip);
    void end_draw();

    void set_brush_color(math::vec4 const& color);
    void set_pen_color(math::vec4 const& color, float width);
    void set_pen_style(ui::pen_style style);
    void set_text_color(math::vec4 const& color);
    void set_text_font(utils::string_view family, float size, ui::font_weight weight,
                       ui::font_style style);
    void set_text_format(text_align align, text_valign valign);

    void draw_rect(math::ivec4 const& rect);
    void fill_circle(math::_vec2<float> const& centre, float radius);
    void draw_rect_border(math::ivec4 const& rect);
    void draw_line(math::_vec2<int> const& from, math::_vec2<int> const& to);
    void draw_gradient_rect(math::ivec4 const& rect, math::vec4 const& top,
                            math::vec4 const& bottom);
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

    // Null while a lost target could not be made again.
    ID2D1RenderTarget* get_render_target() const { return render_target.Get(); }
    IDWriteTextFormat* get_text_format() const { return text_format.Get(); }
    // The open widget's origin in window units.
    math::_vec2<int> get_offset() const { return offset; }

    // Kept in step with native_bitmap::drawers by the bitmap.
    void add_bitmap(native_bitmap* image);
    void remove_bitmap(native_bitmap* image);

private:
    void create_target();
    void release_target();
    // False, with no target left at all, when the target or a resource cannot be made.
    bool rebuild_target();
    void release_bitmaps();
    Microsoft::WRL::ComPtr<IDWriteTextLayout> make_layout(utils::string_view text, float max_width,
                                                          float max_height);
    void draw_layout(math::ivec4 const& rect, utils::string_view text);
    void draw_bitmap(native_bitmap& image, D2D1_RECT_F const& destination,
                     D2D1_RECT_F const* source);

    HWND hwnd = nullptr;
    Microsoft::WRL::ComPtr<ID2D1RenderTarget> render_target;
    Microsoft::WRL::ComPtr<ID2D1HwndRenderTarget> hwnd_target; // render_target when on a window
    Microsoft::WRL::ComPtr<ID2D1Factory> d2d_factory;
    Microsoft::WRL::ComPtr<IDWriteFactory> write_factory;
    Microsoft::WRL::ComPtr<ID2D1SolidColorBrush> fill_brush;
    Microsoft::WRL::ComPtr<ID2D1SolidColorBrush> text_brush;
    Microsoft::WRL::ComPtr<ID2D1SolidColorBrush> pen_brush;
    Microsoft::WRL::ComPtr<ID2D1SolidColorBrush> shadow_brush;
    Microsoft::WRL::ComPtr<ID2D1GradientStopCollection> shadow_stops;
    Microsoft::WRL::ComPtr<ID2D1StrokeStyle> dotted_stroke;
    Microsoft::WRL::ComPtr<IDWriteTextFormat> text_format;
    int font_weight = 400;
    int font_style = 0;
    std::wstring font_family;
    float font_size = 12.0f;
    float pen_width = 1.0f;
    ui::pen_style pen_style = ui::pen_style::solid;
    std::vector<math::ivec4> draw_stack;
    math::_vec2<int> offset;
    std::vector<native_bitmap*> bitmaps;

    // Re-applied after a lost target is replaced.
    math::vec4 fill_color{0, 0, 0, 1};
    math::vec4 text_color{1, 1, 1, 1};
    math::vec4 pen_color{1, 1, 1, 1};
    DWRITE_TEXT_ALIGNMENT text_alignment = DWRITE_TEXT_ALIGNMENT_LEADING;
    DWRITE_PARAGRAPH_ALIGNMENT paragraph_alignment = DWRITE_PARAGRAPH_ALIGNMENT_NEAR;
    // The paint of the outermost open drawing on the window, if any.
    std::optional<paint_session> paint;
};

} // namespace lxsdk::ui
