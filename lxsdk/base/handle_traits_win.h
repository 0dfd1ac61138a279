#pragma once

#include <cstdint>

#include "lxsdk/base/unique_handle.h"

// The handle types as <windows.h> declares them (STRICT), so that a header can hold an owner
// without pulling in the platform's headers.
struct HDC__;
struct HINSTANCE__;
struct HKEY__;
struct HMENU__;
struct HWND__;

namespace lxsdk::utils {

// Owners of the Windows handles the toolkit opens; each traits' close is defined in
// handle_traits_win.cpp.

// A kernel object whose opening answers INVALID_HANDLE_VALUE on failure (CreateFileW).
struct file_handle_traits {
    using value_type = void*; // HANDLE
    static value_type invalid() { return reinterpret_cast<value_type>(std::intptr_t{-1}); }
    static void close(value_type handle) noexcept;
};
using file_handle = unique_handle<file_handle_traits>;

// A kernel object whose opening answers null on failure (CreateFileMappingW, CreateEventW).
struct kernel_handle_traits {
    using value_type = void*; // HANDLE
    static value_type invalid() { return nullptr; }
    static void close(value_type handle) noexcept;
};
using kernel_handle = unique_handle<kernel_handle_traits>;

// A global memory block of GlobalAlloc, which answers null on failure.
struct global_memory_traits {
    using value_type = void*; // HGLOBAL
    static value_type invalid() { return nullptr; }
    static void close(value_type block) noexcept;
};
using global_memory = unique_handle<global_memory_traits>;

// A search of FindFirstFileW, which answers INVALID_HANDLE_VALUE on failure.
struct find_handle_traits {
    using value_type = void*; // HANDLE
    static value_type invalid() { return reinterpret_cast<value_type>(std::intptr_t{-1}); }
    static void close(value_type search) noexcept;
};
using find_handle = unique_handle<find_handle_traits>;

// A module of LoadLibraryW or LoadLibraryExW (HMODULE), loaded as code or as data; the
// owner gives its reference back.
struct module_handle_traits {
    using value_type = HINSTANCE__*;
    static value_type invalid() { return nullptr; }
    static void close(value_type module) noexcept;
};
using module_handle = unique_handle<module_handle_traits>;

struct registry_key_traits {
    using value_type = HKEY__*;
    static value_type invalid() { return nullptr; }
    static void close(value_type key) noexcept;
};
using registry_key = unique_handle<registry_key_traits>;

// A menu that is attached to no other: destroying it destroys the submenus attached to it.
struct menu_handle_traits {
    using value_type = HMENU__*;
    static value_type invalid() { return nullptr; }
    static void close(value_type menu) noexcept;
};
using menu_handle = unique_handle<menu_handle_traits>;

// A window this program created; destroying it destroys the windows it owns.
struct window_handle_traits {
    using value_type = HWND__*;
    static value_type invalid() { return nullptr; }
    static void close(value_type window) noexcept;
};
using window_handle = unique_handle<window_handle_traits>;

// The screen's device context of GetDC(nullptr), asked for its resolution.
struct screen_dc_traits {
    using value_type = HDC__*;
    static value_type invalid() { return nullptr; }
    static void close(value_type dc) noexcept;
};
using screen_dc = unique_handle<screen_dc_traits>;

} // namespace lxsdk::utils
