#pragma once

namespace lxsdk {

// Base of objects whose address is their identity (event objects, windows, caches).
class non_copyable_non_moveable {
public:
    non_copyable_non_moveable() = default;
    non_copyable_non_moveable(non_copyable_non_moveable const&) = delete;
    non_copyable_non_moveable& operator=(non_copyable_non_moveable const&) = delete;
    non_copyable_non_moveable(non_copyable_non_moveable&&) = delete;
    non_copyable_non_moveable& operator=(non_copyable_non_moveable&&) = delete;

protected:
    ~non_copyable_non_moveable() = default;
};

} // namespace lxsdk
