#include <windowsx.h>

#include <bit>
#include <cwchar>
#include <stdexcept>

#include "lxsdk/base/text.h"
#include "lxsdk/ui/drawer.h"
#include "lxsdk/ui/event_manager.h"
#include "lxsdk/ui/event_value.h"
#include "lxsdk/ui/ime.h"
#include "lxsdk/ui/mouse.h"
#include "lxsdk/ui/mouse_platform.h"
#include "lxsdk/ui/widget.h"
#include "lxsdk/ui/win/native_drawer.h"
#include "lxsdk/ui/win/native_drop_target.h"
#include "lxsdk/ui/win/native_ime.h"
#include "lxsdk/ui/win/window_procedure.h"
#include "lxsdk/ui/window.h"

namespace lxsdk::ui {

namespace {

constexpr std::size_t class_name_capacity = 256;
constexpr UINT tooltip_period_ms = 100;
wchar_t class_name[class_name_capacity] = L"LXSDK_WINDOW_CLASS";
bool class_registered = false;

void register_class() {
    if (class_registered)
        return;
    HINSTANCE const module = GetModuleHandleW(nullptr);
    // Another copy of the toolkit in the same process (a second plug-in) may have taken the
    // name already; each copy needs its own class for its own window procedure.
    WNDCLASSEXW existing{};
    while (GetClassInfoExW(module, class_name, &existing))
        wcscat_s(class_name, class_name_capacity, L"0");
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    wc.lpfnWndProc = window_proc;
    wc.hInstance = module;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = class_name;
    RegisterClassExW(&wc);
    class_registered = true;
}

native_window* native_of(HWND hwnd) {
    return reinterpret_cast<native_window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

RECT frame_of(DWORD style, DWORD extended) {
    RECT frame{0, 0, 0, 0};
    AdjustWindowRectEx(&frame, style, FALSE, extended);
    return frame;
}

// The platform owner of a window, unless that is the desktop.
HWND owner_of(HWND hwnd) {
    HWND const owner = GetWindow(hwnd, GW_OWNER);
    return owner && owner != GetDesktopWindow() ? owner : nullptr;
}

// Re-enables the window that a modal loop disabled, however the loop ends.
class owner_reenabler {
public:
    explicit owner_reenabler(HWND disabled) : owner(disabled) {}
    owner_reenabler(owner_reenabler const&) = delete;
    owner_reenabler& operator=(owner_reenabler const&) = delete;
    ~owner_reenabler() {
        if (owner)
            EnableWindow(owner, TRUE);
    }

private:
    HWND owner;
};

// A double click reaches a widget as 3 only when it listens for 3; otherwise it is a second
// press.
event_type double_click_event(window& w) {
    widget const* const target = w.get_widget_at_pos(mouse::get_position(&w.root));
    if (target && target->is_usable() &&
        event_manager::instance().has_event(const_cast<widget*>(target),
                                            event_type::mouse_double_click))
        return event_type::mouse_double_click;
    return event_type::mouse_down;
}

// A message as the window procedure got it, with the native window behind the handle and the
// toolkit window that one serves. Either may be missing: messages come while the window is
// being made, before the handle leads to its native window, and after a detach.
struct window_message {
    HWND hwnd;
    UINT id;
    WPARAM wparam;
    LPARAM lparam;
    native_window* native;
    window* owner;

    LRESULT pass_on() const { return DefWindowProcW(hwnd, id, wparam, lparam); }
};

LRESULT route(window_message const& m, event_type type, std::uint64_t value) {
    if (m.owner)
        m.owner->process_event(type, value);
    return 0;
}

native_ime* ime_of(window_message const& m) {
    return m.owner && m.owner->ime ? &m.owner->ime->get_native() : nullptr;
}

// The toolkit numbers the buttons 0 left, 1 middle, 2 right.
std::uint64_t button_of(UINT id) {
    switch (id) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
        return 0;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
        return 1;
    default:
        return 2;
    }
}

LRESULT on_size(window_message const& m) {
    if (!m.native || !m.owner)
        return 0;
    int const width = LOWORD(m.lparam);
    int const height = HIWORD(m.lparam);
    if (m.owner->drawer)
        m.owner->drawer->get_native().resize({width, height});
    return route(
        m, event_type::resize,
        pack_xy(mul_div(width, 96, m.native->dpi.x), mul_div(height, 96, m.native->dpi.y)));
}

LRESULT on_paint(window_message const& m) {
    if (!m.native || !m.owner)
        return m.pass_on();
    RECT update{};
    if (!GetUpdateRect(m.hwnd, &update, FALSE))
        return 0;
    // Partly covered pixels must be painted too, so the clip grows outward.
    math::ivec4 const clip = pixels_to_units_outward(
        {update.left, update.top, update.right, update.bottom}, m.native->dpi);
    // Validated even when a draw handler throws: a region left invalid would bring the same
    // failing paint back at once, forever.
    struct validate_on_exit {
        HWND hwnd;
        RECT area;
        ~validate_on_exit() { ValidateRect(hwnd, &area); }
    } const validate{m.hwnd, update};
    m.owner->draw_offset = {};
    m.owner->process_draw(&m.owner->root, clip);
    return 0;
}

// Through the window, so its shown state and its hide event stay right.
LRESULT on_close(window_message const& m) {
    if (!m.native)
        return 1;
    if (m.native->modal) {
        if (m.owner)
            m.owner->end_modal(m.owner->modal_result);
        else
            m.native->end_modal();
    } else if (m.owner) {
        m.owner->show(false);
    } else {
        m.native->show(false);
    }
    return 1;
}

// While the pointer is tracked over the window the toolkit sets the cursor itself; the
// default handling would put the class's arrow back.
LRESULT on_set_cursor(window_message const& m) {
    if (m.owner && m.owner->mouse_tracking)
        return 0;
    m.pass_on();
    return 0;
}

LRESULT on_min_max_info(window_message const& m) {
    if (!m.native)
        return 0;
    RECT const frame = frame_of(m.native->style, m.native->extended_style);
    int const fw = frame.right - frame.left;
    int const fh = frame.bottom - frame.top;
    auto* const info = reinterpret_cast<MINMAXINFO*>(m.lparam);
    info->ptMinTrackSize = {m.native->min_size.x + fw, m.native->min_size.y + fh};
    info->ptMaxTrackSize = {m.native->max_size.x + fw, m.native->max_size.y + fh};
    // The flag stands for the application's own maximizing, which the system's replaces.
    if (IsZoomed(m.hwnd))
        m.native->maximized = false;
    return 0;
}

LRESULT on_hit_test(window_message const& m) {
    if (!m.native || !m.native->resizable)
        return m.pass_on();
    int const border = mul_div(m.native->border_width, m.native->dpi.x, 96);
    if (border == 0)
        return m.pass_on();
    RECT outer{};
    GetWindowRect(m.hwnd, &outer);
    return to_hit_code(
        hit_test({GET_X_LPARAM(m.lparam) - outer.left, GET_Y_LPARAM(m.lparam) - outer.top},
                 {outer.right - outer.left, outer.bottom - outer.top}, border));
}

LRESULT on_key_down(window_message const& m) {
    // Read here and not only in the toolkit's modal loop: the popup lives in the host's
    // message loop, and its compositions need the key as much.
    if (native_ime* const ime = ime_of(m))
        ime->key_down(m.wparam, m.lparam, false);
    return route(m, event_type::key_down, m.wparam);
}

LRESULT on_input_language_change(window_message const& m) {
    if (native_ime* const ime = ime_of(m))
        ime->input_language_changed();
    return 1;
}

// The toolkit draws the composition itself; the system's window never shows.
LRESULT on_ime_set_context(window_message const& m) {
    return DefWindowProcW(m.hwnd, m.id, m.wparam,
                          m.lparam & ~static_cast<LPARAM>(ISC_SHOWUICOMPOSITIONWINDOW));
}

// The composition messages are not passed on: the toolkit draws and inserts compositions
// itself, and the default handling would show the system's composition window and send the
// result again as characters.
LRESULT on_composition_start(window_message const& m) {
    if (native_ime* const ime = ime_of(m))
        ime->start_composition(*m.owner);
    return 0;
}

LRESULT on_composition_end(window_message const& m) {
    if (native_ime* const ime = ime_of(m))
        ime->end_composition(*m.owner);
    return 0;
}

LRESULT on_composition(window_message const& m) {
    if (native_ime* const ime = ime_of(m))
        ime->process_composition(*m.owner, m.lparam);
    return 0;
}

LRESULT on_timer(window_message const& m) {
    if (m.native)
        m.native->process_timer_event(static_cast<std::uint32_t>(m.wparam));
    return 0;
}

LRESULT on_mouse_move(window_message const& m) {
    if (!m.owner)
        return 0;
    // The first move after entering only arms the leave notification.
    if (!m.owner->mouse_tracking) {
        m.owner->mouse_tracking = true;
        TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, m.hwnd, HOVER_DEFAULT};
        TrackMouseEvent(&track);
        return 1;
    }
    return route(m, event_type::mouse_move, 0);
}

LRESULT on_double_click(window_message const& m) {
    if (m.owner)
        m.owner->process_event(double_click_event(*m.owner), button_of(m.id));
    return 0;
}

LRESULT on_wheel(window_message const& m) {
    double const notches = static_cast<short>(HIWORD(m.wparam)) * 0.5;
    return route(m, event_type::mouse_wheel, std::bit_cast<std::uint64_t>(notches));
}

LRESULT on_mouse_leave(window_message const& m) {
    if (!m.owner)
        return 0;
    m.owner->mouse_tracking = false;
    return route(m, event_type::mouse_leave, 0);
}

LRESULT on_capture_changed(window_message const& m) {
    // Another window took the capture, or the system cancelled it (Alt+Tab in a drag): the
    // widget that held it gets no release and must end its drag now.
    if (reinterpret_cast<HWND>(m.lparam) != m.hwnd)
        route(m, event_type::capture_lost, 0);
    return m.pass_on();
}

LRESULT on_last_destroy(window_message const& m) {
    // Windows destroys owned windows with their owner; a handle that is gone must not be
    // used or destroyed again.
    if (m.native && m.native->hwnd == m.hwnd) {
        m.native->hwnd = nullptr;
        m.native->parts->window.release();
    }
    return m.pass_on();
}

LRESULT handle_message(HWND hwnd, UINT id, WPARAM wparam, LPARAM lparam) {
    native_window* const native = native_of(hwnd);
    window_message const m{hwnd, id, wparam, lparam, native, native ? native->owner : nullptr};
    switch (id) {
    case WM_SIZE:
        return on_size(m);
    case WM_SETFOCUS:
        return route(m, event_type::focus_in, 0);
    case WM_KILLFOCUS:
        return route(m, event_type::focus_out, 0);
    case WM_PAINT:
        return on_paint(m);
    case WM_CLOSE:
        return on_close(m);
    case WM_SETCURSOR:
        return on_set_cursor(m);
    case WM_GETMINMAXINFO:
        return on_min_max_info(m);
    case WM_COMMAND:
        return 0;
    case WM_NCHITTEST:
        return on_hit_test(m);
    case WM_KEYDOWN:
        return on_key_down(m);
    case WM_KEYUP:
        return route(m, event_type::key_up, wparam);
    case WM_CHAR:
        return route(m, event_type::key_char, wparam);
    case WM_INPUTLANGCHANGE:
        return on_input_language_change(m);
    case WM_IME_SETCONTEXT:
        return on_ime_set_context(m);
    case WM_IME_STARTCOMPOSITION:
        return on_composition_start(m);
    case WM_IME_ENDCOMPOSITION:
        return on_composition_end(m);
    case WM_IME_COMPOSITION:
        return on_composition(m);
    case WM_TIMER:
        return on_timer(m);
    case WM_MOUSEMOVE:
        return on_mouse_move(m);
    case WM_LBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_RBUTTONDOWN:
        return route(m, event_type::mouse_down, button_of(id));
    case WM_LBUTTONUP:
    case WM_MBUTTONUP:
    case WM_RBUTTONUP:
        return route(m, event_type::mouse_up, button_of(id));
    case WM_LBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
        return on_double_click(m);
    case WM_MOUSEWHEEL:
        return on_wheel(m);
    case WM_MOUSELEAVE:
        return on_mouse_leave(m);
    case WM_CAPTURECHANGED:
        return on_capture_changed(m);
    case WM_NCDESTROY:
        return on_last_destroy(m);
    default:
        return m.pass_on();
    }
}

} // namespace

