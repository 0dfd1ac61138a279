#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "lxsdk/base/handle_traits_win.h"
#include "lxsdk/base/text.h"

// Running one of the tools that paint the README's pictures, and reading what it wrote.
namespace picture_tool {

// How a run of a tool ended: its exit code (-1 when it did not start or did not end in time)
// and what it wrote on its standard output and error, in the order it wrote them.
struct run_result {
    int code = -1;
    std::string output;
};

// Runs the tool (a path as Wine sees it) on the output folder.
inline run_result run(char const* program, std::wstring const& folder) {
    run_result result;
    wchar_t temp[MAX_PATH + 1] = {};
    wchar_t name[MAX_PATH + 1] = {};
    if (!GetTempPathW(MAX_PATH + 1, temp) || !GetTempFileNameW(temp, L"out", 0, name))
        return result;
    // The tool writes through its inherited copy of the handle, which shares this one's
    // place in the file; the file goes with the last handle.
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    lxsdk::utils::file_handle const output(CreateFileW(
        name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        &inherited, CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
    if (!output)
        return result;
    std::wstring command = L"\"" + lxsdk::utils::to_wstring(program) + L"\" \"" + folder + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = output.get();
    startup.hStdError = output.get();
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                        &startup, &started))
        return result;
    lxsdk::utils::kernel_handle const process(started.hProcess);
    lxsdk::utils::kernel_handle const thread(started.hThread);
    if (WaitForSingleObject(process.get(), 240'000) != WAIT_OBJECT_0) {
        TerminateProcess(process.get(), 1);
        return result;
    }
    DWORD code = 0;
    GetExitCodeProcess(process.get(), &code);
    result.code = static_cast<int>(code);
    SetFilePointer(output.get(), 0, nullptr, FILE_BEGIN);
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(output.get(), buffer, sizeof buffer, &read, nullptr) && read > 0)
        result.output.append(buffer, read);
    return result;
}

// Whether a line of the tool's output says that it wrote this file of the folder.
inline bool says_written(run_result const& run, char const* tool, std::wstring const& folder,
                         char const* file) {
    std::string const wanted =
        std::string(tool) + ": wrote " + lxsdk::utils::to_utf8(folder) + "\\" + file;
    std::size_t start = 0;
    while (start < run.output.size()) {
        std::size_t end = run.output.find('\n', start);
        if (end == std::string::npos)
            end = run.output.size();
        std::string line = run.output.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line == wanted)
            return true;
        start = end + 1;
    }
    return false;
}

// A PNG's IHDR fields are big-endian.
inline std::uint32_t big_endian(std::string const& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = at; i < at + 4; ++i)
        value = value << 8 | static_cast<unsigned char>(bytes[i]);
    return value;
}

} // namespace picture_tool
