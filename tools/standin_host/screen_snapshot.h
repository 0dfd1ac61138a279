#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace standin {

// A rectangle of the screen (the run's desktop) to be saved as the user sees it, with every
// window over it, the plug-in's popups too, as an opaque PNG file.
class screen_snapshot {
public:
    screen_snapshot(int left, int top, int width, int height);
    // The whole desktop.
    static screen_snapshot whole_screen();

    int width() const { return size_x; }
    int height() const { return size_y; }

    // The rectangle's pixels as the screen shows them now, rows top-down, each pixel 32-bit
    // BGRA with the alpha byte 0xFF. Throws std::runtime_error naming the step that failed;
    // an empty rectangle is one.
    std::vector<std::uint32_t> pixels() const;
    // Throws as pixels() does, and when the file cannot be written.
    void save_png(std::wstring const& path) const;

private:
    int left;
    int top;
    int size_x;
    int size_y;
};

} // namespace standin
