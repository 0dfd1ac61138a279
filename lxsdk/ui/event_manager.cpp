#include "lxsdk/ui/event_manager.h"

#include <algorithm>

namespace lxsdk::ui {

namespace {

// Event numbers stay far below 63; any beyond share the last bit, so for them a list
// counts as present once any of them had one.
std::uint64_t type_bit(event_type type) {
    auto const number = static_cast<std::uint32_t>(type);
    return std::uint64_t{1} << (number < 63 ? number : 63);
}

} // namespace

std::uint32_t event_manager::currentId = 0;

event_manager& event_manager::instance() {
    // Deliberately leaked. A static object would be destroyed by the exit list while
    // windows and the plug-in object destroyed later still unregister through it.
    static event_manager* const manager = new event_manager();
    return *manager;
}

event_manager::record& event_manager::claim_record() {
    std::uint32_t const id = currentId;
    std::size_t const index = id >> chunk_shift;
    if (index >= id_records.size())
        id_records.resize(index + 1);
    if (!id_records[index]) {
        // Not value-initialised: a record is written whole when its id is handed out, and
        // no record is read before.
        id_records[index].reset(new record_chunk);
    }
    // The chunk before was only waiting for its last id: if everything in it is gone
    // already, nothing will free it later.
    if (index > 0 && (id & (chunk_records - 1)) == 0 && id_records[index - 1] &&
        id_records[index - 1]->in_use == 0)
        id_records[index - 1].reset();
    return id_records[index]->records[id & (chunk_records - 1)];
}

std::uint32_t event_manager::link(record& claimed, event_object* object, void const* owner,
                                  event_type type) {
    object_entry* on = nullptr;
    object_entry* by = nullptr;
    try {
        // Entries are nodes: their addresses survive the second insertion's rehash.
        on = &objects.try_emplace(object).first->second;
        by = owner == object ? on : &objects.try_emplace(owner).first->second;
    } catch (...) {
        if (claimed.handler.destroy)
            claimed.handler.destroy(claimed.handler.room);
        throw;
    }

    std::uint32_t const id = currentId++;
    claimed.object = object;
    claimed.owner = owner;
    claimed.type = type;
    claimed.state = record_state::live;
    append(on->on, id, &record::on);
    append(by->by, id, &record::by);
    // The object's last handler of the type so far; registration walks back to it once, so
    // that every firing need not.
    claimed.same = {none, none};
    for (std::uint32_t before = claimed.on.previous; before != none;) {
        record& earlier = record_of(before);
        if (earlier.type == type) {
            claimed.same.previous = before;
            earlier.same.next = id;
            break;
        }
        before = earlier.on.previous;
    }
    on->types |= type_bit(type);
    object->listened_types = on->types;
    ++id_records[id >> chunk_shift]->in_use;
    return id;
}

event_manager::record* event_manager::live_record(std::uint32_t id) const {
    if (id >= currentId)
        return nullptr;
    record_chunk* const chunk = id_records[id >> chunk_shift].get();
    if (!chunk)
        return nullptr;
    record& found = chunk->records[id & (chunk_records - 1)];
    return found.state == record_state::live ? &found : nullptr;
}

bool event_manager::in_walk(record const& r) const {
    // The walks hold a few handlers each: a look costs less than counting in every walk.
    return std::find(walk_records.begin(), walk_records.end(), &r) != walk_records.end();
}

void event_manager::remove_event(std::uint32_t id) {
    record* const r = live_record(id);
    if (!r)
        return;
    // A live record's object and owner keep their entries until they are destroyed, and
    // their destruction releases the record first.
    release(id, *r, objects.find(r->object)->second, objects.find(r->owner)->second);
}

void event_manager::append(chain& to, std::uint32_t id, chain_link record::*link) {
    (record_of(id).*link) = {to.last, none};
    if (to.last != none)
        (record_of(to.last).*link).next = id;
    else
        to.first = id;
    to.last = id;
}

void event_manager::unlink(chain& from, record& r, chain_link record::*link) {
    chain_link const around = r.*link;
    if (around.previous != none)
        (record_of(around.previous).*link).next = around.next;
    else
        from.first = around.next;
    if (around.next != none)
        (record_of(around.next).*link).previous = around.previous;
    else
        from.last = around.previous;
}

void event_manager::release(std::uint32_t id, record& r, object_entry& on, object_entry& by) {
    unlink(on.on, r, &record::on);
    unlink(by.by, r, &record::by);
    // The first handler of a type is found from the object's chain, so the type's own chain
    // keeps no head to mend.
    if (r.same.previous != none)
        record_of(r.same.previous).same.next = r.same.next;
    if (r.same.next != none)
        record_of(r.same.next).same.previous = r.same.previous;
    if (walk_depth > 0 && (r.handler.destroy || in_walk(r))) {
        r.state = record_state::retired;
        r.on.next = retired_first;
        retired_first = id;
        return;
    }
    finalize(id);
}

void event_manager::finalize(std::uint32_t id) {
    std::size_t const index = id >> chunk_shift;
    record& r = id_records[index]->records[id & (chunk_records - 1)];
    // Vacant before the handler dies: what its destruction runs may remove events, and
    // must not find this one again. The chunk stays counted until the handler is gone.
    r.state = record_state::vacant;
    if (r.handler.destroy)
        r.handler.destroy(r.handler.room);
    // Re-read: the directory may have grown meanwhile.
    std::unique_ptr<record_chunk>& chunk = id_records[index];
    bool const all_handed_out = (std::uint64_t{index} + 1) << chunk_shift <= currentId;
    if (--chunk->in_use == 0 && all_handed_out)
        chunk.reset();
}

void event_manager::finalize_retired() {
    // Taken off the chain before each one dies: a dying handler may own an object whose
    // destructor fires or removes events, and a walk it starts finalizes the rest itself.
    while (retired_first != none) {
        std::uint32_t const id = retired_first;
        retired_first = record_of(id).on.next;
        finalize(id);
    }
}

void event_manager::remove_owned(object_entry& entry, void const* owner) {
    while (entry.by.first != none) {
        std::uint32_t const id = entry.by.first;
        record& r = record_of(id);
        release(id, r, r.object == owner ? entry : objects.find(r.object)->second, entry);
    }
}

void event_manager::remove_events(event_object* object) {
    auto const found = objects.find(object);
    // Without an entry the object has no handler and registered none.
    if (found == objects.end())
        return;
    // Entries are nodes, and only this call erases the object's: the reference stays valid
    // while what dies meanwhile registers or destroys other objects.
    object_entry& entry = found->second;
    remove_owned(entry, object);
    // Those who registered on the object hear it go, so they can let go of it; its own
    // handlers are gone already and cannot run in a half-destroyed object.
    if (entry.types & type_bit(event_type::destroyed)) {
        fire_event(object, event_type::destroyed, 0);
        // What those handlers registered in the object's name goes too.
        remove_owned(entry, object);
    }
    while (entry.on.first != none) {
        std::uint32_t const id = entry.on.first;
        record& r = record_of(id);
        release(id, r, entry, r.owner == object ? entry : objects.find(r.owner)->second);
    }
    objects.erase(object);
    object->listened_types = 0;
}

// Keeps the walk's handlers on the shared buffer for as long as it runs, also when a handler
// throws, and frees the handlers retired meanwhile once no walk is left that may run one.
class event_manager::walk_scope {
public:
    // Firing changes nothing a caller of the manager can see, but the last walk to end
    // frees what its handlers removed; the manager itself is never const.
    explicit walk_scope(event_manager const& walked)
        : manager(const_cast<event_manager&>(walked)), first(walked.walk_records.size()) {
        ++manager.walk_depth;
    }
    ~walk_scope() {
        manager.walk_records.resize(first);
        if (--manager.walk_depth == 0)
            manager.finalize_retired();
    }
    walk_scope(walk_scope const&) = delete;
    walk_scope& operator=(walk_scope const&) = delete;

