#pragma once

#include <utility>

namespace lxsdk::utils {

// Sole owner of an operating-system handle. Traits give the handle type, its "no handle"
// value and how to release one:
//     struct traits {
//         using value_type = ...;
//         static value_type invalid();
//         static void close(value_type) noexcept;
//     };
// Keeping the release in the traits lets a header name the owner without including the
// platform's headers; the traits' close is defined next to the code that opens the handle.
template <class Traits>
class unique_handle {
public:
    using value_type = typename Traits::value_type;

    unique_handle() = default;
    explicit unique_handle(value_type handle) : value(handle) {}
    unique_handle(unique_handle&& other) noexcept : value(other.release()) {}
    unique_handle& operator=(unique_handle&& other) noexcept {
        reset(other.release());
        return *this;
    }
    unique_handle(unique_handle const&) = delete;
    unique_handle& operator=(unique_handle const&) = delete;
    ~unique_handle() { reset(); }

    value_type get() const { return value; }
    explicit operator bool() const { return value != Traits::invalid(); }

    value_type release() { return std::exchange(value, Traits::invalid()); }

    void reset(value_type handle = Traits::invalid()) {
        value_type const old = std::exchange(value, handle);
        if (old != Traits::invalid())
            Traits::close(old);
    }

private:
    value_type value = Traits::invalid();
};

} // namespace lxsdk::utils
