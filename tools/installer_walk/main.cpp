// Walks through the installer's wizard as a user does, for the demo: starts the installer
// with the elevation switch (the shell's prompt is not part of the walk) on a desktop of the
// walk's own, goes to the host versions, where the wizard has ticked every detected one, on
// through the summary to the installation, and closes the wizard with Finish. Each step is
// said on standard output, one line each, once the wizard shows what the step leads to, and a
// picture of the wizard is saved after each into PICTURES (installer-N-page.png).
//   installer_walk INSTALLER PICTURES
// Exit status: the installer's own; 10 when the wizard never showed, 11 when the installation
// failed, 12 when the installer did not end after Finish, 13 when the wizard did not show
// the page or the outcome a click leads to.

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "installer/installer_ui.h"
#include "lxsdk/base/handle_traits_win.h"
#include "lxsdk/math/ivec4.h"
#include "tools/standin_host/own_desktop.h"
#include "tools/standin_host/screen_snapshot.h"

namespace {

constexpr wchar_t wizard_title[] = L"Quorvel for After Effects Installer";
constexpr wchar_t failure_title[] = L"Failed to install";
constexpr wchar_t cancel_title[] = L"Exit Installer";

enum walk_exit : int { no_wizard = 10, install_failed = 11, did_not_end = 12, stuck = 13 };

using namespace std::chrono_literals;
using lxsdk::math::ivec4;

// A page is painted in a moment; an installation of two files takes about a second.
constexpr auto page_time = 10s;
constexpr auto install_time = 60s;

std::wstring pictures;

void say(char const* step) {
    std::printf("%s\n", step);
    std::fflush(stdout);
}

// The wizard's window as the walk finds it on the screen. The wizard lays itself out in
// 96-dpi units and scales them by its own resolution, so the ratio of its client area to
// its layout's size says where its buttons and pages are, whatever the machine's setting.
class wizard_view {
public:
    explicit wizard_view(HWND window_in) : window(window_in) {
        RECT client{};
        GetClientRect(window, &client);
        scale_x = static_cast<double>(client.right) / InstallerUI::window_rect.w;
        scale_y = static_cast<double>(client.bottom) / InstallerUI::window_rect.h;
    }

    // The centre of a rectangle of the layout, in client pixels.
    POINT centre(ivec4 const& units) const {
        return {static_cast<LONG>(std::lround((units.x + units.w / 2.0) * scale_x)),
                static_cast<LONG>(std::lround((units.y + units.h / 2.0) * scale_y))};
    }

    // What the screen shows of a rectangle of the layout now; empty when it cannot be read.
    std::vector<std::uint32_t> look(ivec4 const& units) const {
        POINT origin{static_cast<LONG>(std::lround(units.x * scale_x)),
                     static_cast<LONG>(std::lround(units.y * scale_y))};
        ClientToScreen(window, &origin);
        try {
            return standin::screen_snapshot(origin.x, origin.y,
                                            static_cast<int>(std::lround(units.w * scale_x)),
                                            static_cast<int>(std::lround(units.h * scale_y)))
                .pixels();
        } catch (std::exception const&) {
            return {};
        }
    }

    // Until the rectangle shows something `wanted` accepts, the same twice in a row so that
    // a paint still reaching the screen is not taken for the page; false when it never does
    // within `time`.
    template <class Wanted>
    bool wait_until(ivec4 const& units, Wanted const& wanted,
                    std::chrono::milliseconds time) const {
        auto const give_up = std::chrono::steady_clock::now() + time;
        std::vector<std::uint32_t> last = look(units);
        while (std::chrono::steady_clock::now() < give_up) {
            std::this_thread::sleep_for(100ms);
            std::vector<std::uint32_t> now = look(units);
            if (!now.empty() && now == last && wanted(now))
                return true;
            last = std::move(now);
        }
        return false;
    }

    bool wait_for_change(ivec4 const& units, std::vector<std::uint32_t> const& before,
                         std::chrono::milliseconds time) const {
        return wait_until(
            units, [&before](std::vector<std::uint32_t> const& now) { return now != before; },
            time);
    }

    // The toolkit reads the real cursor, so the click moves it there first.
    void click(ivec4 const& button) const {
        POINT const at = centre(button);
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
    }

