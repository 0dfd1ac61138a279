/*
 * Turns polled key levels into press edges by remembering, per key, the level the last
 * is_key_pressed call saw.
 */
#include "lxsdk/ui/keyboard.h"

#include <array>

#include "lxsdk/ui/mouse_platform.h"

namespace lxsdk::ui::keyboard {

namespace {
std::array<bool, key_count> was_down{};
} // namespace

bool is_key_down(key k) {
    return static_cast<std::uint32_t>(k) < key_count && platform::is_down(k);
}

bool is_key_pressed(key k) {
    auto const index = static_cast<std::uint32_t>(k);
    if (index >= key_count)
        return false;
    bool const down = is_key_down(k);
    bool const edge = down && !was_down[index];
    // Stored on releases too, or a second press would give no edge.
    was_down[index] = down;
    return edge;
}

} // namespace lxsdk::ui::keyboard
