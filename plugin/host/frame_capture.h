#pragma once

#include <cstdint>
#include <string>

#include "plugin/abi/host_api.h"

// The rules of a frame capture that need no host: the name of a capture file and the width
// of a frame once its pixels are made square.

// A project or composition name made safe as part of a file name: path separators, the
// characters Windows reserves (: * ? " < > |), control characters and trailing dots or
// blanks each become '_', so that a capture lands in the capture folder itself, never in a
// sub-folder, outside it or in an alternate data stream.
std::string capture_name_part(std::string name);

// "<project>_<composition>_<time>.png"; an empty name leaves out its part and its '_'.
std::string capture_file_name(std::string const& project_name, std::string const& comp_name,
                              std::string const& time_stamp);

// width * numerator / denominator in single precision, truncated toward zero, at least 1.
// A numerator or denominator of 0 or less counts as square pixels.
std::int32_t aspect_corrected_width(std::int32_t width, host::ratio aspect);