LRESULT CALLBACK window_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    try {
        return handle_message(hwnd, message, wparam, lparam);
    } catch (...) {
        native_window::report_current_exception();
        return 0;
    }
}

win_style to_win_style(window_style const& frame) {
    win_style result;
    if (frame.popup)
        result.style = WS_POPUP;
    if (frame.caption)
        result.style |= WS_CAPTION;
    if (frame.system_menu)
        result.style |= WS_SYSMENU;
    if (frame.minimize_box)
        result.style |= WS_MINIMIZEBOX;
    if (frame.maximize_box)
        result.style |= WS_MAXIMIZEBOX;
    result.style |= WS_CLIPCHILDREN;
    if (frame.topmost)
        result.extended = WS_EX_TOPMOST;
    return result;
}

LRESULT to_hit_code(hit_zone zone) {
    switch (zone) {
    case hit_zone::left:
        return HTLEFT;
    case hit_zone::right:
        return HTRIGHT;
    case hit_zone::top:
        return HTTOP;
    case hit_zone::bottom:
        return HTBOTTOM;
    case hit_zone::top_left:
        return HTTOPLEFT;
    case hit_zone::top_right:
        return HTTOPRIGHT;
    case hit_zone::bottom_left:
        return HTBOTTOMLEFT;
    case hit_zone::bottom_right:
        return HTBOTTOMRIGHT;
    case hit_zone::client:
        break;
    }
    return HTCLIENT;
}

