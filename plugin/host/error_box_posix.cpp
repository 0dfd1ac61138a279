#include <cstdio>

#include "plugin/host/error_box.h"

// There is no host natively; the box's words go to the error stream.
void show_error(std::exception const* error, host::basic_suite const*) noexcept {
    try {
        std::fprintf(stderr, "%s: %s\n", error_box_caption().c_str(),
                     error_box_text(error).c_str());
    } catch (...) {
    }
}
