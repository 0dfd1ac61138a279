#import "installer/mac/program/installer_app_delegate.h"

#include <exception>
#include <memory>
#include <string>

#include "installer/failure_reason.h"
#include "installer/installer_ui.h"
#include "installer/mac/program/wizard_script.h"
#include "lxsdk/ui/native_window.h"

namespace {

constexpr char const* installer_title = "Quorvel for After Effects Installer";

NSString* to_ns(std::string const& text) {
    NSString* const made = [[NSString alloc] initWithBytes:text.data()
                                                    length:text.size()
                                                  encoding:NSUTF8StringEncoding];
    return made ? [made autorelease] : @"";
}

// A plain alert of the system: it must work when the toolkit's own windows are what failed.
void show_failure(std::exception_ptr const& error) noexcept {
    try {
        NSRunAlertPanel(
            to_ns(installer_title), @"%@", @"OK", nil, nil,
            to_ns("The installer ran into a problem: " + installer::failure_reason(error)));
    } catch (...) {
    }
}

// Builds the wizard, runs it modally and destroys it, which waits for a run under way;
// `open` names it for as long as it exists.
void run_wizard(InstallerUI*& open) {
    struct forget {
        InstallerUI*& open;
        ~forget() { open = nullptr; }
    } const forget_at_end{open};
    InstallerUI installer;
    open = &installer;
    std::unique_ptr<wizard_script> script = wizard_script::from_environment(installer);
    installer.show_modal();
    script.reset();
}

} // namespace

@implementation InstallerAppDelegate

- (void)applicationDidFinishLaunching:(NSNotification*)notification {
    (void)notification;
    // What a view, a timer or a modal loop caught: the wizard goes on, but the user hears of
    // it.
    lxsdk::ui::native_window::set_error_sink(show_failure);
    try {
        run_wizard(wizard);
    } catch (...) {
        show_failure(std::current_exception());
    }
    lxsdk::ui::native_window::set_error_sink(nullptr);
    // The wizard's own end (Finish, a confirmed Cancel) only hides its window: nothing is
    // left for the application to show.
    [NSApp terminate:self];
}

- (BOOL)applicationShouldTerminateAfterLastWindowClosed:(NSApplication*)sender {
    (void)sender;
    return YES;
}

// Asked when the last window closes as well as by a request to quit. With the wizard gone
// nothing is left to wait for. While it exists the application never ends under it: the
// answer is no, and the application terminates once the wizard has gone. A wizard that is
// idle in front is ended here, so that it goes at once; one with a run under way or with a
// question open carries on, and a run is never cut short.
- (NSApplicationTerminateReply)applicationShouldTerminate:(NSApplication*)sender {
    (void)sender;
    if (!wizard)
        return NSTerminateNow;
    try {
        NSWindow* const window = static_cast<NSWindow*>(wizard->native_window->hwnd);
        if (!wizard->worker.joinable() && wizard->native_window->modal &&
            [NSApp modalWindow] == window)
            wizard->end_modal(0);
    } catch (...) {
        lxsdk::ui::native_window::report_current_exception();
    }
    return NSTerminateCancel;
}

@end
