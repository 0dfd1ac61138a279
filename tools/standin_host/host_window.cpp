/*
 * Makes a top-level window with an optional menu bar and turns menu choices into calls of a
 * handler. make_menu_bar runs first and derives each effect item's command id from the effect's
 * index; the constructor hands that bar to the window; procedure later gets the id back in
 * WM_COMMAND and passes it on. The window finds its object through a pointer in its user data, so
 * the object must stay at one address while the window lives.
 */
#include "tools/standin_host/host_window.h"

#include <windows.h>

#include <stdexcept>

#include "lxsdk/base/text.h"

namespace standin {

namespace {

constexpr wchar_t window_class[] = L"StandinHostWindow";

// The static is initialised once per process, so the class keeps the procedure of the first call,
// and a failed registration throws again on each later call.
void register_class(WNDPROC procedure) {
    static bool const registered = [procedure] {
        WNDCLASSEXW description{};
        description.cbSize = sizeof(description);
        description.lpfnWndProc = procedure;
        description.hInstance = GetModuleHandleW(nullptr);
        description.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
        // A class brush given as a system colour is the colour's index plus one, so that index 0
        // is not taken for a null brush.
        description.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        description.lpszClassName = window_class;
        return RegisterClassExW(&description) != 0;
    }();
    if (!registered)
        throw std::runtime_error("host window: the window class cannot be registered");
}

HMENU add_submenu(HMENU parent, std::wstring const& text) {
    HMENU const menu = CreatePopupMenu();
    if (menu == nullptr ||
        !AppendMenuW(parent, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(menu), text.c_str()))
        throw std::runtime_error("host window: a menu cannot be made");
    return menu;
}

void add_item(HMENU menu, unsigned command, std::wstring const& text) {
    if (!AppendMenuW(menu, MF_STRING, command, text.c_str()))
        throw std::runtime_error("host window: a menu item cannot be made");
}

} // namespace

host_window::host_window(std::wstring const& title, int x, int y, int width, int height,
                         lxsdk::utils::menu_handle menu, command_handler handler)
    : on_command(std::move(handler)) {
    register_class(&procedure);
    // CreateWindowExW calls procedure before it returns, which is why the handler is stored first.
    // If it fails, the menu still belongs to its handle, which destroys it during the throw.
    window.reset(CreateWindowExW(0, window_class, title.c_str(), WS_OVERLAPPEDWINDOW, x, y, width,
                                 height, nullptr, menu.get(), GetModuleHandleW(nullptr), this));
    if (!window)
        throw std::runtime_error("host window: the window cannot be made");
    menu.release(); // the window destroys its menu
    ShowWindow(window.get(), SW_SHOW);
    UpdateWindow(window.get());
}

std::intptr_t __stdcall host_window::procedure(HWND__* window, unsigned message,
                                               std::uintptr_t wparam, std::intptr_t lparam) {
    try {
        if (message == WM_NCCREATE) {
            auto const* creation = reinterpret_cast<CREATESTRUCTW const*>(lparam);
            SetWindowLongPtrW(window, GWLP_USERDATA,
                              reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
        }
        // Messages that come before WM_NCCREATE find a null pointer here and go on to the default
        // handling.
        auto* self = reinterpret_cast<host_window*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (message == WM_COMMAND && self != nullptr && self->on_command) {
            self->on_command(LOWORD(wparam));
            return 0;
        }
    } catch (...) {
        // The handler logs its own failures; nothing may leave a window procedure.
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

lxsdk::utils::menu_handle host_window::make_menu_bar(scene const& world) {
    if (world.menu == scene::menu_layout::none)
        return {};
    // Ids start at 0x1000, so 0xEFFF effects (61439) fit and the last gets 0xFFFE. A larger id
    // would lose its upper bits in LOWORD and name another item.
    if (world.effects.size() > 0xFFFF - first_effect_command)
        throw std::runtime_error("host window: too many effects for 16-bit command ids");
    lxsdk::utils::menu_handle bar(CreateMenu());
    if (!bar)
        throw std::runtime_error("host window: the menu bar cannot be made");
    // The plain items take 100 to 103 and the Window item 104, all below first_effect_command.
    unsigned command = 100;
    for (wchar_t const* name : {L"&File", L"&Edit", L"&Composition", L"&Layer"})
        add_item(add_submenu(bar.get(), name), command++, L"&Nothing");
    if (world.menu == scene::menu_layout::four_menus)
        return bar;
    HMENU const effects = add_submenu(bar.get(), L"Effe&ct");
    for (auto const& category : world.menu_categories()) {
        HMENU const submenu =
            add_submenu(effects, lxsdk::utils::to_wstring(world.category_menu_text(category)));
        // The index counts effects of other categories and those not shown, so the effect at index
        // 5 has id 0x1005 whatever the menu leaves out.
        for (std::size_t i = 0; i < world.effects.size(); ++i) {
            auto const& effect = world.effects[i];
            if (scene::shows_in_menu(effect) && effect.category == category)
                add_item(submenu, first_effect_command + static_cast<unsigned>(i),
                         lxsdk::utils::to_wstring(effect.menu_text));
        }
    }
    add_item(add_submenu(bar.get(), L"&Window"), command, L"&Nothing");
    return bar;
}

} // namespace standin
