#pragma once

#include <cstdint>

namespace lxsdk::ui::keyboard {

enum class key : std::uint32_t {
    ctrl = 0, // either Control, but not with right Alt (AltGr)
    left_ctrl = 1,
    right_ctrl = 2,
    shift = 3,
    left_shift = 4,
    right_shift = 5,
    alt = 6,
    left_alt = 7,
    right_alt = 8,
    space = 9,
    tab = 10,
};

inline constexpr std::uint32_t key_count = 11;

// Whether the key is down at this moment.
bool is_key_down(key k);

// True once per press: on the first poll that sees the key down after a poll saw it up.
// Each key has one edge state shared by every caller; values outside the enumeration give
// false and change nothing.
bool is_key_pressed(key k);

} // namespace lxsdk::ui::keyboard
