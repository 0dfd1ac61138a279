#pragma once

#include <chrono>
#include <cstdint>
#include <set>

#include "lxsdk/base/non_copyable.h"
#include "tools/standin_host/run_log.h"

struct HHOOK__;
struct HWND__;

namespace standin {

// Watches the windows of the calling thread that are not the host's own (the plug-in's) and
// logs, each time one is shown, its first paint after that with the idle call it fell in:
// how many idle calls a window takes to appear is the plug-in's speed as the user feels
// it, counted so that it means the same on any machine. A paint sent directly
// (UpdateWindow) and one dispatched from the queue both count; the dispatched one
// completes before the loop makes its next idle call. Every paint of such a window is
// logged too, and each time one is hidden; both first paints and hides say where the window
// was on the screen.
class paint_watch : lxsdk::non_copyable_non_moveable {
public:
    paint_watch(run_log& log, std::uint64_t const& idle_calls, std::set<HWND__*> host_windows);
    ~paint_watch();

private:
    static std::intptr_t __stdcall on_message(int code, std::uintptr_t wparam,
                                              std::intptr_t lparam);
    static std::intptr_t __stdcall on_sent(int code, std::uintptr_t wparam, std::intptr_t lparam);
    void seen(HWND__* window, unsigned message, bool hidden);

    run_log& log;
    std::uint64_t const& idle_calls;
    std::set<HWND__*> const host_windows;
    std::set<HWND__*> awaiting_paint;
    std::chrono::steady_clock::time_point const began = std::chrono::steady_clock::now();
    HHOOK__* message_hook = nullptr;
    HHOOK__* sent_hook = nullptr;
};

} // namespace standin
