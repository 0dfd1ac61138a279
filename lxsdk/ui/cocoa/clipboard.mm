// The toolkit's windows do not reach the pasteboard here: nothing is put there and no text is
// read, so a paste inserts nothing and a copy is lost.

#include "lxsdk/ui/clipboard.h"

#include <string>

#include "lxsdk/base/text.h"

namespace lxsdk::ui {

void clipboard::set_text(utils::string_view text) {
    // Malformed text is refused as on every platform, before anything would be put there.
    static_cast<void>(utils::to_wstring(text));
}

std::string clipboard::get_text() {
    return {};
}

bool clipboard::set_image(bitmap&) {
    return false;
}

} // namespace lxsdk::ui
