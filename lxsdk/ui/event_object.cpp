#include "lxsdk/ui/event_object.h"

#include "lxsdk/ui/event_manager.h"

namespace lxsdk::ui {

event_object::~event_object() {
    event_manager::instance().remove_events(this);
}

} // namespace lxsdk::ui
