#pragma once

#include <cstdint>

// Three distinct border colours, as 0xRRGGBB, for a theme's normal, hover and focus keys.
struct border_theme {
    std::uint32_t normal, hover, focus;
};

inline constexpr border_theme border_colours{0x404040, 0xC0C0C0, 0x2080C0};

// The colour a control's border shows in each pairing of hover and focus when its theme holds
// `border_colours`: hover shows over focus. The check box and the drop-down box share this
// rule, so both check their paint against these rows.
struct border_state {
    char const* why;
    bool hovered, focused;
    std::uint32_t expected;
};

inline constexpr border_state border_states[] = {
    {"at rest", false, false, border_colours.normal},
    {"hovered", true, false, border_colours.hover},
    {"focused", false, true, border_colours.focus},
    {"focused and hovered", true, true, border_colours.hover},
};
