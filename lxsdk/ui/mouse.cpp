#include "lxsdk/ui/mouse.h"

#include <cassert>

#include "lxsdk/ui/mouse_platform.h"
#include "lxsdk/ui/widget.h"
#include "lxsdk/ui/window.h"

namespace lxsdk::ui::mouse {

namespace {
widget* capturedWidget = nullptr;
} // namespace

int to_units(int device, int dpi) {
    return dpi > 0 ? device * 96 / dpi : device;
}

math::_vec2<int> get_position(widget const* relative_to) {
    // Read once for the run: the toolkit does not follow resolution changes.
    static math::_vec2<int> const dpi = platform::screen_dpi();
    ui::window const* const client_of = relative_to ? relative_to->window : nullptr;
    math::_vec2<int> const device = platform::cursor_position(client_of);
    math::_vec2<int> position{to_units(device.x, dpi.x), to_units(device.y, dpi.y)};
    if (!client_of)
        return position;
    for (widget const* w = relative_to; w && w->parent; w = w->parent) {
        position.x -= w->rect.x;
        position.y -= w->rect.y;
    }
    return position;
}

void set_cursor(cursor shape) {
    platform::apply_cursor(shape);
}

void capture_widget(widget& target) {
    // The platform tells only the window that loses the capture, and not at all when the
    // same window keeps it for another of its widgets: the holder is told here.
    if (capturedWidget && capturedWidget != &target && capturedWidget->window)
        capturedWidget->window->process_event(event_type::capture_lost, 0);
    capturedWidget = &target;
    if (target.window)
        target.window->capture_mouse();
}

void release_widget(widget& target) {
    assert(capturedWidget == &target &&
           "The widget to be released is different from the captured widget");
    if (capturedWidget != &target)
        return;
    // Cleared first: releasing the platform capture reports the loss back synchronously.
    capturedWidget = nullptr;
    if (target.window)
        target.window->release_mouse();
}

widget* get_captured_widget() {
    return capturedWidget;
}

void capture_lost() {
    capturedWidget = nullptr;
}

} // namespace lxsdk::ui::mouse
