#pragma once

#include <cstdint>
#include <vector>

namespace lxsdk::filesystem {
class file_path;
}
namespace lxsdk::ui {
class bitmap;
}

// Captures are saved as PNG by the toolkit's own writer on the worker pool rather than by
// the system's encoder, which takes seconds for a full-size frame.

// The frame as a PNG file of straight colour; empty when the frame has no pixels or is too
// large for the writer.
std::vector<std::uint8_t> encode_capture_png(lxsdk::ui::bitmap& frame);

// Writes the frame's PNG to a temporary of its own beside `path` and moves it over `path`,
// so that a failure never leaves a half-written file and nothing already at a temporary's
// name is touched; a frame too large for the writer goes through the system's encoder.
// false when nothing was saved.
bool save_capture_png(lxsdk::ui::bitmap& frame, lxsdk::filesystem::file_path const& path);
