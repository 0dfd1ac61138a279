#pragma once

#include <functional>

#include "lxsdk/base/string_view.h"
#include "lxsdk/base/text.h"

namespace lxsdk::filesystem {
class file_path;
}

namespace lxsdk::utils {

// What the helpers below hand to the desktop shell: an operation on a file or program with
// its parameter text, as the Windows shell takes them.
struct shell_request {
    wide_string operation;
    wide_string file;
    wide_string parameters;
};

// Carries a request out; true when the shell accepted it.
using shell_runner = std::function<bool(shell_request const&)>;

// Opens a web address or a file with its default handler (UTF-8; invalid text throws "bad
// conversion"). False when no handler took it, so callers can tell that nothing opened.
bool shell_open(string_view target);

// Opens a file manager window on the file's folder with the file selected; a refusal is
// silent.
void shell_show_in_folder(filesystem::file_path const& file);

// Replaces what carries the requests out (the platform's shell by default; none restores
// it) and answers the previous runner. Tests use it so that nothing is launched.
shell_runner set_shell_runner(shell_runner runner);

} // namespace lxsdk::utils
