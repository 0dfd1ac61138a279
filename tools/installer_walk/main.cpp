// Walks through the installer's wizard as a user does, for the demo: starts the installer
// with the elevation switch (the shell's prompt is not part of the walk), goes to the host
// versions, where the wizard has ticked every detected one, on through the summary to the
// installation, and closes the wizard with Finish. Each step is said on standard output, one line
// each, and a picture of the wizard is saved after each into PICTURES (installer-N-page.png).
//   installer_walk INSTALLER PICTURES
// Exit status: the installer's own; 10 when the wizard never showed, 11 when the installation
// failed, 12 when the installer did not end after Finish.

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <exception>
#include <string>
#include <thread>

#include "lxsdk/base/handle_traits_win.h"
#include "tools/standin_host/screen_snapshot.h"

namespace {

constexpr wchar_t wizard_title[] = L"Quorvel for After Effects Installer";
constexpr wchar_t failure_title[] = L"Failed to install";
constexpr wchar_t cancel_title[] = L"Exit Installer";

// Centres of the wizard's buttons in its client area, in 96-dpi units (the demo's prefix
// runs at 96 dpi, so units are pixels).
constexpr POINT next_button{332, 335};
constexpr POINT cancel_button{452, 335};

enum walk_exit : int { no_wizard = 10, install_failed = 11, did_not_end = 12 };

using namespace std::chrono_literals;

std::wstring pictures;

void say(char const* step) {
    std::printf("%s\n", step);
    std::fflush(stdout);
}

// The wizard as the user sees it, with whatever lies over it.
void picture(HWND wizard, wchar_t const* name) {
    RECT r{};
    if (!GetWindowRect(wizard, &r))
        return;
    try {
        standin::screen_snapshot(r.left, r.top, r.right - r.left, r.bottom - r.top)
            .save_png(pictures + L"\\installer-" + name + L".png");
    } catch (std::exception const& error) {
        std::printf("no picture %ls: %s\n", name, error.what());
    }
}

HWND wait_for_window(wchar_t const* title, std::chrono::milliseconds time) {
    auto const give_up = std::chrono::steady_clock::now() + time;
    do {
        HWND const window = FindWindowW(nullptr, title);
        if (window && IsWindowVisible(window))
            return window;
        std::this_thread::sleep_for(50ms);
    } while (std::chrono::steady_clock::now() < give_up);
    return nullptr;
}

// The toolkit reads the real cursor, so the click moves it there first.
void click(HWND window, POINT at) {
    POINT screen = at;
    ClientToScreen(window, &screen);
    SetCursorPos(screen.x, screen.y);
    LPARAM const where = MAKELPARAM(at.x, at.y);
    struct posted {
        UINT message;
        WPARAM keys;
    };
    for (posted const& p : {posted{WM_MOUSEMOVE, 0}, posted{WM_MOUSEMOVE, 0},
                            posted{WM_LBUTTONDOWN, MK_LBUTTON}, posted{WM_LBUTTONUP, 0}}) {
        PostMessageW(window, p.message, p.keys, where);
        std::this_thread::sleep_for(50ms);
    }
    // Long enough for the wizard to handle the click and paint its next page.
    std::this_thread::sleep_for(400ms);
}

int walk(HANDLE installer) {
    HWND const wizard = wait_for_window(wizard_title, 30s);
    if (!wizard) {
        say("the wizard did not open");
        return no_wizard;
    }
    // Until its first paint has reached the screen.
    std::this_thread::sleep_for(500ms);
    say("the wizard opened on its welcome page");
    picture(wizard, L"1-welcome");
    click(wizard, next_button);
    say("Next: the host versions, the detected ones ticked");
    picture(wizard, L"2-versions");
    click(wizard, next_button);
    say("Next: the summary of what goes where");
    picture(wizard, L"3-summary");
    click(wizard, next_button);
    say("Next: the installation runs");
    // The wizard looks at the installation every 200 ms; Finish is there once it has ended.
    if (HWND const failure = wait_for_window(failure_title, 3s)) {
        say("the wizard said that the installation failed; answered No");
        picture(wizard, L"4-failed");
        PostMessageW(failure, WM_CLOSE, 0, 0);
        std::this_thread::sleep_for(400ms);
        click(wizard, cancel_button);
        return install_failed;
    }
    std::this_thread::sleep_for(1s);
    picture(wizard, L"4-installed");
    click(wizard, cancel_button);
    if (HWND const question = wait_for_window(cancel_title, 1s)) {
        say("the installation had not ended: Cancel asked whether to stop");
        PostMessageW(question, WM_CLOSE, 0, 0);
        return did_not_end;
    }
    if (WaitForSingleObject(installer, 20000) != WAIT_OBJECT_0) {
        say("Finish: the installer did not end");
        return did_not_end;
    }
    say("Finish: the wizard closed");
    DWORD code = 0;
    GetExitCodeProcess(installer, &code);
    std::printf("the installer ended with exit code %lu\n", code);
    return static_cast<int>(code);
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: installer_walk INSTALLER PICTURES\n");
        return 2;
    }
    pictures = argv[2];
    std::wstring command = L"\"" + std::wstring(argv[1]) + L"\" /UAC";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(argv[1], command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &info)) {
        std::fprintf(stderr, "installer_walk: cannot start the installer (error %lu)\n",
                     GetLastError());
        return 2;
    }
    lxsdk::utils::kernel_handle const thread(info.hThread);
    lxsdk::utils::kernel_handle const installer(info.hProcess);
    say("started the installer with /UAC");
    int const code = walk(installer.get());
    // Nothing of the walk stays behind, whatever it found.
    if (WaitForSingleObject(installer.get(), 5000) != WAIT_OBJECT_0)
        TerminateProcess(installer.get(), 1);
    return code;
}
