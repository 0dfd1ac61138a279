#include <windows.h>

#include <shellapi.h>

#include <cstdint>

#include "lxsdk/utils/shell.h"

namespace lxsdk::utils {

bool run_in_platform_shell(shell_request const& request) {
    HINSTANCE const result = ShellExecuteW(
        nullptr, request.operation.c_str(), request.file.c_str(),
        request.parameters.empty() ? nullptr : request.parameters.c_str(), nullptr, SW_SHOWNORMAL);
    // Values up to 32 are the shell's error codes.
    return reinterpret_cast<std::intptr_t>(result) > 32;
}

} // namespace lxsdk::utils