native_window_parts::native_window_parts(native_window& served) : drop_target(served) {}

native_window_parts::~native_window_parts() {
    // Revoked while the platform window still exists; the messages of its destruction then
    // find no native window to reach.
    drop_target.target->detach();
    if (window)
        SetWindowLongPtrW(window.get(), GWLP_USERDATA, 0);
}

native_window::native_window()
    : style(WS_CAPTION | WS_SYSMENU), parts(std::make_unique<native_window_parts>(*this)) {}

native_window::~native_window() = default;

void native_window::create(native_window* parent, ui::window* owner_window, math::ivec4 const& rect,
                           std::uint16_t flags) {
    owner = owner_window;
    register_class();

    window_style const frame = style_from_flags(flags);
    win_style const bits = to_win_style(frame);
    style = bits.style;
    extended_style = bits.extended;
    resizable = frame.resizable;

    dpi = mouse::platform::screen_dpi();

    RECT framed{0, 0, mul_div(rect.w, dpi.x, 96), mul_div(rect.h, dpi.y, 96)};
    AdjustWindowRectEx(&framed, style, FALSE, extended_style);
    hwnd = CreateWindowExW(extended_style, class_name, L"", style, mul_div(rect.x, dpi.x, 96),
                           mul_div(rect.y, dpi.y, 96), framed.right - framed.left,
                           framed.bottom - framed.top, parent ? window_handle(*parent) : nullptr,
                           nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!window_handle(*this))
        throw std::runtime_error("unable to create a window");
    parts->window.reset(window_handle(*this));
    SetWindowLongPtrW(window_handle(*this), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    // Without OLE on the thread there is no dragging in; the window works without it.
    parts->drop_target.target->register_window(window_handle(*this));
}

void native_window::wrap(native_handle foreign) {
    hwnd = foreign;
}

void native_window::detach() {
    owner = nullptr;
    if (parts->window)
        SetWindowLongPtrW(parts->window.get(), GWLP_USERDATA, 0);
}

std::unique_ptr<drawer> native_window::make_drawer() {
    return std::make_unique<drawer>(*this);
}

void native_window::set_title(utils::string_view title) {
    SetWindowTextW(window_handle(*this), utils::to_wstring(title).c_str());
}

void native_window::set_rect(math::ivec4 const& rect) {
    RECT framed{0, 0, mul_div(rect.w, dpi.x, 96), mul_div(rect.h, dpi.y, 96)};
    AdjustWindowRectEx(&framed, style, FALSE, extended_style);
    SetWindowPos(window_handle(*this), nullptr, mul_div(rect.x, dpi.x, 96),
                 mul_div(rect.y, dpi.y, 96), framed.right - framed.left, framed.bottom - framed.top,
                 SWP_NOACTIVATE | SWP_NOZORDER);
    maximized = false;
}

math::ivec4 native_window::get_rect() const {
    RECT outer{};
    GetWindowRect(window_handle(*this), &outer);
    return {mul_div(outer.left, 96, dpi.x), mul_div(outer.top, 96, dpi.y),
            mul_div(outer.right - outer.left, 96, dpi.x),
            mul_div(outer.bottom - outer.top, 96, dpi.y)};
}

math::ivec4 native_window::get_client_rect() const {
    RECT const frame = frame_of(style, extended_style);
    RECT outer{};
    GetWindowRect(window_handle(*this), &outer);
    // Position in device pixels, size in units: the callers rely on exactly this mix.
    return {outer.left - frame.left, outer.top - frame.top,
            mul_div((outer.right - outer.left) - (frame.right - frame.left), 96, dpi.x),
            mul_div((outer.bottom - outer.top) - (frame.bottom - frame.top), 96, dpi.y)};
}

void native_window::center_window() {
    math::ivec4 const client = get_client_rect();
    int const width = mul_div(client.w, dpi.x, 96);
    int const height = mul_div(client.h, dpi.y, 96);

    HWND const platform_owner = owner ? owner_of(window_handle(*this)) : nullptr;
    RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (platform_owner)
        GetWindowRect(platform_owner, &area);
    MONITORINFOEXW monitor{};
    monitor.cbSize = sizeof(monitor);
    GetMonitorInfoW(
        MonitorFromWindow(owner ? platform_owner : window_handle(*this), MONITOR_DEFAULTTONEAREST),
        &monitor);
    RECT const& work = monitor.rcWork;

    RECT framed{0, 0, width, height};
    AdjustWindowRectEx(
        &framed, static_cast<DWORD>(GetWindowLongPtrW(window_handle(*this), GWL_STYLE)), FALSE,
        static_cast<DWORD>(GetWindowLongPtrW(window_handle(*this), GWL_EXSTYLE)));
    int const x = center_on(area.left, area.right - area.left, width, framed.right - framed.left,
                            work.left, work.right);
    int const y = center_on(area.top, area.bottom - area.top, height, framed.bottom - framed.top,
                            work.top, work.bottom);
    SetWindowPos(window_handle(*this), nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

void native_window::fit_to_monitor() {
    math::ivec4 const client = get_client_rect();
    math::_vec2<int> const size{mul_div(client.w, dpi.x, 96), mul_div(client.h, dpi.y, 96)};
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    GetMonitorInfoW(MonitorFromWindow(window_handle(*this), MONITOR_DEFAULTTONEAREST), &monitor);
    RECT const& bounds = monitor.rcMonitor;
    math::_vec2<int> const fitted = fit_on_monitor(
        {client.x, client.y}, size, {bounds.left, bounds.top, bounds.right, bounds.bottom});
    if (fitted.x != client.x || fitted.y != client.y)
        SetWindowPos(window_handle(*this), nullptr, fitted.x, fitted.y, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER);
}

void native_window::show(bool s) {
    shown = s;
    if (s) {
        if (!IsWindowVisible(window_handle(*this)))
            ShowWindow(window_handle(*this), SW_SHOW);
        UpdateWindow(window_handle(*this));
    } else if (IsWindowVisible(window_handle(*this))) {
        ShowWindow(window_handle(*this), SW_HIDE);
    }
}

void native_window::show_no_focus() {
    shown = true;
    ShowWindow(window_handle(*this), SW_SHOWNOACTIVATE);
    UpdateWindow(window_handle(*this));
}

void native_window::update_rect(math::ivec4 const& rect) {
    if (!window_handle(*this))
        return;
    math::ivec4 const pixels = units_to_pixels_outward(rect, dpi);
    RECT const area{pixels.x, pixels.y, pixels.w, pixels.h};
    InvalidateRect(window_handle(*this), &area, FALSE);
}

void native_window::capture_mouse() {
    SetCapture(window_handle(*this));
}

void native_window::release_mouse() {
    if (window_handle(*this) && GetCapture() == window_handle(*this))
        ReleaseCapture();
}

void native_window::set_alpha(std::uint8_t opacity) {
    alpha = opacity;
    HWND const handle = window_handle(*this);
    if (!handle)
        return;
    // Only a layered window takes a constant alpha; the style stays once set.
    if (!(extended_style & WS_EX_LAYERED)) {
        extended_style |= WS_EX_LAYERED;
        SetWindowLongPtrW(handle, GWL_EXSTYLE, static_cast<LONG_PTR>(extended_style));
    }
    SetLayeredWindowAttributes(handle, 0, opacity, LWA_ALPHA);
}

void native_window::show_modal() {
    HWND const platform_owner = owner_of(window_handle(*this));
    owner_reenabler const reenable(platform_owner);
    if (platform_owner)
        EnableWindow(platform_owner, FALSE);
    if (!IsWindowVisible(window_handle(*this))) {
        ShowWindow(window_handle(*this), SW_SHOW);
        UpdateWindow(window_handle(*this));
    }
    shown = true;
    modal = true;
    // A handler inside the loop may destroy the window; the loop then ends without touching
    // it again. Tested before each message is taken, so the message after the one that
    // ended the loop stays in the queue for the loop outside.
    std::weak_ptr<void const> const watch = lifetime;
    while (!watch.expired() && modal) {
        MSG message{};
        if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            WaitMessage();
            continue;
        }
        if (message.message == WM_QUIT) {
            // The quit belongs to the outermost loop: end this one and pass it on.
            end_modal();
            PostQuitMessage(static_cast<int>(message.wParam));
            break;
        }
        try {
            // Before translation, which may already send the composition messages that
            // read the key.
            if (message.message == WM_KEYDOWN && message.hwnd == window_handle(*this) && owner &&
                owner->ime)
                owner->ime->get_native().key_down(message.wParam, message.lParam, true);
            TranslateMessage(&message);
            DispatchMessageW(&message);
        } catch (...) {
            report_current_exception();
        }
    }
}

void native_window::end_modal() {
    modal = false;
    shown = false;
    if (HWND const platform_owner =
            window_handle(*this) ? owner_of(window_handle(*this)) : nullptr) {
        EnableWindow(platform_owner, TRUE);
        SetFocus(platform_owner);
    }
    if (window_handle(*this) && IsWindowVisible(window_handle(*this)))
        ShowWindow(window_handle(*this), SW_HIDE);
}

void native_window::start_tooltip_timer() {
    start_platform_timer(tooltip_timer_id, tooltip_period_ms);
}

void native_window::start_platform_timer(std::uint32_t id, std::uint32_t ms) {
    SetTimer(window_handle(*this), id, ms, nullptr);
}

void native_window::stop_platform_timer(std::uint32_t id) {
    if (window_handle(*this))
        KillTimer(window_handle(*this), id);
}

} // namespace lxsdk::ui
