#include "lxsdk/ui/win/global_block.h"

#include <utility>

namespace lxsdk::ui {

namespace {

global_allocator allocate = GlobalAlloc;

} // namespace

global_allocator set_global_allocator(global_allocator allocator) {
    return std::exchange(allocate, allocator);
}

global_block::global_block(UINT flags, SIZE_T bytes) : memory(allocate(flags, bytes)) {}

} // namespace lxsdk::ui