    std::size_t first_record() const { return first; }

private:
    event_manager& manager;
    std::size_t const first;
};

bool event_manager::fire_event(event_object* object, event_type type, std::uint64_t value) const {
    if (!object || !(object->listened_types & type_bit(type)))
        return false;
    auto const entry = objects.find(object);
    if (entry == objects.end() || !(entry->second.types & type_bit(type)))
        return false;

    // The walk copies where the handlers are, not the handlers, so handlers may register,
    // remove and destroy freely: one added during the walk is not in the copy, and one
    // removed during it (directly, or because its owner or the object died) is skipped,
    // since it may belong to an object that is gone. A removed handler that a walk holds
    // is only retired, its record kept until the outermost walk ends: it may be the one
    // that is running, and the copy still points at it.
    walk_scope const scope(*this);
    std::uint32_t id = entry->second.on.first;
    while (id != none && record_of(id).type != type)
        id = record_of(id).on.next;
    for (; id != none; id = record_of(id).same.next)
        walk_records.push_back(&record_of(id));
    std::size_t const end = walk_records.size();
    event_info const info{object, type, value};
    // By index: a nested firing may grow the buffer.
    for (std::size_t i = scope.first_record(); i < end; ++i) {
        if (record const* const r = walk_records[i]; r->state == record_state::live)
            r->handler.call(r->handler.room, info);
    }
    return true;
}

bool event_manager::has_event(event_object* object, event_type type) const {
    auto const entry = objects.find(object);
    return entry != objects.end() && (entry->second.types & type_bit(type)) != 0;
}

} // namespace lxsdk::ui
