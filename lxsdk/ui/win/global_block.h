#pragma once

#include <windows.h>

#include "lxsdk/base/handle_traits_win.h"

namespace lxsdk::ui {

// Every global block this backend hands to the clipboard or to OLE is allocated through the
// allocator set here (GlobalAlloc unless a test makes the allocation fail); answers the one
// it replaces.
using global_allocator = HGLOBAL(WINAPI*)(UINT flags, SIZE_T bytes);
global_allocator set_global_allocator(global_allocator allocator);

// Owns a global block until someone else (the clipboard, a receiver of OLE data) takes it
// over through release().
class global_block {
public:
    global_block(UINT flags, SIZE_T bytes);

    explicit operator bool() const { return static_cast<bool>(memory); }
    HGLOBAL get() const { return memory.get(); }
    HGLOBAL release() { return memory.release(); }
    void reset() { memory.reset(); }

private:
    utils::global_memory memory;
};

// Locks a global block for as long as it lives.
class global_lock {
public:
    explicit global_lock(HGLOBAL block)
        : memory(block), data(block ? GlobalLock(block) : nullptr) {}
    ~global_lock() {
        if (data)
            GlobalUnlock(memory);
    }
    global_lock(global_lock const&) = delete;
    global_lock& operator=(global_lock const&) = delete;

    void* get() const { return data; }

private:
    HGLOBAL memory;
    void* data;
};

} // namespace lxsdk::ui
