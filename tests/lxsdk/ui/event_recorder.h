#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "lxsdk/ui/event_manager.h"
#include "lxsdk/ui/event_value.h"

// Listens on event objects and writes "<label>:<type>/<value>" for each event it hears, so a
// test can compare what was fired, on which object and in which order, with one list.
class event_recorder : public lxsdk::ui::event_object {
public:
    using log_type = std::vector<std::string>;

    void listen(lxsdk::ui::event_object& target, std::string label,
                std::initializer_list<lxsdk::ui::event_type> types) {
        for (auto type : types) {
            lxsdk::ui::event_manager::instance().add_event(
                &target, this, type, [this, label](lxsdk::ui::event_info const& info) {
                    log.push_back(label + ":" + std::to_string(static_cast<unsigned>(info.type)) +
                                  "/" + std::to_string(info.value));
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

inline std::string entry(std::string const& label, lxsdk::ui::event_type type,
                         std::uint64_t value = 0) {
    return label + ":" + std::to_string(static_cast<unsigned>(type)) + "/" + std::to_string(value);
}

inline std::uint64_t packed(int low, int high) {
    return lxsdk::ui::pack_xy(low, high);
}
