#include "lxsdk/ui/win/native_drawer.h"

#include <d2d1helper.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "lxsdk/base/text.h"
#include "lxsdk/ui/drawer_geometry.h"
#include "lxsdk/ui/native_window.h"
#include "lxsdk/ui/win/native_bitmap.h"

namespace lxsdk::ui {

using Microsoft::WRL::ComPtr;
namespace geometry = drawer_geometry;

namespace {

D2D1_COLOR_F to_color(math::vec4 const& c) {
    return {c.r, c.g, c.b, c.a};
}

D2D1_RECT_F to_rect(geometry::edges const& e) {
    return {e.left, e.top, e.right, e.bottom};
}

D2D1_RECT_F to_rect(math::ivec4 const& r) {
    return to_rect(geometry::to_edges(r));
}

float to_float(int v) {
    return static_cast<float>(v);
}

// Direct2D and DirectWrite are not among the libraries Windows always takes from System32: a
// program that imported them would load any file of that name lying in its own folder, before
// its first line runs (an installer started from a download folder, for one). They are loaded
// from System32 alone when the first drawer needs them, and stay loaded for the life of the
// process as imported libraries do.
template <class Function>
Function system_function(wchar_t const* library, char const* name) {
    HMODULE const module = LoadLibraryExW(library, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    FARPROC const address = module ? GetProcAddress(module, name) : nullptr;
    if (!address)
        throw std::runtime_error(std::string("unable to load ") + name);
    return reinterpret_cast<Function>(reinterpret_cast<void*>(address));
}

HRESULT create_d2d_factory(ID2D1Factory** factory) {
    using create = HRESULT(WINAPI*)(D2D1_FACTORY_TYPE, REFIID, D2D1_FACTORY_OPTIONS const*, void**);
    static create const function = system_function<create>(L"d2d1.dll", "D2D1CreateFactory");
    return function(D2D1_FACTORY_TYPE_SINGLE_THREADED, __uuidof(ID2D1Factory), nullptr,
                    reinterpret_cast<void**>(factory));
}

HRESULT create_write_factory(IDWriteFactory** factory) {
    using create = HRESULT(WINAPI*)(DWRITE_FACTORY_TYPE, REFIID, IUnknown**);
    static create const function = system_function<create>(L"dwrite.dll", "DWriteCreateFactory");
    return function(DWRITE_FACTORY_TYPE_SHARED, __uuidof(IDWriteFactory),
                    reinterpret_cast<IUnknown**>(factory));
}

void check(HRESULT result, char const* message) {
    if (FAILED(result))
        throw std::runtime_error(message);
}

// Clips are pushed in the target's own space, which means the same on every implementation:
// at resolutions other than 96 dpi, Wine's Direct2D scales a clip pushed under a translation
// but not the translation, and cuts nested widgets at the wrong place. The drawer only ever
// translates, so moving the rectangle by the translation gives the clip that was meant.
void push_clip(ID2D1RenderTarget& target, D2D1_RECT_F const& area) {
    D2D1_MATRIX_3X2_F translation{};
    target.GetTransform(&translation);
    target.SetTransform(D2D1::Matrix3x2F::Identity());
    target.PushAxisAlignedClip(D2D1::RectF(area.left + translation.dx, area.top + translation.dy,
                                           area.right + translation.dx,
                                           area.bottom + translation.dy),
                               D2D1_ANTIALIAS_MODE_ALIASED);
    target.SetTransform(translation);
}

} // namespace

native_drawer::native_drawer(HWND window) : hwnd(window) {
    check(create_d2d_factory(d2d_factory.GetAddressOf()),
          "unable to create a d2d resource factory");
    create_target();
    create_resources();
}

native_drawer::native_drawer(native_window& window)
    : native_drawer(static_cast<HWND>(window.hwnd)) {}

native_drawer::native_drawer(ComPtr<ID2D1RenderTarget> target) : render_target(std::move(target)) {
    if (!render_target)
        throw std::runtime_error("unable to create a d2d render target");
    render_target->GetFactory(d2d_factory.GetAddressOf());
    create_resources();
}

native_drawer::~native_drawer() {
    release_bitmaps();
}

void native_drawer::create_target() {
    RECT client{};
    GetClientRect(hwnd, &client);
    D2D1_SIZE_U const size = D2D1::SizeU(static_cast<UINT32>(client.right - client.left),
                                         static_cast<UINT32>(client.bottom - client.top));
    ComPtr<ID2D1HwndRenderTarget> target;
    check(d2d_factory->CreateHwndRenderTarget(D2D1::RenderTargetProperties(),
                                              D2D1::HwndRenderTargetProperties(hwnd, size),
                                              target.GetAddressOf()),
          "unable to create a d2d render target");
    hwnd_target = target;
    render_target = target;
}

void native_drawer::create_resources() {
    render_target->SetAntialiasMode(D2D1_ANTIALIAS_MODE_PER_PRIMITIVE);
    // The colours are the current ones, so a replaced target keeps what was set.
    auto brush = [this](math::vec4 const& color, ComPtr<ID2D1SolidColorBrush>& out) {
        D2D1_COLOR_F const c = to_color(color);
        return render_target->CreateSolidColorBrush(&c, nullptr, out.ReleaseAndGetAddressOf());
    };
    if (FAILED(brush(fill_color, fill_brush)) || FAILED(brush(pen_color, pen_brush)) ||
        FAILED(brush(text_color, text_brush)) || FAILED(brush({0, 0, 0, 1}, shadow_brush)))
        throw std::runtime_error("unable to create one or more solid brushes");

    // The write factory, the text format and the stroke belong to the factories, not to the
    // target, and outlive a replaced target.
    if (!write_factory)
        check(create_write_factory(write_factory.GetAddressOf()),
              "unable to create the write factory");
    if (!text_format) {
        check(write_factory->CreateTextFormat(L"Verdana", nullptr, DWRITE_FONT_WEIGHT_NORMAL,
                                              DWRITE_FONT_STYLE_NORMAL, DWRITE_FONT_STRETCH_NORMAL,
                                              12.0f, L"en-us", text_format.GetAddressOf()),
              "unable to initialize the d2d write factory");
        text_format->SetTextAlignment(text_alignment);
        text_format->SetParagraphAlignment(paragraph_alignment);
    }

    D2D1_GRADIENT_STOP stops[geometry::shadow_stop_count];
    auto const fall_off = geometry::shadow_stops();
    for (std::size_t i = 0; i < fall_off.size(); ++i)
        stops[i] = {fall_off[i].position, {0, 0, 0, fall_off[i].alpha}};
    check(render_target->CreateGradientStopCollection(stops, geometry::shadow_stop_count,
                                                      D2D1_GAMMA_2_2, D2D1_EXTEND_MODE_CLAMP,
                                                      shadow_stops.ReleaseAndGetAddressOf()),
          "unable to initialize the shadow gradients");

    if (!dotted_stroke) {
        float const dashes[] = {1.0f, 1.0f};
        check(d2d_factory->CreateStrokeStyle(
                  D2D1::StrokeStyleProperties(D2D1_CAP_STYLE_FLAT, D2D1_CAP_STYLE_FLAT,
                                              D2D1_CAP_STYLE_FLAT, D2D1_LINE_JOIN_MITER, 10.0f,
                                              D2D1_DASH_STYLE_CUSTOM, 0.0f),
                  dashes, 2, dotted_stroke.GetAddressOf()),
              "unable to initialize the dotted stroke");
    }
}

void native_drawer::release_bitmaps() {
    // Each release takes the bitmap off our list, so walk a copy.
    std::vector<native_bitmap*> const holders = bitmaps;
    for (native_bitmap* image : holders)
        image->release_d2d_bitmap(*this);
    bitmaps.clear();
}

void native_drawer::release_target() {
    fill_brush.Reset();
    text_brush.Reset();
    pen_brush.Reset();
    shadow_brush.Reset();
    shadow_stops.Reset();
    hwnd_target.Reset();
    render_target.Reset();
}

bool native_drawer::rebuild_target() {
    try {
        create_target();
        create_resources();
        return true;
    } catch (std::exception const&) {
        // Half a target is no target: without one the drawer draws nothing until a later
        // paint succeeds in making it.
        release_target();
        return false;
    }
}

void native_drawer::recreate_target() {
    release_bitmaps();
    if (!hwnd)
        return; // a target made elsewhere cannot be replaced from here
    release_target();
    rebuild_target();
    InvalidateRect(hwnd, nullptr, FALSE);
}

void native_drawer::resize(math::_vec2<int> const& pixel_size) {
    // Without a target the next one is made at the client size of its time.
    if (hwnd_target)
        hwnd_target->Resize(D2D1::SizeU(static_cast<UINT32>(std::max(pixel_size.x, 0)),
                                        static_cast<UINT32>(std::max(pixel_size.y, 0))));
}

void native_drawer::add_bitmap(native_bitmap* image) {
    if (std::find(bitmaps.begin(), bitmaps.end(), image) == bitmaps.end())
        bitmaps.push_back(image);
}

void native_drawer::remove_bitmap(native_bitmap* image) {
    bitmaps.erase(std::remove(bitmaps.begin(), bitmaps.end(), image), bitmaps.end());
}

void native_drawer::start_draw(math::ivec4 const& r, math::ivec4 const& clip) {
    if (draw_stack.empty()) {
        offset = {0, 0};
        if (hwnd)
            paint.emplace(hwnd);
        // A target lost earlier is made again only here, so one paint never mixes two.
        if (!render_target && hwnd)
            rebuild_target();
        if (render_target)
            render_target->BeginDraw();
    }
    // Kept without a target too, so that the nesting stays balanced.
    draw_stack.push_back(r);
    offset.x += r.x;
    offset.y += r.y;
    if (render_target) {
        // Both clips untranslated, for the reason given at push_clip: the widget's own is the
        // rectangle that {0, 0, w, h} stands for once the translation is set.
        render_target->SetTransform(D2D1::Matrix3x2F::Identity());
        render_target->PushAxisAlignedClip(to_rect(geometry::clip_edges(clip)),
                                           D2D1_ANTIALIAS_MODE_ALIASED);
        render_target->PushAxisAlignedClip(to_rect(math::ivec4(offset.x, offset.y, r.w, r.h)),
                                           D2D1_ANTIALIAS_MODE_ALIASED);
        render_target->SetTransform(
            D2D1::Matrix3x2F::Translation(to_float(offset.x), to_float(offset.y)));
    }
}

void native_drawer::end_draw() {
    if (draw_stack.empty())
        return;
    math::ivec4 const r = draw_stack.back();
    offset.x -= r.x;
    offset.y -= r.y;
    draw_stack.pop_back();
    if (!render_target) {
        if (draw_stack.empty())
            paint.reset();
        return;
    }
    render_target->PopAxisAlignedClip();
    render_target->PopAxisAlignedClip();
    if (!draw_stack.empty()) {
        // The parent may draw on after a child (shadows of later children), in its own space.
        render_target->SetTransform(
            D2D1::Matrix3x2F::Translation(to_float(offset.x), to_float(offset.y)));
        return;
    }
    HRESULT const result = render_target->EndDraw();
    paint.reset();
    // The device went away (a driver update, a remote session): everything made on the old
    // target is useless, and what was just drawn never reached the screen.
    if (result == static_cast<HRESULT>(D2DERR_RECREATE_TARGET))
        recreate_target();
}

void native_drawer::set_brush_color(math::vec4 const& color) {
    fill_color = color;
    if (fill_brush)
        fill_brush->SetColor(to_color(color));
}

void native_drawer::set_pen_color(math::vec4 const& color, float width) {
    pen_color = color;
    if (pen_brush)
        pen_brush->SetColor(to_color(color));
    pen_width = width;
}

void native_drawer::set_pen_style(ui::pen_style style) {
    pen_style = style;
}

void native_drawer::set_text_color(math::vec4 const& color) {
    text_color = color;
    if (text_brush)
        text_brush->SetColor(to_color(color));
}

void native_drawer::set_text_font(utils::string_view family, float size, ui::font_weight weight,
                                  ui::font_style style) {
    font_family = utils::to_wstring(family);
    font_size = size;
    switch (weight) {
    case ui::font_weight::light:
        font_weight = DWRITE_FONT_WEIGHT_LIGHT;
        break;
    case ui::font_weight::bold:
        font_weight = DWRITE_FONT_WEIGHT_BOLD;
        break;
    default:
        font_weight = DWRITE_FONT_WEIGHT_NORMAL;
    }
    font_style =
        style == ui::font_style::italic ? DWRITE_FONT_STYLE_ITALIC : DWRITE_FONT_STYLE_NORMAL;
}

void native_drawer::set_text_format(text_align align, text_valign valign) {
    switch (align) {
    case text_align::left:
        text_alignment = DWRITE_TEXT_ALIGNMENT_LEADING;
        break;
    case text_align::right:
        text_alignment = DWRITE_TEXT_ALIGNMENT_TRAILING;
        break;
    default:
        text_alignment = DWRITE_TEXT_ALIGNMENT_CENTER;
    }
    switch (valign) {
    case text_valign::top:
        paragraph_alignment = DWRITE_PARAGRAPH_ALIGNMENT_NEAR;
        break;
    case text_valign::bottom:
        paragraph_alignment = DWRITE_PARAGRAPH_ALIGNMENT_FAR;
        break;
    default:
        paragraph_alignment = DWRITE_PARAGRAPH_ALIGNMENT_CENTER;
    }
    text_format->SetTextAlignment(text_alignment);
    text_format->SetParagraphAlignment(paragraph_alignment);
}

void native_drawer::draw_rect(math::ivec4 const& rect) {
    if (!render_target)
        return;
    render_target->FillRectangle(to_rect(rect), fill_brush.Get());
}

void native_drawer::fill_circle(math::_vec2<float> const& centre, float radius) {
    if (!render_target)
        return;
    render_target->FillEllipse(D2D1::Ellipse(D2D1::Point2F(centre.x, centre.y), radius, radius),
                               fill_brush.Get());
}

void native_drawer::draw_rect_border(math::ivec4 const& rect) {
    if (!render_target)
        return;
    ID2D1StrokeStyle* const stroke =
        pen_style == ui::pen_style::dotted ? dotted_stroke.Get() : nullptr;
    render_target->SetAntialiasMode(D2D1_ANTIALIAS_MODE_ALIASED);
    render_target->DrawRectangle(to_rect(geometry::border_edges(rect, pen_width)), pen_brush.Get(),
                                 pen_width, stroke);
    render_target->SetAntialiasMode(D2D1_ANTIALIAS_MODE_PER_PRIMITIVE);
}

void native_drawer::draw_line(math::_vec2<int> const& from, math::_vec2<int> const& to) {
    if (!render_target)
        return;
    float const c = geometry::line_shift(pen_width);
    ID2D1StrokeStyle* const stroke =
        pen_style == ui::pen_style::dotted ? dotted_stroke.Get() : nullptr;
    render_target->SetAntialiasMode(D2D1_ANTIALIAS_MODE_ALIASED);
    render_target->DrawLine(D2D1::Point2F(to_float(from.x) + c, to_float(from.y) + c),
                            D2D1::Point2F(to_float(to.x) + c, to_float(to.y) + c), pen_brush.Get(),
                            pen_width, stroke);
    render_target->SetAntialiasMode(D2D1_ANTIALIAS_MODE_PER_PRIMITIVE);
}

void native_drawer::draw_gradient_rect(math::ivec4 const& rect, math::vec4 const& top,
                                       math::vec4 const& bottom) {
    if (!render_target)
        return;
    D2D1_GRADIENT_STOP const stops[] = {{0.0f, to_color(top)}, {1.0f, to_color(bottom)}};
    ComPtr<ID2D1GradientStopCollection> collection;
    if (FAILED(render_target->CreateGradientStopCollection(
            stops, 2, D2D1_GAMMA_2_2, D2D1_EXTEND_MODE_CLAMP, collection.GetAddressOf())))
        return;
    ComPtr<ID2D1LinearGradientBrush> brush;
    D2D1_LINEAR_GRADIENT_BRUSH_PROPERTIES const line{D2D1::Point2F(0, to_float(rect.y)),
                                                     D2D1::Point2F(0, to_float(rect.y + rect.h))};
    if (FAILED(render_target->CreateLinearGradientBrush(&line, nullptr, collection.Get(),
                                                        brush.GetAddressOf())))
        return;
    render_target->FillRectangle(to_rect(rect), brush.Get());
}

void native_drawer::draw_shadow(math::ivec4 const& rect, math::_vec2<int> const& shift,
                                unsigned size) {
    if (!render_target)
        return;
    for (geometry::shadow_piece const& piece : geometry::shadow_layout(rect, shift, size)) {
        D2D1_RECT_F const area = to_rect(piece.area);
        switch (piece.kind) {
        case geometry::shadow_piece::corner: {
            D2D1_RADIAL_GRADIENT_BRUSH_PROPERTIES const round{
                D2D1::Point2F(piece.from_x, piece.from_y), D2D1::Point2F(0, 0), piece.radius,
                piece.radius};
            ComPtr<ID2D1RadialGradientBrush> brush;
            if (SUCCEEDED(render_target->CreateRadialGradientBrush(
                    &round, nullptr, shadow_stops.Get(), brush.GetAddressOf())))
                render_target->FillRectangle(area, brush.Get());
            break;
        }
        case geometry::shadow_piece::strip: {
            D2D1_LINEAR_GRADIENT_BRUSH_PROPERTIES const line{
                D2D1::Point2F(piece.from_x, piece.from_y), D2D1::Point2F(piece.to_x, piece.to_y)};
            ComPtr<ID2D1LinearGradientBrush> brush;
            if (SUCCEEDED(render_target->CreateLinearGradientBrush(
                    &line, nullptr, shadow_stops.Get(), brush.GetAddressOf())))
                render_target->FillRectangle(area, brush.Get());
            break;
        }
        case geometry::shadow_piece::inner:
            render_target->FillRectangle(area, shadow_brush.Get());
            break;
        }
    }
}

void native_drawer::draw_bitmap(native_bitmap& image, D2D1_RECT_F const& destination,
                                D2D1_RECT_F const* source) {
    if (!render_target)
        return;
    ID2D1Bitmap* const copy = image.get_d2d_bitmap(*this);
    render_target->DrawBitmap(copy, &destination, 1.0f, D2D1_BITMAP_INTERPOLATION_MODE_LINEAR,
                              source);
}

void native_drawer::draw_image(math::_vec2<int> const& position, native_bitmap& image) {
    math::_vec2<int> const units = geometry::image_units(image.get_pixel_size(), image.get_scale());
    if (units.x <= 0 || units.y <= 0)
        return;
    draw_bitmap(image, to_rect(math::ivec4(position.x, position.y, units.x, units.y)), nullptr);
}

void native_drawer::draw_image(math::_vec2<int> const& position, native_bitmap& image,
                               math::ivec4 const& source) {
    if (source.w <= 0 || source.h <= 0)
        return;
    D2D1_RECT_F const from = to_rect(geometry::source_pixels(source, image.get_scale()));
    draw_bitmap(image, to_rect(math::ivec4(position.x, position.y, source.w, source.h)), &from);
}

void native_drawer::draw_image(math::ivec4 const& rect, native_bitmap& image, bool stretch) {
    math::ivec4 const to = geometry::image_destination(
        rect, geometry::image_units(image.get_pixel_size(), image.get_scale()), stretch);
    if (to.w <= 0 || to.h <= 0)
        return;
    draw_bitmap(image, to_rect(to), nullptr);
}

ComPtr<IDWriteTextLayout> native_drawer::make_layout(utils::string_view text, float max_width,
                                                     float max_height) {
    std::wstring const wide = utils::to_wstring(text);
    ComPtr<IDWriteTextLayout> layout;
    if (FAILED(write_factory->CreateTextLayout(
            wide.c_str(), static_cast<UINT32>(wide.size()), text_format.Get(),
            std::max(max_width, 0.0f), std::max(max_height, 0.0f), layout.GetAddressOf())) ||
        !layout)
        return nullptr;
    DWRITE_TEXT_RANGE const all{0, static_cast<UINT32>(wide.size())};
    layout->SetFontWeight(static_cast<DWRITE_FONT_WEIGHT>(font_weight), all);
    layout->SetFontStyle(static_cast<DWRITE_FONT_STYLE>(font_style), all);
    layout->SetFontFamilyName(font_family.c_str(), all);
    layout->SetFontSize(font_size, all);
    return layout;
}

void native_drawer::draw_layout(math::ivec4 const& rect, utils::string_view text) {
    if (!render_target)
        return;
    ComPtr<IDWriteTextLayout> const layout = make_layout(text, to_float(rect.w), to_float(rect.h));
    if (layout)
        render_target->DrawTextLayout(D2D1::Point2F(to_float(rect.x), to_float(rect.y)),
                                      layout.Get(), text_brush.Get(), D2D1_DRAW_TEXT_OPTIONS_NONE);
}

void native_drawer::draw_text(math::ivec4 const& rect, utils::string_view text) {
    draw_layout(rect, text);
}

void native_drawer::draw_text_clipped(math::ivec4 const& layout, math::ivec4 const& clip,
                                      utils::string_view text) {
    if (!render_target)
        return;
    push_clip(*render_target.Get(), to_rect(clip));
    draw_layout(layout, text);
    render_target->PopAxisAlignedClip();
}

math::_vec2<int> native_drawer::calc_text_size(utils::string_view text,
                                               math::_vec2<int> const& max) {
    ComPtr<IDWriteTextLayout> const layout =
        make_layout(text, geometry::layout_bound(max.x), geometry::layout_bound(max.y));
    DWRITE_TEXT_METRICS metrics{};
    if (!layout || FAILED(layout->GetMetrics(&metrics)))
        return {};
    return geometry::text_extent(metrics.widthIncludingTrailingWhitespace, metrics.height);
}

std::vector<float> native_drawer::calc_char_positions(utils::string_view text) {
    std::wstring const units = utils::to_wstring(text);
    ComPtr<IDWriteTextLayout> const layout = make_layout(text, 0.0f, 0.0f);
    if (!layout || units.empty())
        return {};
    // A cluster covers at least one unit, so there are never more clusters than units.
    std::vector<DWRITE_CLUSTER_METRICS> metrics(units.size());
    UINT32 count = 0;
    if (FAILED(
            layout->GetClusterMetrics(metrics.data(), static_cast<UINT32>(metrics.size()), &count)))
        return {};
    std::vector<geometry::cluster> clusters;
    clusters.reserve(count);
    for (UINT32 i = 0; i < count && i < metrics.size(); ++i)
        clusters.push_back({metrics[i].length, metrics[i].width});
    return geometry::char_positions(clusters, units.size());
}

} // namespace lxsdk::ui
