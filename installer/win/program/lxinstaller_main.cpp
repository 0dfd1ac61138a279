#include <windows.h>

#include "installer/run_installer.h"
#include "installer/win/startup.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR command_line, int) {
    // First of all: the elevated instance must never load a library from the folder the
    // installer was downloaded to, where anyone may have left one of the same name.
    SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
    return installer::start_installer(command_line, {run_installer, installer::relaunch_elevated});
}
