// Builds without a window system have no system clipboard: the text stays in the process, so
// that copying and pasting can be tested; images are not kept.

#include "lxsdk/ui/clipboard.h"

#include <string>

#include "lxsdk/base/text.h"

namespace lxsdk::ui {

namespace {
std::string held;
} // namespace

void clipboard::set_text(utils::string_view text) {
    // Taken as the system clipboard takes it: up to the first zero byte, and malformed text
    // throws before anything is kept.
    held = utils::to_utf8(utils::to_wstring(text));
}

std::string clipboard::get_text() {
    return held;
}

bool clipboard::set_image(bitmap&) {
    return false;
}

} // namespace lxsdk::ui
