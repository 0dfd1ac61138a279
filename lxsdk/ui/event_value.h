#pragma once

#include <cstdint>
#include <string_view>

#include "lxsdk/math/vec2.h"
#include "lxsdk/ui/event_info.h"

// The shapes an event value takes beyond a plain number, read and written in one place.
namespace lxsdk::ui {

// Two 32-bit values in one event value, as sizes and positions travel: x (or width) in bits
// 0-31, y (or height) in bits 32-63, each as the bits of its two's complement, so negative
// coordinates come back unchanged.
constexpr std::uint64_t pack_xy(int x, int y) {
    return static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) |
           static_cast<std::uint64_t>(static_cast<std::uint32_t>(y)) << 32;
}

constexpr math::_vec2<int> unpack_xy(std::uint64_t value) {
    return {static_cast<int>(static_cast<std::uint32_t>(value)),
            static_cast<int>(static_cast<std::uint32_t>(value >> 32))};
}

// Whether a theme_changed event is about `key`. The event carries the address of the key's
// characters; keys are literals, so they end in a zero and live for the whole run.
inline bool is_theme_key(event_info const& info, std::string_view key) {
    auto const* const changed =
        reinterpret_cast<char const*>(static_cast<std::uintptr_t>(info.value));
    return changed && std::string_view(changed) == key;
}

} // namespace lxsdk::ui
