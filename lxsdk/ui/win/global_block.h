#pragma once

#include <windows.h>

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
    ~global_block() {
        if (handle)
            GlobalFree(handle);
    }
    global_block(global_block&& other) noexcept : handle(other.release()) {}
    global_block(global_block const&) = delete;
    global_block& operator=(global_block const&) = delete;
    global_block& operator=(global_block&&) = delete;

    explicit operator bool() const { return handle != nullptr; }
    HGLOBAL get() const { return handle; }
    HGLOBAL release() {
        HGLOBAL const taken = handle;
        handle = nullptr;
        return taken;
    }

private:
    HGLOBAL handle;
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
