#include "lxsdk/utils/shell.h"

#include <utility>

#include "lxsdk/filesystem/file_path.h"

namespace lxsdk::utils {

// The platform's own runner, in shell_win.cpp or shell_posix.cpp.
bool run_in_platform_shell(shell_request const& request);

namespace {

shell_runner& current_runner() {
    static shell_runner runner;
    return runner;
}

bool run(shell_request const& request) {
    shell_runner const& runner = current_runner();
    return runner ? runner(request) : run_in_platform_shell(request);
}

wide_string wide(char const* ascii) {
    return wide_string(ascii, ascii + std::char_traits<char>::length(ascii));
}

} // namespace

bool shell_open(string_view target) {
    return run({wide("open"), to_wstring(target), {}});
}

void shell_show_in_folder(filesystem::file_path const& file) {
#ifdef _WIN32
    wide_string const path = file.native();
#else
    wide_string const path = to_wstring(file.native());
#endif
    // The quotes keep a path with blanks one argument for the file manager.
    run({wide("open"), wide("explorer.exe"), wide("/select,\"") + path + wide("\"")});
}

shell_runner set_shell_runner(shell_runner runner) {
    return std::exchange(current_runner(), std::move(runner));
}

} // namespace lxsdk::utils
