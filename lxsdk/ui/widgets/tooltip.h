#pragma once

#include <cstdint>
#include <string>

#include "lxsdk/base/string_view.h"
#include "lxsdk/math/vec2.h"
#include "lxsdk/ui/theme_font.h"
#include "lxsdk/ui/window.h"

namespace lxsdk::ui {

// The small borderless window that a window shows over a widget with a tooltip entry. The
// owning window decides when to show and hide it; the tip sizes itself to its title and text
// and draws them in the colours of its style source's theme.
class Tooltip : public window {
public:
    Tooltip(window* owner_window, widget* source);

    // `position` in 96-dpi screen units; the texts are copied.
    void show(math::_vec2<int> position, utils::string_view tip_title, utils::string_view tip_text);
    void hide();

    std::string title;
    std::string text;
    math::_vec2<int> title_size;
    math::_vec2<int> text_size;
    math::_vec2<int> content_size;
    std::uint8_t gap = 0;
    widget* style_source = nullptr;

    // Room around the content: 8 units left and right, 4 above and below.
    static constexpr math::_vec2<int> padding{8, 4};

private:
    void draw();
    void use_font(theme_font const& keys);
};

} // namespace lxsdk::ui
