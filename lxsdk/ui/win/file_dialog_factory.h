#pragma once

#include <windows.h>

namespace lxsdk::filesystem {

// Makes the shell's dialog objects for file_browser (CoCreateInstance by default). Tests
// put a scripted dialog in its place; none restores the default.
using file_dialog_factory = HRESULT (*)(CLSID const& clsid, IID const& iid, void** out);

// Answers the previous factory.
file_dialog_factory set_file_dialog_factory(file_dialog_factory factory);

} // namespace lxsdk::filesystem
