/*
 * Keeps a window's widget timers and the process-wide handler for exceptions, on top of the
 * backend calls that start and stop a timer. set_timer_event gives a timer a new id, and
 * process_timer_event takes that id back to the widget and its own key, which it fires as an
 * event. Map entry and platform timer are dropped together.
 */
#include "lxsdk/ui/native_window.h"

#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

#include "lxsdk/ui/event_manager.h"
#include "lxsdk/ui/widget.h"
#include "lxsdk/ui/window.h"

namespace lxsdk::ui {

namespace {

// Built on first use, so it is ready even for a call made during static initialization.
error_sink& sink() {
    static error_sink installed;
    return installed;
}

} // namespace

void native_window::set_timer_event(ui::widget& target, std::uint32_t key, std::uint32_t ms,
                                    bool once) {
    // A widget and key already in the map keep their first interval and once setting; to change
    // them, unset the timer first.
    for (auto const& [id, entry] : timers) {
        if (entry.widget == &target && entry.key == key)
            return;
    }
    std::uint32_t const id = ++timer_counter;
    timers.emplace(id, timer_event{key, &target, once});
    start_platform_timer(id, ms);
}

void native_window::unset_timer_event(ui::widget& target, std::uint32_t key) {
    for (auto it = timers.begin(); it != timers.end(); ++it) {
        if (it->second.widget == &target && it->second.key == key) {
            stop_platform_timer(it->first);
            timers.erase(it);
            return;
        }
    }
}

void native_window::unset_timer_events(ui::widget& target) {
    for (auto it = timers.begin(); it != timers.end();) {
        if (it->second.widget == &target) {
            stop_platform_timer(it->first);
            it = timers.erase(it);
        } else {
            ++it;
        }
    }
}

void native_window::process_timer_event(std::uint32_t id) {
    if (id == tooltip_timer_id) {
        if (owner)
            owner->process_tooltip_timer();
        return;
    }
    auto const found = timers.find(id);
    if (found == timers.end())
        return;
    // A copy, since the handler may erase the entry and leave a reference dangling.
    timer_event const entry = found->second;
    std::weak_ptr<void const> const watch = lifetime;
    event_manager::instance().fire_event(entry.widget, event_type::timer, entry.key);
    // The handler may have destroyed the whole window, timers and all.
    if (watch.expired())
        return;
    // It may have removed this timer or destroyed the widget (which removes all of its
    // timers), so the entry is looked up again by its id rather than reused.
    if (entry.once) {
        // A timer that the handler removed and set again under the same key has a new id, so it is
        // not stopped here.
        if (auto const still = timers.find(id); still != timers.end()) {
            stop_platform_timer(id);
            timers.erase(still);
        }
    }
}

void native_window::set_error_sink(error_sink new_sink) {
    sink() = std::move(new_sink);
}

void native_window::report_current_exception() noexcept {
    std::exception_ptr const error = std::current_exception();
    try {
        // If the sink itself throws, the handlers below print that exception instead of the one it
        // was given.
        if (sink()) {
            sink()(error);
            return;
        }
        if (error)
            std::rethrow_exception(error);
    } catch (std::exception const& e) {
        std::fprintf(stderr, "unhandled exception: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "unhandled exception of unknown type\n");
    }
}

} // namespace lxsdk::ui
