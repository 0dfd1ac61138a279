#pragma once

#include <string>

namespace standin {

// The pixels of a rectangle of the screen (the run's desktop), as the user sees them: every
// window over it, the plug-in's popups too, saved as an opaque PNG file.
struct screen_rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// The rectangle of the whole desktop.
screen_rect whole_screen();

// Throws std::runtime_error naming the step that failed; an empty rectangle is one.
void save_screen_snapshot(screen_rect const& area, std::wstring const& png_path);

} // namespace standin
