// Every test process gets a desktop of its own before any window exists. CTest runs the
// test processes in parallel on one X display; on a shared desktop they would take the
// keyboard focus, the foreground and the cursor from one another, and tests of focus,
// activation and cursor position would depend on their neighbours.

#include <windows.h>

#include <cwchar>

namespace {

bool enter_private_desktop() {
    wchar_t name[64];
    swprintf(name, 64, L"lxsdk-test-%lu", GetCurrentProcessId());
    HDESK const desktop = CreateDesktopW(name, nullptr, nullptr, 0, GENERIC_ALL, nullptr);
    // The handle stays open for the life of the process: the thread uses the desktop.
    return desktop && SetThreadDesktop(desktop);
}

[[maybe_unused]] bool const entered = enter_private_desktop();

} // namespace
