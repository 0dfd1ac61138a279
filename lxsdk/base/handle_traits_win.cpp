#include "lxsdk/base/handle_traits_win.h"

#include <windows.h>

#include <type_traits>

namespace lxsdk::utils {

static_assert(std::is_same_v<file_handle_traits::value_type, HANDLE>);
static_assert(std::is_same_v<global_memory_traits::value_type, HGLOBAL>);
static_assert(std::is_same_v<module_handle_traits::value_type, HMODULE>);
static_assert(std::is_same_v<registry_key_traits::value_type, HKEY>);
static_assert(std::is_same_v<menu_handle_traits::value_type, HMENU>);
static_assert(std::is_same_v<window_handle_traits::value_type, HWND>);
static_assert(std::is_same_v<screen_dc_traits::value_type, HDC>);

void file_handle_traits::close(value_type handle) noexcept {
    CloseHandle(handle);
}

void kernel_handle_traits::close(value_type handle) noexcept {
    CloseHandle(handle);
}

void global_memory_traits::close(value_type block) noexcept {
    GlobalFree(block);
}

void find_handle_traits::close(value_type search) noexcept {
    FindClose(search);
}

void module_handle_traits::close(value_type module) noexcept {
    FreeLibrary(module);
}

void registry_key_traits::close(value_type key) noexcept {
    RegCloseKey(key);
}

void menu_handle_traits::close(value_type menu) noexcept {
    DestroyMenu(menu);
}

void window_handle_traits::close(value_type window) noexcept {
    DestroyWindow(window);
}

void screen_dc_traits::close(value_type dc) noexcept {
    ReleaseDC(nullptr, dc);
}

} // namespace lxsdk::utils
