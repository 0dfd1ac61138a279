#pragma once

#include "lxsdk/base/unique_handle.h"

namespace lxsdk::utils {

// An open file descriptor (open, socket), which answers -1 on failure; its close is defined in
// handle_traits_posix.cpp.
struct descriptor_traits {
    using value_type = int;
    static constexpr value_type invalid() { return -1; }
    static void close(value_type handle) noexcept;
};
using descriptor = unique_handle<descriptor_traits>;

} // namespace lxsdk::utils
