/*
 * Stamps out one trap function for each table and slot pair, 24 times 64 of them, so that a call
 * through a bare function pointer tells where it landed without needing its arguments. A new table
 * copies its row of traps, set() overwrites single entries, and the traps share one atomic
 * handler.
 */
#include "tools/standin_host/suite_table.h"

#include <atomic>
#include <stdexcept>
#include <utility>

namespace standin {

namespace {

std::atomic<suite_table::trap_handler> current_handler{nullptr};

template <std::size_t Table, std::size_t Slot>
host::error_code trap() {
    // Loaded once, so that a handler being cleared meanwhile cannot turn null between the test and
    // the call.
    if (auto const handler = current_handler.load())
        handler(Table, Slot);
    return suite_table::trap_error;
}

template <std::size_t Table, std::size_t... Slots>
constexpr std::array<host::placeholder_slot, suite_table::slot_count>
traps_of(std::index_sequence<Slots...>) {
    return {reinterpret_cast<host::placeholder_slot>(&trap<Table, Slots>)...};
}

template <std::size_t... Tables>
std::array<std::array<host::placeholder_slot, suite_table::slot_count>, suite_table::max_tables>
all_traps(std::index_sequence<Tables...>) {
    return {traps_of<Tables>(std::make_index_sequence<suite_table::slot_count>())...};
}

auto const traps = all_traps(std::make_index_sequence<suite_table::max_tables>());

} // namespace

suite_table::trap_handler suite_table::set_trap_handler(trap_handler handler) {
    return current_handler.exchange(handler);
}

suite_table::suite_table(std::size_t table_index) : index(table_index) {
    if (table_index >= max_tables)
        throw std::out_of_range("suite_table: too many tables");
    slots = traps[table_index];
}

bool suite_table::is_trap(std::size_t slot) const {
    return slots.at(slot) == traps[index][slot];
}

} // namespace standin
