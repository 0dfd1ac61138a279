#pragma once

#include <cstdint>
#include <string>

#include "plugin/abi/host_api.h"

// The rules of a frame capture that need no host: the name of a capture file and the width
// of a frame once its pixels are made square.

// A project or composition name made safe as part of a file name: path separators, the
// characters Windows reserves (: * ? " < > |), control characters and trailing dots or
// blanks each become '_', so that a capture lands in the capture folder itself, never in a
// sub-folder, outside it or in an alternate data stream; a device word before its first
// dot (NUL.backup, "CON .x"), which would open the device instead of a file, gets a
// leading '_'. The name is UTF-8.
std::string capture_name_part(std::string name);

// "<project>_<composition>_<time>.png", and for a number above 1 "_<number>" after the
// time, so that a name already taken can be followed by another; an empty name leaves out
// its part and its '_'. The name parts are shortened, never inside a character, so that
// the whole name fits in 255 bytes (and so in the 255 UTF-16 units of a Windows file name)
// with its time, number and extension whole.
std::string capture_file_name(std::string const& project_name, std::string const& comp_name,
                              std::string const& time_stamp, int number = 1);

// width * numerator / denominator in single precision, truncated toward zero, at least 1.
// A numerator or denominator of 0 or less counts as square pixels.
std::int32_t aspect_corrected_width(std::int32_t width, host::ratio aspect);
