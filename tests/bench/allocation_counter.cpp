/*
 * Replaces the program's global operator new and delete with versions on the C heap that count.
 * Each form of new defined here goes through one of two helpers, which add one to a shared counter
 * before they allocate. Deletes are not counted, so the total only grows and a caller takes the
 * difference of two readings.
 */
#include "tests/bench/allocation_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Worker and news threads allocate too, rarely; relaxed order is all a count needs.
std::atomic<std::uint64_t> allocations{0};

void* allocate(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like a failure here, so an empty request takes
    // one byte.
    if (void* const block = std::malloc(size == 0 ? 1 : size))
        return block;
    throw std::bad_alloc();
}

void* allocate_aligned(std::size_t size, std::align_val_t alignment) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    auto const align = static_cast<std::size_t>(alignment);
    // aligned_alloc wants a multiple of the alignment: 20 bytes at 16 become 32. Zero stays zero
    // and takes one whole alignment unit instead.
    std::size_t const rounded = (size + align - 1) / align * align;
    if (void* const block = std::aligned_alloc(align, rounded == 0 ? align : rounded))
        return block;
    throw std::bad_alloc();
}

} // namespace

std::uint64_t allocation_counter::total() {
    return allocations.load(std::memory_order_relaxed);
}

void* operator new(std::size_t size) {
    return allocate(size);
}
void* operator new[](std::size_t size) {
    return allocate(size);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return allocate_aligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return allocate_aligned(size, alignment);
}
void operator delete(void* block) noexcept {
    std::free(block);
}
void operator delete[](void* block) noexcept {
    std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    std::free(block);
}
// free also takes blocks from aligned_alloc, so the alignment is not needed.
void operator delete(void* block, std::align_val_t) noexcept {
    std::free(block);
}
void operator delete[](void* block, std::align_val_t) noexcept {
    std::free(block);
}
void operator delete(void* block, std::size_t, std::align_val_t) noexcept {
    std::free(block);
}
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept {
    std::free(block);
}
