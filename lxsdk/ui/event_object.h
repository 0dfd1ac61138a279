#pragma once

#include "lxsdk/base/non_copyable.h"

namespace lxsdk::ui {

// Base of every widget and window. The manager keys handlers by the object's address, so
// an event object can be neither copied nor moved; destroying it unhooks every handler
// registered on it and every handler it registered elsewhere.
class event_object : public non_copyable_non_moveable {
public:
    event_object() = default;
    virtual ~event_object();
};

} // namespace lxsdk::ui
