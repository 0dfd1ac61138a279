#include "installer/win/startup.h"

#include <windows.h>

#include <shellapi.h>

#include <cwchar>
#include <exception>

#include "lxsdk/base/text.h"
#include "lxsdk/filesystem/files.h"

namespace installer {

namespace {

constexpr wchar_t failure_title[] = L"Quorvel for After Effects Installer";

// The reason is UTF-8, as exceptions carry it.
void show_failure(char const* reason) noexcept {
    constexpr UINT style = MB_OK | MB_ICONERROR | MB_SETFOREGROUND;
    try {
        std::wstring const text = L"The installer stopped because of an error:\n\n" +
                                  lxsdk::utils::to_wstring_lenient(reason);
        MessageBoxW(nullptr, text.c_str(), failure_title, style);
    } catch (...) {
        // Out of memory for the text: the box still says that the installer failed.
        MessageBoxW(nullptr, L"The installer stopped because of an error.", failure_title, style);
    }
}

int relaunch(startup_steps const& steps) {
    std::wstring const program = lxsdk::filesystem::get_program_path().native();
    if (program.empty())
        return exit_failed;
    return steps.relaunch_elevated(program, elevated_switch) ? 0 : exit_failed;
}

} // namespace

int start_installer(wchar_t const* command_line, startup_steps const& steps) {
    bool const elevated = command_line && std::wcsstr(command_line, elevated_switch) != nullptr;
    // Whatever fails, the user learns why: an installer that vanishes without a word
    // leaves nobody knowing whether anything was installed.
    try {
        if (!elevated)
            return relaunch(steps);
        return steps.run_wizard();
    } catch (std::exception const& error) {
        show_failure(error.what());
    } catch (...) {
        show_failure("an unknown error.");
    }
    return exit_failed;
}

bool relaunch_elevated(std::wstring const& program, wchar_t const* parameters) {
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof(info);
    info.lpVerb = L"runas";
    info.lpFile = program.c_str();
    info.lpParameters = parameters;
    info.nShow = SW_SHOWDEFAULT;
    return ShellExecuteExW(&info) != FALSE;
}

} // namespace installer
