#pragma once

#include <cstdint>

// Counts the allocations the benchmark program makes through operator new, which the
// program replaces, so a benchmark can report what an operation allocates.
class allocation_counter {
public:
    // Allocations made so far by the whole program.
    static std::uint64_t total();
};
