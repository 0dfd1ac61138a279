#include <windows.h>

#include <string>

#include "plugin/host/error_box.h"

namespace {

// Unlike lxsdk::utils::to_wstring this never refuses: a message with a broken UTF-8
// sequence still reaches the user, with the broken bytes replaced.
std::wstring to_wide_lossy(std::string const& text) {
    if (text.empty())
        return {};
    int const length =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length > 0 ? length : 0), L'\0');
    if (length > 0)
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                            length);
    return wide;
}

HWND host_main_window(host::basic_suite const* basic) {
    if (!basic || !basic->acquire_suite)
        return nullptr;
    using suite = host::utility_suite_11;
    void const* table = nullptr;
    if (basic->acquire_suite(suite::name, suite::version, &table) != host::no_error || !table)
        return nullptr;
    void* window = nullptr;
    auto const* utility = static_cast<suite const*>(table);
    if (utility->get_main_window && utility->get_main_window(&window) != host::no_error)
        window = nullptr;
    if (basic->release_suite)
        basic->release_suite(suite::name, suite::version);
    return static_cast<HWND>(window);
}

} // namespace

void show_error(std::exception const* error, host::basic_suite const* basic) noexcept {
    try {
        HWND const owner = host_main_window(basic);
        std::wstring const text = to_wide_lossy(error_box_text(error));
        std::wstring const caption = to_wide_lossy(error_box_caption());
        MessageBoxW(owner, text.c_str(), caption.c_str(), MB_OK | MB_ICONERROR);
    } catch (...) {
        // Out of memory for two short strings: there is nothing left to show it with.
    }
}
