#pragma once

#include <windows.h>

#include "lxsdk/ui/win/global_block.h"
#include "tests/support/scoped_hook.h"

// Every global memory block the toolkit asks for is refused, as by a system out of memory,
// while the guard lives.
class failing_allocation {
public:
    failing_allocation() : hook(lxsdk::ui::set_global_allocator, refuse) {}

private:
    static HGLOBAL WINAPI refuse(UINT, SIZE_T) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }

    scoped_setting<lxsdk::ui::global_allocator, decltype(&lxsdk::ui::set_global_allocator)> hook;
};
