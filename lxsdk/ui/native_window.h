#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <unordered_map>

#include "lxsdk/base/non_copyable.h"
#include "lxsdk/base/string_view.h"
#include "lxsdk/math/ivec4.h"
#include "lxsdk/math/vec2.h"

namespace lxsdk::ui {

class drawer;
class widget;
class window;
// What the backend owns for a window besides its state here (empty where there is no window
// system).
struct native_window_parts;

// The style set of window::create.
namespace window_flags {
inline constexpr std::uint16_t borderless = 0x01;
inline constexpr std::uint16_t popup = 0x02;
inline constexpr std::uint16_t caption = 0x04;
inline constexpr std::uint16_t resizable = 0x08;
inline constexpr std::uint16_t minimize_box = 0x10;
inline constexpr std::uint16_t maximize_box = 0x20;
inline constexpr std::uint16_t topmost = 0x40;
} // namespace window_flags

// The platform's window (an HWND on Windows), opaque to the neutral code; builds without a
// window system have none.
using native_handle = void*;

// Receives every exception caught where the platform calls back into the toolkit (window
// procedure, modal loop), which must not let one through. The application decides how to
// show it.
using error_sink = std::function<void(std::exception_ptr)>;

// The platform half of a toolkit window. Geometry arguments are in 96-dpi units; the window
// scales them with the resolution read once by `create`.
class native_window : public non_copyable_non_moveable {
public:
    struct timer_event {
        std::uint32_t key = 0;
        ui::widget* widget = nullptr;
        bool once = false;
    };
    // The window's own tooltip timer; widget timers count up from 1.
    static constexpr std::uint32_t tooltip_timer_id = 0xFFFFFFFF;

    native_window();
    ~native_window();

    // `parent` becomes the platform owner of the new, hidden window; `rect` is the client
    // rectangle in screen units.
    void create(native_window* parent, ui::window* owner_window, math::ivec4 const& rect,
                std::uint16_t flags);
    // Serves a window made elsewhere (the host's main window) as the platform owner of the
    // toolkit's windows; it is never created and never destroyed by the toolkit.
    void wrap(native_handle foreign);
    // Cuts the link back to the toolkit window: the platform window keeps living until the
    // destructor but no longer reaches its owner.
    void detach();

    // The drawer that paints into this window; none where there is no platform window.
    std::unique_ptr<drawer> make_drawer();

    void set_title(utils::string_view title);
    void set_rect(math::ivec4 const& rect);
    math::ivec4 get_rect() const;
    math::ivec4 get_client_rect() const;
    void center_window();
    void fit_to_monitor();

    void show(bool s);
    void show_no_focus();
    bool is_shown() const { return shown; }
    // Repaints a rectangle in client units later, through the window's draw pass.
    void update_rect(math::ivec4 const& rect);
    void capture_mouse();
    void release_mouse();
    // Shows the whole window at one opacity over what lies behind it, from 0 (invisible) to
    // 255 (opaque), for windows that float over others such as a drag image.
    void set_alpha(std::uint8_t opacity);

    void show_modal();
    void end_modal();

    void set_timer_event(ui::widget& target, std::uint32_t key, std::uint32_t ms, bool once);
    void unset_timer_event(ui::widget& target, std::uint32_t key);
    // Every timer of the widget; it is going away.
    void unset_timer_events(ui::widget& target);
    void process_timer_event(std::uint32_t id);
    // 100 ms ticks of tooltip_timer_id; a restart replaces the running timer.
    void start_tooltip_timer();

    static void set_error_sink(error_sink sink);
    // Hands the exception in flight to the sink; never throws.
    static void report_current_exception() noexcept;

    native_handle hwnd = nullptr;
    ui::window* owner = nullptr;
    bool modal = false;
    bool shown = false;
    bool maximized = false;
    std::uint32_t timer_counter = 0;
    std::unordered_map<std::uint32_t, timer_event> timers;
    std::uint32_t style = 0;
    std::uint32_t extended_style = 0;
    std::uint8_t alpha = 255;
    std::int32_t border_width = 8;
    bool resizable = false;
    math::_vec2<int> dpi;
    math::_vec2<int> min_size;
    math::_vec2<int> max_size{100000, 100000};
    // What the backend owns for the window: on Windows OLE, the drop target for files and
    // the platform window it made.
    std::unique_ptr<native_window_parts> parts;

private:
    void start_platform_timer(std::uint32_t id, std::uint32_t ms);
    void stop_platform_timer(std::uint32_t id);

    // Expires with this object: a handler called from here may destroy the window.
    std::shared_ptr<void const> const lifetime = std::make_shared<char>();
};

} // namespace lxsdk::ui
