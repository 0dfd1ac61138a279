#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "lxsdk/base/handle_traits_win.h"
#include "lxsdk/base/text.h"

// Running one of the tools that paint the README's pictures, and reading what it wrote.
namespace picture_tool {

// Runs the tool (a path as Wine sees it) on the output folder; answers its exit code, or -1
// when it did not start or did not end in time.
inline int run(char const* program, std::wstring const& folder) {
    std::wstring command = L"\"" + lxsdk::utils::to_wstring(program) + L"\" \"" + folder + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &started))
        return -1;
    lxsdk::utils::kernel_handle const process(started.hProcess);
    lxsdk::utils::kernel_handle const thread(started.hThread);
    if (WaitForSingleObject(process.get(), 240'000) != WAIT_OBJECT_0) {
        TerminateProcess(process.get(), 1);
        return -1;
    }
    DWORD code = 0;
    GetExitCodeProcess(process.get(), &code);
    return static_cast<int>(code);
}

// A PNG's IHDR fields are big-endian.
inline std::uint32_t big_endian(std::string const& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = at; i < at + 4; ++i)
        value = value << 8 | static_cast<unsigned char>(bytes[i]);
    return value;
}

} // namespace picture_tool
