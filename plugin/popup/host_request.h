#pragma once

#include <cstdint>

// The value of the application event (32) that the popup fires on itself for work only the
// host can do; the plug-in object carries it out before the fire returns.
enum class HostRequest : std::uint32_t {
    copy_frame = 0,     // the current frame to the clipboard
    save_png = 2,       // the current frame into a PNG file the user names
    capture_frame = 3,  // the current frame into a new PNG file in the capture folder
    rescan_effects = 5, // build the effect list again
};