    // The wizard as the user sees it, frame and caption included.
    void picture(wchar_t const* name) const {
        RECT r{};
        if (!GetWindowRect(window, &r))
            return;
        try {
            standin::screen_snapshot(r.left, r.top, r.right - r.left, r.bottom - r.top)
                .save_png(pictures + L"\\installer-" + name + L".png");
        } catch (std::exception const& error) {
            std::printf("no picture %ls: %s\n", name, error.what());
        }
    }

private:
    HWND window;
    double scale_x = 1;
    double scale_y = 1;
};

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

// Next, and the step said once the page it leads to is on the screen.
bool next_page(wizard_view const& wizard, char const* step, char const* stuck_on) {
    std::vector<std::uint32_t> const before = wizard.look(InstallerUI::page_rect);
    wizard.click(InstallerUI::next_button_rect);
    if (!wizard.wait_for_change(InstallerUI::page_rect, before, page_time)) {
        std::printf("Next: the wizard stayed on %s\n", stuck_on);
        return false;
    }
    say(step);
    return true;
}

int walk(HANDLE installer) {
    HWND const window = wait_for_window(wizard_title, 30s);
    if (!window) {
        say("the wizard did not open");
        return no_wizard;
    }
    wizard_view const wizard(window);
    // Until its first paint has reached the screen: the page shows text on its background.
    auto const painted = [](std::vector<std::uint32_t> const& now) {
        return std::any_of(now.begin(), now.end(),
                           [&now](std::uint32_t pixel) { return pixel != now.front(); });
    };
    if (!wizard.wait_until(InstallerUI::page_rect, painted, page_time)) {
        say("the wizard opened but showed no page");
        return stuck;
    }
    say("the wizard opened on its welcome page");
    wizard.picture(L"1-welcome");
    if (!next_page(wizard, "Next: the host versions, the detected ones ticked", "its welcome page"))
        return stuck;
    wizard.picture(L"2-versions");
    if (!next_page(wizard, "Next: the summary of what goes where", "the host versions"))
        return stuck;
    wizard.picture(L"3-summary");
    std::vector<std::uint32_t> const cancel = wizard.look(InstallerUI::cancel_button_rect);
    if (!next_page(wizard, "Next: the installation runs", "the summary"))
        return stuck;

    // Once the installation has ended, Cancel reads Finish; a failure asks first.
    auto const give_up = std::chrono::steady_clock::now() + install_time;
    while (!wizard.wait_for_change(InstallerUI::cancel_button_rect, cancel, 200ms)) {
        if (HWND const failure = FindWindowW(nullptr, failure_title);
            failure && IsWindowVisible(failure)) {
            say("the wizard said that the installation failed; answered No");
            wizard.picture(L"4-failed");
            PostMessageW(failure, WM_CLOSE, 0, 0);
            std::this_thread::sleep_for(400ms);
            wizard.click(InstallerUI::cancel_button_rect);
            return install_failed;
        }
        if (std::chrono::steady_clock::now() > give_up) {
            say("the installation did not end: Cancel never became Finish");
            return stuck;
        }
    }
    say("the installation ended: Cancel became Finish");
    wizard.picture(L"4-installed");
    wizard.click(InstallerUI::cancel_button_rect);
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

int run(wchar_t const* program) {
    // Pixels as the screen has them, whatever the machine's resolution, so that the
    // wizard's size is read unscaled.
    SetProcessDPIAware();
    // The installer's windows appear there, where the walk looks for them and pictures them.
    standin::own_desktop desktop(L"installer-walk");
    std::wstring command = L"\"" + std::wstring(program) + L"\" /UAC";
    std::wstring desktop_name = desktop.name();
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.lpDesktop = desktop_name.data();
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(program, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &info)) {
        std::fprintf(stderr, "installer_walk: cannot start the installer (error %lu)\n",
                     GetLastError());
        return 2;
    }
    lxsdk::utils::kernel_handle const thread(info.hThread);
    lxsdk::utils::kernel_handle const installer(info.hProcess);
    say("started the installer with /UAC");
    int const code = walk(installer.get());
    desktop.forget_size();
    // Nothing of the walk stays behind, whatever it found.
    if (WaitForSingleObject(installer.get(), 5000) != WAIT_OBJECT_0)
        TerminateProcess(installer.get(), 1);
    return code;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: installer_walk INSTALLER PICTURES\n");
        return 2;
    }
    pictures = argv[2];
    try {
        return run(argv[1]);
    } catch (std::exception const& error) {
        std::fprintf(stderr, "installer_walk: %s\n", error.what());
        return 2;
    }
}
