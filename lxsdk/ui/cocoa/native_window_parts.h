#pragma once

// What a Cocoa window owns besides the neutral state of lxsdk::ui::native_window. Objective-C:
// only the backend's .mm files include it.

#import <AppKit/AppKit.h>

#include <cstdint>
#include <unordered_map>
#include <utility>

#include "lxsdk/ui/event_info.h"
#include "lxsdk/ui/native_window.h"
#include "lxsdk/ui/window.h"

@class NativeView;
@class NativeWindow;
@class NativeWindowDelegate;

namespace lxsdk::ui {

// Holds one reference to an Objective-C object and gives it back when replaced or destroyed.
// Made from an object the caller already owns (alloc, new, copy or a retain).
template <class T>
class retained {
public:
    retained() = default;
    explicit retained(T* owned) : object(owned) {}
    retained(retained&& other) noexcept : object(std::exchange(other.object, nil)) {}
    retained& operator=(retained&& other) noexcept {
        reset(std::exchange(other.object, nil));
        return *this;
    }
    retained(retained const&) = delete;
    retained& operator=(retained const&) = delete;
    ~retained() { [object release]; }

    void reset(T* owned = nil) {
        T* const old = std::exchange(object, owned);
        [old release];
    }
    T* get() const { return object; }
    explicit operator bool() const { return object != nil; }

private:
    T* object = nil;
};

// AppKit calls the view's and the delegate's methods; no exception may travel back into it.
template <class Action>
void guarded(Action&& action) {
    try {
        action();
    } catch (...) {
        native_window::report_current_exception();
    }
}

// An event for the toolkit window behind a native window, when it still has one.
inline void send_to_owner(native_window* native, event_type type, std::uint64_t value) {
    guarded([&] {
        if (native && native->owner)
            native->owner->process_event(type, value);
    });
}

struct native_window_parts {
    retained<NativeWindow> ns_window;
    retained<NativeWindowDelegate> delegate;
    // The content view; the window keeps it.
    NativeView* view = nil;
    // Set while a modal run is under way.
    NSModalSession modal_session = nullptr;
    // While AppKit runs a pass of the modal session, which must not end under it: a run ended
    // by what the pass delivered (a click on Finish) leaves its session here, and the modal
    // loop ends it once the pass is over.
    bool in_modal_pass = false;
    NSModalSession ended_session = nullptr;
    // The last frame that create, set_rect or center_window gave the window (AppKit
    // coordinates): the window's own frame may follow it only after the display server has
    // answered.
    NSRect frame = NSZeroRect;
    // The last left-button press and drag the view saw, for starting a drag.
    retained<NSEvent> mouse_down_event;
    retained<NSEvent> mouse_drag_event;
    // The running platform timer of each timer id.
    std::unordered_map<std::uint32_t, retained<NSTimer>> timers;
};

} // namespace lxsdk::ui
