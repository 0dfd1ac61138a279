// Every test process gets a desktop of its own before any window exists. CTest runs the
// test processes in parallel on one X display; on a shared desktop they would take the
// keyboard focus, the foreground and the cursor from one another, and tests of focus,
// activation and cursor position would depend on their neighbours.

#include <windows.h>

#include <cwchar>

namespace {

bool enter_private_desktop() {
    // Process ids come back at once for the next process, while the desktop of the one that
    // ended may still be closing; opening that desktop again would give this process a
    // neighbour's leftovers and a desktop window about to go. The name therefore also
    // carries the start time, and a name that exists is passed over.
    LARGE_INTEGER start{};
    QueryPerformanceCounter(&start);
    for (unsigned attempt = 0; attempt < 16; ++attempt) {
        wchar_t name[96];
        swprintf(name, 96, L"lxsdk-test-%lu-%llx-%u", GetCurrentProcessId(),
                 static_cast<unsigned long long>(start.QuadPart), attempt);
        HDESK const desktop = CreateDesktopW(name, nullptr, nullptr, 0, GENERIC_ALL, nullptr);
        if (!desktop)
            return false;
        if (GetLastError() == ERROR_ALREADY_EXISTS) {
            CloseDesktop(desktop);
            continue;
        }
        // The handle stays open for the life of the process: the thread uses the desktop.
        return SetThreadDesktop(desktop) != FALSE;
    }
    return false;
}

[[maybe_unused]] bool const entered = enter_private_desktop();

} // namespace
