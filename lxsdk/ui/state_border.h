#pragma once

#include "lxsdk/math/ivec4.h"

namespace lxsdk::ui {

class drawer;
class theme;

// The theme keys of a focusable control's border colours. Keys are literals, as every theme
// key is.
struct state_border {
    char const* normal;
    char const* hover;
    char const* focus;
};

// A focusable control's border by its state: solid, `width` wide, in the normal or the hover
// colour; while focused and not hovered, the dotted focus border over it (hover shows over
// focus).
void draw_state_border(drawer& d, theme const& look, state_border const& keys,
                       math::ivec4 const& area, float width, bool hovered, bool focused);

} // namespace lxsdk::ui
