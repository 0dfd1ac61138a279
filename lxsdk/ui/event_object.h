#pragma once

#include <cstdint>

#include "lxsdk/base/non_copyable.h"

namespace lxsdk::ui {

class event_manager;

// Base of every widget and window. The manager keys handlers by the object's address, so
// an event object can be neither copied nor moved; destroying it unhooks every handler
// registered on it and every handler it registered elsewhere.
class event_object : public non_copyable_non_moveable {
public:
    event_object() = default;
    virtual ~event_object();

private:
    friend class event_manager;

    // The event types that have a handler list on the object, as the manager's entry for it
    // has them. Most events a widget hears nobody listens to (the resizes and moves of the
    // rows of a long list), and firing those need not look for the entry among every
    // object's.
    std::uint64_t listened_types = 0;
};

} // namespace lxsdk::ui
