#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <list>
#include <unordered_map>
#include <vector>

#include "lxsdk/base/non_copyable.h"
#include "lxsdk/ui/event_info.h"
#include "lxsdk/ui/event_object.h"

namespace lxsdk::ui {

using event_handler = std::function<void(event_info const&)>;

// The process-wide table of handlers per (object, event type). User-interface thread only.
class event_manager : public non_copyable_non_moveable {
public:
    // The manager is created on first use and never destroyed: objects that die during
    // unload (after the runtime's exit list has run) still unregister through it.
    static event_manager& instance();

    // Returns the connection id; ids count up from 0 and are never reused within a run.
    std::uint32_t add_event(event_object* object, void const* owner, event_type type,
                            event_handler handler);
    void remove_event(std::uint32_t id);
    // Everything the object registered anywhere, and everything anyone registered on it;
    // in between, `destroyed` is fired on it for the handlers of others.
    void remove_events(event_object* object);

    // Calls the pair's handlers in registration order. Answers whether the pair has a
    // handler list, even an empty one; callers bubble events on false.
    bool fire_event(event_object* object, event_type type, std::uint64_t value) const;
    bool has_event(event_object* object, event_type type) const;

private:
    struct stored_handler {
        std::uint32_t id;
        // Removed while a walk runs: kept, but no longer called.
        bool retired;
        event_handler handler;
    };
    using handler_list = std::list<stored_handler>;
    using object_table = std::unordered_map<event_type, handler_list>;

    struct id_record {
        event_object* object;
        event_type type;
        stored_handler const* position;
    };

    class walk_scope;

    event_manager() = default;
    ~event_manager() = default;

    // Takes a removed handler out of its list; while a walk runs it is kept alive until the
    // outermost walk ends, since it may be the one running.
    void retire(handler_list& list, handler_list::iterator position);

    std::unordered_map<event_object*, object_table> handler_map;
    std::unordered_map<std::uint32_t, id_record> id_map;
    std::unordered_map<void const*, std::vector<std::uint32_t>> owner_map;
    static std::uint32_t currentId;

    // The handlers of every walk in progress, the innermost last: one buffer that nested
    // firings share, so that a walk allocates nothing once it has grown.
    mutable std::vector<stored_handler const*> walk_handlers;
    mutable std::uint32_t walk_depth = 0;
    mutable handler_list retired;
};

// Registers a member function of `owner` as the handler of (target, type), with `owner` as
// the registering object, so destroying either end removes the handler. The owner is
// keyed by its event_object part: that is the address its destructor unregisters.
template <class Class, class Owner>
requires std::derived_from<Owner, Class> && std::derived_from<Owner, event_object> std::uint32_t
bind_event(event_object* target, event_type type, void (Class::*handler)(event_info const&),
           Owner* owner) {
    Class* self = owner;
    return event_manager::instance().add_event(
        target, static_cast<event_object*>(owner), type,
        [self, handler](event_info const& info) { (self->*handler)(info); });
}

template <class Class, class Owner>
requires std::derived_from<Owner, Class> && std::derived_from<Owner, event_object> std::uint32_t
bind_event(event_object* target, event_type type, void (Class::*handler)(), Owner* owner) {
    Class* self = owner;
    return event_manager::instance().add_event(
        target, static_cast<event_object*>(owner), type,
        [self, handler](event_info const&) { (self->*handler)(); });
}

// One member function serving two events, told apart by the bool fixed here (mouse_enter
// with true and mouse_leave with false).
template <class Class, class Owner>
requires std::derived_from<Owner, Class> && std::derived_from<Owner, event_object> std::uint32_t
bind_event(event_object* target, event_type type, void (Class::*handler)(bool), Owner* owner,
           bool fixed) {
    Class* self = owner;
    return event_manager::instance().add_event(
        target, static_cast<event_object*>(owner), type,
        [self, handler, fixed](event_info const&) { (self->*handler)(fixed); });
}

} // namespace lxsdk::ui
