#pragma once

#include <cstddef>
#include <cstdint>

#include "lxsdk/base/non_copyable.h"

namespace standin {

// The bytes of a memory handle, placed so that they end where a page the process may not
// touch begins: a plug-in that reads or writes past the handle's size faults at once
// instead of reading whatever lies beyond.
class guarded_bytes : lxsdk::non_copyable_non_moveable {
public:
    // size bytes, each set to fill. Throws std::bad_alloc when the pages cannot be had.
    guarded_bytes(std::size_t size, std::uint8_t fill);
    ~guarded_bytes();

    std::uint8_t* data() const { return first; }
    std::size_t size() const { return count; }

private:
    void* pages = nullptr;
    std::uint8_t* first = nullptr;
    std::size_t count = 0;
};

} // namespace standin
