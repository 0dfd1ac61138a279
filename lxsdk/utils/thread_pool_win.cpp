#include <windows.h>

#include "lxsdk/utils/thread_pool.h"

namespace lxsdk::utils {

namespace {

// Any address inside this module names it.
char const inside_this_module = 0;

} // namespace

void* thread_pool::hold_module() {
    HMODULE module = nullptr;
    // The reference is counted like a load, and FreeLibrary gives it back.
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS,
                            reinterpret_cast<LPCWSTR>(&inside_this_module), &module))
        return nullptr;
    return module;
}

void thread_pool::release_module(void* module) {
    if (module)
        FreeLibrary(static_cast<HMODULE>(module));
}

} // namespace lxsdk::utils
