#include "lxsdk/ui/theme_font.h"

#include "lxsdk/ui/drawer.h"
#include "lxsdk/ui/theme.h"

namespace lxsdk::ui {

void set_theme_font(drawer& d, theme const& look, theme_font const& keys) {
    d.set_text_font(look.get_theme_string(keys.name), look.get_theme_float(keys.size),
                    static_cast<font_weight>(look.get_theme_int(keys.weight)),
                    static_cast<font_style>(look.get_theme_int(keys.style)));
}

} // namespace lxsdk::ui
