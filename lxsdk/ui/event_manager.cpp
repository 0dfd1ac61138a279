#include "lxsdk/ui/event_manager.h"

#include <utility>

namespace lxsdk::ui {

namespace {
// Every object's table starts small: most objects register a handful of event types.
constexpr std::size_t initial_table_buckets = 8;
// Nor do they register many handlers as owners: room for these at once saves the vector's
// first regrowths, per widget.
constexpr std::size_t initial_owned_ids = 8;
} // namespace

std::uint32_t event_manager::currentId = 0;

event_manager& event_manager::instance() {
    // Deliberately leaked. A static object would be destroyed by the exit list while
    // windows and the plug-in object destroyed later still unregister through it.
    static event_manager* const manager = new event_manager();
    return *manager;
}

std::uint32_t event_manager::add_event(event_object* object, void const* owner, event_type type,
                                       event_handler handler) {
    auto& table = handler_map.try_emplace(object, initial_table_buckets).first->second;
    auto& list = table[type];
    std::uint32_t const id = currentId++;
    list.push_back({id, false, std::move(handler)});
    id_map[id] = {object, type, &list.back()};
    auto [owned, first] = owner_map.try_emplace(owner);
    if (first)
        owned->second.reserve(initial_owned_ids);
    owned->second.push_back(id);
    return id;
}

void event_manager::remove_event(std::uint32_t id) {
    auto const record = id_map.find(id);
    if (record == id_map.end())
        return;
    auto const table = handler_map.find(record->second.object);
    if (table == handler_map.end())
        return;
    auto const list = table->second.find(record->second.type);
    if (list == table->second.end())
        return;
    auto& handlers = list->second;
    for (auto it = handlers.begin(); it != handlers.end(); ++it) {
        // The id check keeps a stale record from ever matching another handler that
        // happens to live at the recorded address.
        if (&*it == record->second.position && it->id == id) {
            id_map.erase(record);
            retire(handlers, it);
            return;
        }
    }
}

void event_manager::retire(handler_list& list, handler_list::iterator position) {
    if (walk_depth == 0) {
        list.erase(position);
        return;
    }
    position->retired = true;
    retired.splice(retired.end(), list, position);
}

void event_manager::remove_events(event_object* object) {
    if (auto const owned = owner_map.find(object); owned != owner_map.end()) {
        // remove_event never touches owner_map, so the vector stays valid during the loop.
        for (std::uint32_t const id : owned->second)
            remove_event(id);
        owner_map.erase(owned);
    }
    // Those who registered on the object hear it go, so they can let go of it; its own
    // handlers are gone already and cannot run in a half-destroyed object.
    fire_event(object, event_type::destroyed, 0);
    if (auto const table = handler_map.find(object); table != handler_map.end()) {
        // Handlers that other owners registered on this object die with its table; their
        // records go too, so the ids left in those owners' vectors resolve to nothing even
        // when a new object later appears at this address.
        for (auto& [type, handlers] : table->second) {
            for (auto const& stored : handlers)
                id_map.erase(stored.id);
            while (!handlers.empty())
                retire(handlers, handlers.begin());
        }
        handler_map.erase(table);
    }
}

// Keeps the walk's handlers on the shared buffer for as long as it runs, also when a handler
// throws, and frees the handlers retired meanwhile once no walk is left that may run one.
class event_manager::walk_scope {
public:
    explicit walk_scope(event_manager const& walked)
        : manager(walked), first(walked.walk_handlers.size()) {
        ++manager.walk_depth;
    }
    ~walk_scope() {
        manager.walk_handlers.resize(first);
        if (--manager.walk_depth == 0 && !manager.retired.empty()) {
            // Moved out first: a dying handler may own an object whose destructor fires
            // or removes events, which must find the manager in a consistent state.
            handler_list dying;
            dying.swap(manager.retired);
        }
    }
    walk_scope(walk_scope const&) = delete;
    walk_scope& operator=(walk_scope const&) = delete;

    std::size_t first_handler() const { return first; }

private:
    event_manager const& manager;
    std::size_t const first;
};

bool event_manager::fire_event(event_object* object, event_type type, std::uint64_t value) const {
    auto const table = handler_map.find(object);
    if (table == handler_map.end())
        return false;
    auto const list = table->second.find(type);
    if (list == table->second.end())
        return false;

    // The walk copies where the handlers are, not the handlers, so handlers may register,
    // remove and destroy freely: one added during the walk is not in the copy, and one
    // removed during it (directly, or because its owner or the object died) is skipped,
    // since it may belong to an object that is gone. Removal during a walk only retires a
    // handler, keeping it where it is until the outermost walk ends: it may be the one that
    // is running, and the copy still points at it.
    walk_scope const scope(*this);
    for (auto const& stored : list->second)
        walk_handlers.push_back(&stored);
    std::size_t const end = walk_handlers.size();
    event_info const info{object, type, value};
    // By index: a nested firing may grow the buffer.
    for (std::size_t i = scope.first_handler(); i < end; ++i) {
        if (stored_handler const* const stored = walk_handlers[i]; !stored->retired)
            stored->handler(info);
    }
    return true;
}

bool event_manager::has_event(event_object* object, event_type type) const {
    auto const table = handler_map.find(object);
    return table != handler_map.end() && table->second.contains(type);
}

} // namespace lxsdk::ui
