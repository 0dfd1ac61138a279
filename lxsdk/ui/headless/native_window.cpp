// Builds without a window system (the native test build) have no platform windows: the
// native window keeps its state so that the toolkit's own logic runs unchanged, but nothing
// appears, no timer elapses by itself and no modal loop can run.

#include "lxsdk/ui/native_window.h"

#include <stdexcept>
#include <unordered_map>

#include "lxsdk/ui/drawer.h"
#include "lxsdk/ui/window_geometry.h"

namespace lxsdk::ui {

// Without a window system there is nothing to own: no platform window, nothing to drop.
struct native_window_parts {};

namespace {
// The rectangle each window was last given, read back by get_rect.
std::unordered_map<native_window const*, math::ivec4> placed;
} // namespace

native_window::native_window() = default;

native_window::~native_window() {
    placed.erase(this);
}

void native_window::create(native_window*, ui::window* owner_window, math::ivec4 const& rect,
                           std::uint16_t flags) {
    owner = owner_window;
    resizable = style_from_flags(flags).resizable;
    dpi = {96, 96};
    placed[this] = rect;
}

void native_window::wrap(native_handle foreign) {
    hwnd = foreign;
}

void native_window::detach() {
    owner = nullptr;
}

std::unique_ptr<drawer> native_window::make_drawer() {
    return std::make_unique<drawer>(*this);
}

void native_window::set_title(utils::string_view) {}

void native_window::set_rect(math::ivec4 const& rect) {
    placed[this] = rect;
    maximized = false;
}

math::ivec4 native_window::get_rect() const {
    auto const found = placed.find(this);
    return found == placed.end() ? math::ivec4{} : found->second;
}

math::ivec4 native_window::get_client_rect() const {
    return get_rect();
}

void native_window::center_window() {}

void native_window::fit_to_monitor() {}

void native_window::show(bool s) {
    shown = s;
}

void native_window::show_no_focus() {
    shown = true;
}

void native_window::update_rect(math::ivec4 const&) {}

void native_window::capture_mouse() {}

void native_window::release_mouse() {}

void native_window::set_alpha(std::uint8_t opacity) {
    alpha = opacity;
}

void native_window::show_modal() {
    throw std::logic_error("a modal loop needs a platform window");
}

void native_window::end_modal() {
    modal = false;
    shown = false;
}

void native_window::start_tooltip_timer() {}

void native_window::start_platform_timer(std::uint32_t, std::uint32_t) {}

void native_window::stop_platform_timer(std::uint32_t) {}

} // namespace lxsdk::ui
