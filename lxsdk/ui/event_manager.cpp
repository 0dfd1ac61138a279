#include "lxsdk/ui/event_manager.h"

#include <utility>

namespace lxsdk::ui {

namespace {
// Every object's table starts small: most objects register a handful of event types.
constexpr std::size_t initial_table_buckets = 8;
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
    list.push_back({id, std::move(handler)});
    id_map[id] = {object, type, &list.back()};
    owner_map[owner].push_back(id);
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
            handlers.erase(it);
            id_map.erase(record);
            return;
        }
    }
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
        for (auto const& [type, handlers] : table->second)
            for (auto const& stored : handlers)
                id_map.erase(stored.id);
        handler_map.erase(table);
    }
}

bool event_manager::fire_event(event_object* object, event_type type, std::uint64_t value) const {
    auto const table = handler_map.find(object);
    if (table == handler_map.end())
        return false;
    auto const list = table->second.find(type);
    if (list == table->second.end())
        return false;

    // The walk runs on a copy, so handlers may register, remove and destroy freely. A
    // handler removed during the walk (directly, or because its owner or the object died)
    // has lost its id record and is skipped: it may belong to an object that is gone.
    std::vector<stored_handler> const handlers(list->second.begin(), list->second.end());
    event_info const info{object, type, value};
    for (auto const& stored : handlers) {
        if (id_map.contains(stored.id))
            stored.handler(info);
    }
    return true;
}

bool event_manager::has_event(event_object* object, event_type type) const {
    auto const table = handler_map.find(object);
    return table != handler_map.end() && table->second.contains(type);
}

} // namespace lxsdk::ui
