#include "lxsdk/ui/widgets/image_panel.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>

#include "lxsdk/filesystem/file_path.h"
#include "lxsdk/ui/drawer.h"
#include "lxsdk/ui/event_manager.h"
#include "lxsdk/ui/event_value.h"
#include "lxsdk/ui/mouse.h"
#include "lxsdk/ui/window.h"

namespace lxsdk::ui {

namespace {

// 2^24 units: exact in a float, and positions, halves and sums of such lengths stay far
// from int overflow.
constexpr float max_drawn_length = 16777216.0f;

struct axis_place {
    int position;
    int pan;
};

// One axis of the layout: centred when the image fits, otherwise kept from uncovering the
// panel's edges.
axis_place place_axis(int panel, int drawn, int pan) {
    int const centred = (panel - drawn) / 2;
    if (panel >= drawn)
        return {centred, 0};
    int const position = centred + pan;
    if (position > 0)
        return {0, -centred};
    if (position + drawn < panel)
        return {panel - drawn, centred};
    return {position, pan};
}

int offset_after_scaling(int offset, float factor) {
    return offset - static_cast<int>(static_cast<float>(offset) * factor + 0.5f);
}

} // namespace

float image_zoom_limit(math::_vec2<int> image_size) {
    int const longer = std::max(image_size.x, image_size.y);
    if (longer <= 0)
        return std::numeric_limits<float>::max();
    return max_drawn_length / static_cast<float>(longer);
}

image_view fit_image_view(math::_vec2<int> panel_size, math::_vec2<int> image_size, float zoom,
                          math::_vec2<int> pan) {
    // An image without area has no scale that fits it; it is drawn nowhere.
    if (image_size.x <= 0 || image_size.y <= 0)
        return {zoom, pan, {}};
    auto const w = static_cast<float>(image_size.x);
    auto const h = static_cast<float>(image_size.y);
    float const fit =
        std::min(static_cast<float>(panel_size.y) / h, static_cast<float>(panel_size.x) / w);
    image_view view;
    view.zoom = std::min(std::max(fit, zoom), image_zoom_limit(image_size));
    int const dw = static_cast<int>(w * view.zoom + 0.5f);
    int const dh = static_cast<int>(h * view.zoom + 0.5f);
    axis_place const x = place_axis(panel_size.x, dw, pan.x);
    axis_place const y = place_axis(panel_size.y, dh, pan.y);
    view.pan = {x.pan, y.pan};
    view.draw_rect = {x.position, y.position, dw, dh};
    return view;
}

image_zoom_step step_image_zoom(float zoom, float step, bool zoom_in, float limit) {
    float const factor = zoom_in ? step : 1.0f / step;
    float const next = zoom * factor;
    // Held at the limit the image does not grow, so the pan must not move as if it did.
    if (next > limit)
        return {limit, zoom > 0 ? limit / zoom : factor};
    return {next, factor};
}

math::_vec2<int> pan_about_cursor(math::_vec2<int> pan, math::ivec4 const& draw_rect,
                                  math::_vec2<int> cursor, float factor) {
    // Nothing grows, so nothing moves; the rounding below would otherwise still shift
    // offsets left of or above the centre by one unit, since it truncates toward zero.
    if (factor == 1.0f)
        return pan;
    int const dx = cursor.x - draw_rect.w / 2 - draw_rect.x;
    int const dy = cursor.y - draw_rect.h / 2 - draw_rect.y;
    return {pan.x + offset_after_scaling(dx, factor), pan.y + offset_after_scaling(dy, factor)};
}

ImagePanel::ImagePanel() {
    bind_event(this, event_type::draw, &ImagePanel::draw, this);
    bind_event(this, event_type::mouse_wheel, &ImagePanel::mouse_wheel, this);
    bind_event(this, event_type::mouse_down, &ImagePanel::mouse_down, this);
    bind_event(this, event_type::mouse_move, &ImagePanel::mouse_move, this);
    bind_event(this, event_type::mouse_up, &ImagePanel::mouse_up, this);
    bind_event(this, event_type::resize, &ImagePanel::resize, this);
    bind_event(this, event_type::theme_changed, &ImagePanel::theme_changed, this);
    bind_event(this, event_type::capture_lost, &ImagePanel::end_drag, this);
}

ImagePanel::~ImagePanel() {
    // Let go while the panel is still whole: releasing reports the loss back through the
    // window, which must not find a half-destroyed widget holding the capture.
    if (mouse::get_captured_widget() == this)
        mouse::release_widget(*this);
}

void ImagePanel::load_image(filesystem::file_path const& path) {
    image.load_file(path);
    image_size = image.get_size();
    update_layout();
}

void ImagePanel::update_layout() {
    if (!image.is_loaded())
        return;
    image_view const view = fit_image_view({rect.w, rect.h}, image_size, zoom, pan);
    zoom = view.zoom;
    pan = view.pan;
    draw_rect = view.draw_rect;
    update();
}

void ImagePanel::notify_view() {
    float view[4] = {static_cast<float>(pan.x), static_cast<float>(pan.y), zoom, 0.0f};
    event_manager::instance().fire_event(this, event_type::value_changed,
                                         reinterpret_cast<std::uintptr_t>(view));
}

void ImagePanel::draw() {
    ui::drawer* const d = get_drawer();
    if (!d)
        return;
    d->set_brush_color(theme.get_theme_color("default_back_color"));
    d->draw_rect({0, 0, rect.w, rect.h});
    if (image.is_loaded())
        d->draw_image(draw_rect, image, true);
}

void ImagePanel::mouse_wheel(event_info const& info) {
    bool const zoom_in = std::bit_cast<double>(info.value) > 0;
    float const limit =
        image.is_loaded() ? image_zoom_limit(image_size) : std::numeric_limits<float>::max();
    image_zoom_step const step = step_image_zoom(zoom, zoom_step, zoom_in, limit);
    zoom = step.zoom;
    pan = pan_about_cursor(pan, draw_rect, mouse::get_position(this), step.factor);
    update_layout();
    notify_view();
}

void ImagePanel::mouse_down(event_info const& info) {
    if (info.value != 0)
        return;
    drag_cursor = mouse::get_position(this);
    drag_pan = pan;
    mouse::capture_widget(*this);
    dragging = true;
}

void ImagePanel::mouse_move() {
    if (!dragging)
        return;
    math::_vec2<int> const cursor = mouse::get_position(this);
    pan = {drag_pan.x + cursor.x - drag_cursor.x, drag_pan.y + cursor.y - drag_cursor.y};
    update_layout();
    notify_view();
}

void ImagePanel::mouse_up(event_info const& info) {
    if (info.value != 0 || !dragging)
        return;
    if (mouse::get_captured_widget() == this)
        mouse::release_widget(*this);
    end_drag();
}

void ImagePanel::end_drag() {
    dragging = false;
}

void ImagePanel::resize(event_info const& info) {
    if (info.value != pack_xy(rect.w, rect.h))
        update_layout();
}

void ImagePanel::theme_changed(event_info const& info) {
    if (is_theme_key(info, "default_back_color"))
        update();
}

} // namespace lxsdk::ui
