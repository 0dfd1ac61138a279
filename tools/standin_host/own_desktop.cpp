/*
 * Moves the calling thread to a new, uniquely named desktop, whose size is held in the registry
 * from just before its creation until forget_size.
 */
#include "tools/standin_host/own_desktop.h"

#include <windows.h>

#include <cstdio>
#include <iterator>
#include <stdexcept>

namespace standin {

namespace {

constexpr wchar_t desktops_key[] = L"Software\\Wine\\Explorer\\Desktops";

} // namespace

own_desktop::own_desktop(wchar_t const* prefix) {
    LARGE_INTEGER start{};
    QueryPerformanceCounter(&start);
    wchar_t buffer[96];
    // The process id separates runs at the same time, the counter runs that get the same id later.
    std::swprintf(buffer, std::size(buffer), L"%ls-%lu-%llx", prefix, GetCurrentProcessId(),
                  static_cast<unsigned long long>(start.QuadPart));
    desktop_name = buffer;
    std::wstring const size = L"1280x1024";
    // Written before the desktop is created, so that the size is there to be read. The byte count
    // includes the final zero: 10 characters, 20 bytes.
    RegSetKeyValueW(HKEY_CURRENT_USER, desktops_key, desktop_name.c_str(), REG_SZ, size.c_str(),
                    static_cast<DWORD>((size.size() + 1) * sizeof(wchar_t)));
    HDESK const desktop =
        CreateDesktopW(desktop_name.c_str(), nullptr, nullptr, 0, GENERIC_ALL, nullptr);
    // The handle stays open for the life of the process: the thread uses the desktop.
    if (desktop == nullptr || !SetThreadDesktop(desktop))
        throw std::runtime_error("cannot enter a desktop of the process's own");
}

void own_desktop::forget_size() const {
    RegDeleteKeyValueW(HKEY_CURRENT_USER, desktops_key, desktop_name.c_str());
}

} // namespace standin
