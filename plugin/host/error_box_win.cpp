#include <windows.h>

#include <string>

#include "lxsdk/base/text.h"
#include "plugin/host/error_box.h"
#include "plugin/host/host_suites.h"

namespace {

HWND host_main_window(host::basic_suite const* basic) {
    HostSuites suites(basic);
    auto const* utility = suites.get<host::utility_suite_11>();
    void* window = nullptr;
    if (!utility || !utility->get_main_window ||
        utility->get_main_window(&window) != host::no_error)
        return nullptr;
    return static_cast<HWND>(window);
}

} // namespace

void show_error(std::exception const* error, host::basic_suite const* basic) noexcept {
    try {
        HWND const owner = host_main_window(basic);
        // A message with a broken UTF-8 sequence must still reach the user, the broken bytes
        // replaced.
        std::wstring const text = lxsdk::utils::to_wstring_lenient(error_box_text(error));
        std::wstring const caption = lxsdk::utils::to_wstring_lenient(error_box_caption());
        MessageBoxW(owner, text.c_str(), caption.c_str(), MB_OK | MB_ICONERROR);
    } catch (...) {
        // Out of memory for two short strings: there is nothing left to show it with.
    }
}
