#pragma once

#include <windows.h>

#include <string>

namespace lxsdk::ui {

// The text of a CF_UNICODETEXT block as UTF-8: up to its first zero unit, never beyond the
// block's own size (a program may have left the terminator out); a lone surrogate becomes
// U+FFFD. Empty text when the block cannot be locked.
std::string read_unicode_text(HGLOBAL block);

} // namespace lxsdk::ui
