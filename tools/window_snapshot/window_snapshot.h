#pragma once

#include <string>

namespace lxsdk::ui {
class window;
}

namespace tools {

// Paints the window's widget tree, at its root's size in 96-dpi units (one pixel per unit),
// into a PNG file, with straight (not premultiplied) alpha. The window need not be shown; its
// own drawer is put back afterwards. Throws std::runtime_error naming the step that failed.
void save_window_snapshot(lxsdk::ui::window& w, std::wstring const& png_path);

} // namespace tools
