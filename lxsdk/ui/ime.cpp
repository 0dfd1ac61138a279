#include "lxsdk/ui/ime.h"

// The native class comes from the backend folder this build selected (lxsdk/ui/win,
// lxsdk/ui/headless): the build puts that folder on the include path of the neutral sources.
#include "native_ime.h"

namespace lxsdk::ui {

ime::ime(native_window& window) : native(std::make_unique<native_ime>(window)) {}

ime::~ime() = default;

void ime::attach(math::ivec4 const& caret) {
    native->attach(caret);
}

void ime::detach() {
    native->detach();
}

void ime::complete() {
    native->complete();
}

utils::wide_string ime::get_composition() const {
    return native->composition;
}

int ime::get_cursor() const {
    return native->cursor;
}

std::uint16_t ime::get_language() const {
    return native->language;
}

} // namespace lxsdk::ui
