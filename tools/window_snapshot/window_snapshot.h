#pragma once

#include <string>

namespace lxsdk::ui {
class window;
}

namespace tools {

// Paints the window's widget tree into a PNG file, with straight (not premultiplied) alpha, at
// the resolution the window was created at: its root's size in 96-dpi units scaled to device
// pixels (one pixel per unit at 96 dpi, 1.5 at 144 dpi). The window need not be shown; its
// own drawer is put back afterwards. Throws std::runtime_error naming the step that failed.
void save_window_snapshot(lxsdk::ui::window& w, std::wstring const& png_path);
// The same at `dpi` instead, as a screen at that resolution would show the window.
void save_window_snapshot(lxsdk::ui::window& w, std::wstring const& png_path, int dpi);

} // namespace tools
