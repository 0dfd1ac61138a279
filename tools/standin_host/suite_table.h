#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "plugin/abi/host_api.h"

namespace standin {

// One suite's function table as the plug-in sees it. Every slot starts as a trap that
// reports its table and slot and answers an error, so a call of anything the host does not
// answer is caught; the host then fills the slots it answers. The table is longer than
// any suite so that a call past a suite's end is a trap too, not a jump into the unknown.
class suite_table {
public:
    static constexpr std::size_t slot_count = 64;
    static constexpr std::size_t max_tables = 24;
    static constexpr host::error_code trap_error = 0x7ADE;

    using trap_handler = void (*)(std::size_t table, std::size_t slot);
    // The one handler every trap reports to; answers the previous one.
    static trap_handler set_trap_handler(trap_handler handler);

    explicit suite_table(std::size_t table_index);

    template <class Function>
    void set(std::size_t slot, Function function) {
        slots.at(slot) = reinterpret_cast<host::placeholder_slot>(function);
    }
    void const* data() const { return slots.data(); }
    // Whether the slot still holds its trap.
    bool is_trap(std::size_t slot) const;

private:
    std::size_t index;
    std::array<host::placeholder_slot, slot_count> slots;
};

} // namespace standin
