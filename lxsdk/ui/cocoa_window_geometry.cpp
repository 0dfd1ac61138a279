#include "lxsdk/ui/cocoa_window_geometry.h"

#include "lxsdk/ui/native_window.h"

namespace lxsdk::ui {

unsigned cocoa_style_mask(std::uint16_t flags) {
    // A popup clears the title bar and the resizable flag sets the resize frame; the XOR
    // turns the one bit taken from popup into "titled" and adds "closable" to every window.
    unsigned const taken = (flags & window_flags::resizable) | ((flags >> 1) & 1u);
    return taken ^ (cocoa_style::titled | cocoa_style::closable);
}

math::ivec4 flip_rect(math::ivec4 const& rect, int screen_height) {
    return {rect.x, screen_height - rect.y - rect.h, rect.w, rect.h};
}

math::ivec4 cocoa_frame_for(math::ivec4 const& rect, int screen_height,
                            math::_vec2<double> frame_size, math::_vec2<double> content_size) {
    int const side = static_cast<int>((frame_size.x - content_size.x) * 0.5);
    int const top = static_cast<int>(frame_size.y - content_size.y - side);
    return {rect.x - side, screen_height - rect.y - rect.h - side, rect.w + 2 * side,
            rect.h + top + side};
}

bool cocoa_key_down(keyboard::key k, std::function<bool(std::uint16_t)> const& code_down) {
    using keyboard::key;
    namespace code = cocoa_key_code;
    switch (k) {
    case key::ctrl:
        return code_down(code::control);
    case key::left_ctrl:
        return code_down(code::control) && !code_down(code::right_control);
    case key::right_ctrl:
        return code_down(code::right_control);
    case key::shift:
        return code_down(code::shift);
    case key::left_shift:
        return code_down(code::shift) && !code_down(code::right_shift);
    case key::right_shift:
        return code_down(code::right_shift);
    case key::alt:
    case key::left_alt:
    case key::right_alt:
        return code_down(code::command);
    case key::space:
        return code_down(code::space);
    case key::tab:
        return code_down(code::tab);
    }
    return false;
}

} // namespace lxsdk::ui
