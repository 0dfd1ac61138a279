/*
 * Hooks the calling thread's messages and logs when windows other than the host's are painted,
 * first painted after a show, or hidden. One hook sees messages taken from the queue, the other
 * those sent directly; both lead to seen, which filters them and keeps the set of windows shown
 * but not yet painted. The watch must be made and destroyed on the thread that owns the windows.
 */
#include "tools/standin_host/paint_watch.h"

#include <windows.h>

#include <stdexcept>

#include "lxsdk/base/text.h"

namespace standin {

namespace {

// Hook procedures get no context argument, so they reach the watch through this pointer.
paint_watch* current_watch = nullptr;

} // namespace

paint_watch::paint_watch(run_log& log_in, std::uint64_t const& idle_calls_in,
                         std::set<HWND__*> host_windows_in)
    : log(log_in), idle_calls(idle_calls_in), host_windows(std::move(host_windows_in)) {
    if (current_watch != nullptr)
        throw std::logic_error("paint_watch: one at a time");
    message_hook = SetWindowsHookExW(WH_GETMESSAGE, &on_message, nullptr, GetCurrentThreadId());
    sent_hook = SetWindowsHookExW(WH_CALLWNDPROCRET, &on_sent, nullptr, GetCurrentThreadId());
    // The destructor does not run when a constructor throws, so a hook that was set must be
    // removed here.
    if (message_hook == nullptr || sent_hook == nullptr) {
        if (message_hook != nullptr)
            UnhookWindowsHookEx(message_hook);
        if (sent_hook != nullptr)
            UnhookWindowsHookEx(sent_hook);
        throw std::runtime_error("paint_watch: the message hooks cannot be set");
    }
    // Set only once both hooks are in place, so a failed constructor leaves no pointer behind and
    // another watch can still be made.
    current_watch = this;
}

paint_watch::~paint_watch() {
    UnhookWindowsHookEx(message_hook);
    UnhookWindowsHookEx(sent_hook);
    current_watch = nullptr;
}

std::intptr_t __stdcall paint_watch::on_message(int code, std::uintptr_t wparam,
                                                std::intptr_t lparam) {
    // A message that is only peeked at stays in the queue and comes by again; counting removals
    // alone logs it once.
    if (code == HC_ACTION && wparam == PM_REMOVE && current_watch != nullptr) {
        auto const* message = reinterpret_cast<MSG const*>(lparam);
        current_watch->seen(message->hwnd, message->message, false);
    }
    return CallNextHookEx(nullptr, code, wparam, lparam);
}

std::intptr_t __stdcall paint_watch::on_sent(int code, std::uintptr_t wparam,
                                             std::intptr_t lparam) {
    if (code == HC_ACTION && current_watch != nullptr) {
        auto const* message = reinterpret_cast<CWPRETSTRUCT const*>(lparam);
        // WM_SHOWWINDOW with a zero wParam means the window is being hidden.
        current_watch->seen(message->hwnd, message->message,
                            message->message == WM_SHOWWINDOW && message->wParam == 0);
    }
    return CallNextHookEx(nullptr, code, wparam, lparam);
}

void paint_watch::seen(HWND__* window, unsigned message, bool hidden) {
    try {
        // Leaves out thread messages, the host's own windows and child windows, whose root is
        // another window.
        if (window == nullptr || host_windows.count(window) != 0 ||
            GetAncestor(window, GA_ROOT) != window)
            return;
        if (message == WM_SHOWWINDOW && !hidden) {
            awaiting_paint.insert(window);
            return;
        }
        if (message != WM_PAINT && !hidden)
            return;
        wchar_t title[256] = {};
        // Reads the title without sending WM_GETTEXT, so no window procedure runs in the middle of
        // the hook.
        InternalGetWindowText(window, title, static_cast<int>(std::size(title)));
        auto const ms = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - began);
        nlohmann::json record = {{"title", lxsdk::utils::to_utf8_lenient(title)},
                                 {"idle", idle_calls},
                                 {"ms", ms.count()}};
        RECT place{};
        GetWindowRect(window, &place);
        // Left, top, width and height: edges 100 and 400 give a width of 300.
        nlohmann::json const rect = {place.left, place.top, place.right - place.left,
                                     place.bottom - place.top};
        if (hidden) {
            // A window hidden before it painted stops waiting; its next show starts the wait anew.
            awaiting_paint.erase(window);
            record["rect"] = rect;
            log.add("hides", std::move(record));
            return;
        }
        // Logged as a copy, because a first paint adds to the record below and logs it a second
        // time.
        log.add("paints", record);
        // Nothing to erase means the window has already painted since its last show, or was shown
        // before the watch began.
        if (awaiting_paint.erase(window) == 0)
            return;
        wchar_t name[256] = {};
        GetClassNameW(window, name, static_cast<int>(std::size(name)));
        record["class"] = lxsdk::utils::to_utf8_lenient(name);
        record["rect"] = rect;
        log.add("paints_after_show", std::move(record));
    } catch (...) {
        // A hook runs inside the window system's calls; nothing may leave it.
    }
}

} // namespace standin
