#include "lxsdk/ui/win/clipboard_text.h"

#include "lxsdk/base/text.h"
#include "lxsdk/ui/win/global_block.h"

namespace lxsdk::ui {

std::string read_unicode_text(HGLOBAL block) {
    std::size_t const units = GlobalSize(block) / sizeof(wchar_t);
    global_lock const locked(block);
    auto const* text = static_cast<wchar_t const*>(locked.get());
    if (!text)
        return {};
    std::size_t length = 0;
    while (length < units && text[length] != L'\0')
        ++length;
    // Other programs put whatever they like on the clipboard; a broken surrogate pair must
    // not make pasting fail.
    return utils::to_utf8_lenient(utils::wide_string(text, length));
}

} // namespace lxsdk::ui
