#pragma once

#include <cstdint>
#include <functional>

#include "lxsdk/math/ivec4.h"
#include "lxsdk/math/vec2.h"
#include "lxsdk/ui/keyboard.h"

// The arithmetic of the Cocoa window, kept apart from AppKit so that every build checks it.
// AppKit's screen has its origin at the bottom left of the first screen, y upward; the
// toolkit's at the top left, y downward. Points play the role of 96-dpi units.
namespace lxsdk::ui {

// AppKit's style mask bits, by their values.
namespace cocoa_style {
inline constexpr unsigned titled = 1;
inline constexpr unsigned closable = 2;
inline constexpr unsigned resizable = 8;
} // namespace cocoa_style

// The style mask for a set of window_flags: every window has a close box, `popup` drops the
// title bar, `resizable` adds the resize frame; the other flags mean nothing here.
unsigned cocoa_style_mask(std::uint16_t flags);

// A rectangle between the toolkit's screen and AppKit's, either way: the same flip takes
// {x, y, w, h} to {x, H - y - h, w, h} on a first screen of height H.
math::ivec4 flip_rect(math::ivec4 const& rect, int screen_height);

// The window frame (AppKit coordinates) that puts the content of `rect` (toolkit
// coordinates) where window creation puts it, given the current frame and content sizes:
// the sides and the bottom take half the horizontal frame each, the top the rest.
math::ivec4 cocoa_frame_for(math::ivec4 const& rect, int screen_height,
                            math::_vec2<double> frame_size, math::_vec2<double> content_size);

// The keyboard's virtual key codes that the toolkit's keys are read from.
namespace cocoa_key_code {
inline constexpr std::uint16_t tab = 48;
inline constexpr std::uint16_t space = 49;
inline constexpr std::uint16_t command = 55;
inline constexpr std::uint16_t shift = 56;
inline constexpr std::uint16_t control = 59;
inline constexpr std::uint16_t right_shift = 60;
inline constexpr std::uint16_t right_control = 62;
} // namespace cocoa_key_code

// Whether the toolkit's key is down, given which virtual keys are. There is no Alt: every
// alt key stands for Command, the key that plays its part on this keyboard.
bool cocoa_key_down(keyboard::key k, std::function<bool(std::uint16_t)> const& code_down);

} // namespace lxsdk::ui
