#pragma once

namespace lxsdk::ui {

class drawer;
class theme;

// The four theme keys that describe a control's text font. Keys are literals, as every
// theme key is.
struct theme_font {
    char const* name;   // string: the family
    char const* size;   // float, in 96-dpi units
    char const* weight; // int: a font_weight
    char const* style;  // int: a font_style
};

// Sets the drawer's text font from the keys, as `look` resolves them.
void set_theme_font(drawer& d, theme const& look, theme_font const& keys);

} // namespace lxsdk::ui
