#include "installer/run_installer.h"

#include <windows.h>

#include <exception>
#include <string>

#include "installer/failure_reason.h"
#include "installer/installer_ui.h"
#include "lxsdk/base/text.h"
#include "lxsdk/ui/native_window.h"

namespace {

// A plain system box: it must work when the toolkit's own windows are what failed.
void show_failure(std::exception_ptr const& error, HWND owner) noexcept {
    try {
        std::wstring const text = L"The installer ran into a problem: " +
                                  lxsdk::utils::to_wstring(installer::failure_reason(error));
        MessageBoxW(owner, text.c_str(), L"Quorvel for After Effects Installer",
                    MB_OK | MB_ICONERROR);
    } catch (...) {
        MessageBoxW(owner, L"The installer ran into a problem.",
                    L"Quorvel for After Effects Installer", MB_OK | MB_ICONERROR);
    }
}

} // namespace

int run_installer() {
    bool failed = false;
    HWND owner = nullptr;
    // What a window procedure or a modal loop caught: the wizard goes on, but the user hears
    // of it and the program ends with a failure.
    lxsdk::ui::native_window::set_error_sink([&failed, &owner](std::exception_ptr error) {
        failed = true;
        show_failure(error, owner);
    });
    try {
        InstallerUI wizard;
        owner = static_cast<HWND>(wizard.native_window->hwnd);
        wizard.show_modal();
        owner = nullptr;
    } catch (...) {
        owner = nullptr;
        failed = true;
        show_failure(std::current_exception(), nullptr);
    }
    lxsdk::ui::native_window::set_error_sink(nullptr);
    return failed ? 1 : 0;
}
