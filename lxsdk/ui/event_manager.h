#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "lxsdk/base/non_copyable.h"
#include "lxsdk/ui/event_info.h"
#include "lxsdk/ui/event_object.h"

namespace lxsdk::ui {

using event_handler = std::function<void(event_info const&)>;

// What add_event stores: anything callable with the event.
template <class Handler>
concept event_callable = requires(std::decay_t<Handler> const& handler, event_info const& info) {
    handler(info);
};

// The process-wide table of handlers per (object, event type). User-interface thread only.
class event_manager : public non_copyable_non_moveable {
public:
    // The manager is created on first use and never destroyed: objects that die during
    // unload (after the runtime's exit list has run) still unregister through it.
    static event_manager& instance();

    // Returns the connection id; ids count up from 0 and are never reused within a run. A
    // handler as small as a member function bound to its object (what bind_event makes)
    // is kept in the manager's own record, without an allocation of its own.
    template <event_callable Handler>
    std::uint32_t add_event(event_object* object, void const* owner, event_type type,
                            Handler&& handler);
    std::uint32_t add_event(event_object* object, void const* owner, event_type type,
                            event_handler handler) {
        return add_event<event_handler>(object, owner, type, std::move(handler));
    }
    void remove_event(std::uint32_t id);
    // Everything the object registered anywhere, and everything anyone registered on it;
    // in between, `destroyed` is fired on it for the handlers of others.
    void remove_events(event_object* object);

    // Calls the pair's handlers in registration order. Answers whether the pair has a
    // handler list, even an empty one; callers bubble events on false. The object must
    // still exist, since it keeps the types it hears; has_event answers for any address.
    bool fire_event(event_object* object, event_type type, std::uint64_t value) const;
    bool has_event(event_object* object, event_type type) const;

private:
    static constexpr std::uint32_t none = 0xFFFF'FFFFu;
    // A member function pointer, its object and a flag: what bind_event binds.
    static constexpr std::size_t handler_room = 32;

    // A handler of any callable type: in place when it fits, else behind a pointer there.
    struct stored_handler {
        void (*call)(void const* room, event_info const& info);
        // Null when the callable needs no destruction.
        void (*destroy)(void* room);
        alignas(void*) unsigned char room[handler_room];
    };

    enum class record_state : std::uint8_t { vacant, live, retired };

    // A record's neighbours in one chain, by id.
    struct chain_link {
        std::uint32_t previous;
        std::uint32_t next;
    };

    // One registration, found by its id. Each object's handlers (`on`), and the handlers
    // each owner registered (`by`), are chained through the records in registration order;
    // `same` links the handlers of the object that hear the same type, so that a firing
    // walks past the object's other handlers only up to the first of its type.
    struct record {
        event_object* object;
        void const* owner;
        event_type type;
        record_state state;
        chain_link on;
        chain_link by;
        chain_link same;
        stored_handler handler;
    };

    // Records live in chunks that never move, so a walk may hold their addresses while
    // handlers register more. A chunk goes once all of its ids are handed out and gone.
    static constexpr std::uint32_t chunk_shift = 10;
    static constexpr std::uint32_t chunk_records = 1u << chunk_shift;
    struct record_chunk {
        record records[chunk_records];
        std::uint32_t in_use = 0;
    };

    struct chain {
        std::uint32_t first = none;
        std::uint32_t last = none;
    };
    struct object_entry {
        // The handlers registered on the object, and those it registered as an owner.
        chain on;
        chain by;
        // The event types that have a handler list on the object, one bit each; a list
        // stays when its handlers are removed.
        std::uint64_t types = 0;
    };

    class walk_scope;

    event_manager() = default;
    ~event_manager() = default;

    template <class Callable>
    static void call_in_place(void const* room, event_info const& info) {
        (*std::launder(static_cast<Callable const*>(room)))(info);
    }
    template <class Callable>
    static void destroy_in_place(void* room) {
        std::launder(static_cast<Callable*>(room))->~Callable();
    }
    template <class Callable>
    static void call_boxed(void const* room, event_info const& info) {
        (**std::launder(static_cast<Callable* const*>(room)))(info);
    }
    template <class Callable>
    static void destroy_boxed(void* room) {
        delete *std::launder(static_cast<Callable**>(room));
    }

    // The record the next id will name; it counts only once `link` has made it live.
    record& claim_record();
    // Makes the claimed record the handler of (object, type) by owner and hands out its
    // id; on failure destroys the handler stored in it and rethrows.
    std::uint32_t link(record& claimed, event_object* object, void const* owner, event_type type);
    void append(chain& to, std::uint32_t id, chain_link record::*link);
    void unlink(chain& from, record& r, chain_link record::*link);
    record& record_of(std::uint32_t id) const {
        return id_records[id >> chunk_shift]->records[id & (chunk_records - 1)];
    }
    record* live_record(std::uint32_t id) const;
    bool in_walk(record const& r) const;
    // Takes a live record out of its chains (`on` and `by` are the entries of its object
    // and its owner). A handler that a walk in progress holds, or whose destruction runs
    // code, is kept until the outermost walk ends: it may be the one running, or own what
    // a running handler still uses.
    void release(std::uint32_t id, record& r, object_entry& on, object_entry& by);
    // Destroys the handler of a released record and frees what no id uses any more.
    void finalize(std::uint32_t id);
    void finalize_retired();
    // Releases everything the owner of `entry` registered.
    void remove_owned(object_entry& entry, void const* owner);

    std::unordered_map<void const*, object_entry> objects;
    // Indexed by id: chunk id >> chunk_shift, record id & (chunk_records - 1).
    std::vector<std::unique_ptr<record_chunk>> id_records;
    static std::uint32_t currentId;

    // The handlers of every walk in progress, the innermost last: one buffer that nested
    // firings share, so that a walk allocates nothing once it has grown.
    mutable std::vector<record*> walk_records;
    mutable std::uint32_t walk_depth = 0;
    // Records removed during a walk, chained through their `on` links, newest first.
    std::uint32_t retired_first = none;
};

template <event_callable Handler>
std::uint32_t event_manager::add_event(event_object* object, void const* owner, event_type type,
                                       Handler&& handler) {
    using callable = std::decay_t<Handler>;
    record& claimed = claim_record();
    stored_handler& stored = claimed.handler;
    if constexpr (sizeof(callable) <= handler_room && alignof(callable) <= alignof(void*)) {
        ::new (static_cast<void*>(stored.room)) callable(std::forward<Handler>(handler));
        stored.call = &call_in_place<callable>;
        stored.destroy =
            std::is_trivially_destructible_v<callable> ? nullptr : &destroy_in_place<callable>;
    } else {
        ::new (static_cast<void*>(stored.room))
            callable*(new callable(std::forward<Handler>(handler)));
        stored.call = &call_boxed<callable>;
        stored.destroy = &destroy_boxed<callable>;
    }
    return link(claimed, object, owner, type);
}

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
