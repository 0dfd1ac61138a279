#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "lxsdk/ui/event_manager.h"
#include "lxsdk/ui/event_value.h"

// The name of an event type as the toolkit spells it, so that a failed comparison of two logs
// reads "box:value_changed/1" rather than "box:26/1".
inline std::string event_name(lxsdk::ui::event_type type) {
    using lxsdk::ui::event_type;
    switch (type) {
#define LX_EVENT_NAME(name)                                                                        \
    case event_type::name:                                                                         \
        return #name;
        LX_EVENT_NAME(mouse_up)
        LX_EVENT_NAME(mouse_down)
        LX_EVENT_NAME(mouse_double_click)
        LX_EVENT_NAME(mouse_wheel)
        LX_EVENT_NAME(mouse_enter)
        LX_EVENT_NAME(mouse_leave)
        LX_EVENT_NAME(mouse_move)
        LX_EVENT_NAME(key_down)
        LX_EVENT_NAME(key_up)
        LX_EVENT_NAME(key_char)
        LX_EVENT_NAME(draw)
        LX_EVENT_NAME(resize)
        LX_EVENT_NAME(move)
        LX_EVENT_NAME(timer)
        LX_EVENT_NAME(create)
        LX_EVENT_NAME(parent_resize)
        LX_EVENT_NAME(parent_move)
        LX_EVENT_NAME(child_added)
        LX_EVENT_NAME(child_removed)
        LX_EVENT_NAME(focus_in)
        LX_EVENT_NAME(focus_out)
        LX_EVENT_NAME(show)
        LX_EVENT_NAME(hide)
        LX_EVENT_NAME(value_changed)
        LX_EVENT_NAME(action)
        LX_EVENT_NAME(cancel)
        LX_EVENT_NAME(files_dropped)
        LX_EVENT_NAME(ime_composition)
        LX_EVENT_NAME(theme_changed)
        LX_EVENT_NAME(application)
        LX_EVENT_NAME(capture_lost)
        LX_EVENT_NAME(destroyed)
#undef LX_EVENT_NAME
    }
    return "event " + std::to_string(static_cast<unsigned>(type));
}

inline std::string entry(std::string const& label, lxsdk::ui::event_type type,
                         std::uint64_t value = 0) {
    return label + ":" + event_name(type) + "/" + std::to_string(value);
}

// Listens on event objects and writes "<label>:<type name>/<value>" for each event it hears,
// so a test can compare what was fired, on which object and in which order, with one list.
class event_recorder : public lxsdk::ui::event_object {
public:
    using log_type = std::vector<std::string>;

    void listen(lxsdk::ui::event_object& target, std::string label,
                std::initializer_list<lxsdk::ui::event_type> types) {
        for (auto type : types) {
            lxsdk::ui::event_manager::instance().add_event(
                &target, this, type, [=, this](lxsdk::ui::event_info const& info) {
                    log.push_back(entry(label, info.type, info.value));
                });
        }
    }

    // The log so far, emptied.
    log_type take() {
        log_type taken;
        taken.swap(log);
        return taken;
    }

    log_type log;
};

inline std::uint64_t packed(int low, int high) {
    return lxsdk::ui::pack_xy(low, high);
}
