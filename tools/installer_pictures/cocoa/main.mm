// installer_pictures OUTPUT_FOLDER
// Paints the installer wizard's pages and outcomes on GNUstep into PNG files in
// OUTPUT_FOLDER (which must exist), as docs/pictures shows them beside the Windows ones:
// installer_gnustep_welcome.png, installer_gnustep_versions.png (three hosts found),
// installer_gnustep_success.png and installer_gnustep_failure.png (the second host's plug-in
// folder missing, the retry declined). The hosts are application folders of its own, named
// to the stand-in registry; the runs take the payload of this build's application bundle and
// install into a temporary folder.

#import <AppKit/AppKit.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "installer/installer_ui.h"
#include "installer/mac/launch_services_stand_in.h"
#include "installer/mac/system_mac.h"
#include "lxsdk/ui/event_manager.h"
#include "tools/window_snapshot/window_snapshot.h"

namespace {

using lxsdk::filesystem::file_path;

constexpr std::uint32_t popup_timer = 50;

struct host {
    char const* name;
    char const* version;
};
constexpr host hosts[] = {{"CC", "12.2.1"}, {"CC 2014", "13.0.2"}, {"CC 2015", "13.5.1"}};

// The hosts as application folders under `root`, each with its plug-in folder beside it
// unless the second is to fail, and the stand-in registry naming them.
void make_hosts(std::filesystem::path const& root, bool second_fails) {
    std::string listed;
    for (host const& h : hosts) {
        std::filesystem::path const folder = root / (std::string("Adobe After Effects ") + h.name);
        std::filesystem::path const application =
            folder / (std::string("Adobe After Effects ") + h.name + ".app");
        std::filesystem::create_directories(application / "Contents");
        std::ofstream(application / "Contents/Info.plist")
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
            << "<key>CFBundleSignature</key><string>FXTC</string>\n"
            << "<key>CFBundleVersion</key><string>" << h.version << "</string>\n"
            << "</dict>\n</plist>\n";
        if (!second_fails || &h != &hosts[1])
            std::filesystem::create_directories(folder / "Plug-ins");
        listed += (listed.empty() ? "" : ":") + application.string();
    }
    setenv(installer::stand_in::applications_variable, listed.c_str(), 1);
}

void snapshot(lxsdk::ui::window& w, std::filesystem::path const& folder, char const* file) {
    std::filesystem::path const path = folder / file;
    tools::save_window_snapshot(w, path.wstring());
    std::printf("installer_pictures: wrote %s\n", path.string().c_str());
}

// Through the pages to the progress page, where the run starts, and on until it has ended.
void run_to_the_end(InstallerUI& wizard) {
    wizard.set_page(InstallerUI::versions_page);
    wizard.set_page(InstallerUI::summary_page);
    wizard.set_page(InstallerUI::progress_page);
    auto const give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!wizard.system.done.load(std::memory_order_acquire)) {
        if (std::chrono::steady_clock::now() > give_up)
            throw std::runtime_error("the install run never ended");
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void pages(std::filesystem::path const& folder, std::filesystem::path const& root) {
    make_hosts(root / "pages", false);
    InstallerUI wizard;
    snapshot(wizard, folder, "installer_gnustep_welcome.png");
    wizard.set_page(InstallerUI::versions_page);
    snapshot(wizard, folder, "installer_gnustep_versions.png");
}

void success(std::filesystem::path const& folder, std::filesystem::path const& root) {
    make_hosts(root / "success", false);
    InstallerUI wizard;
    run_to_the_end(wizard);
    wizard.update_progress({});
    if (!wizard.finished)
        throw std::runtime_error("the successful run did not finish");
    snapshot(wizard, folder, "installer_gnustep_success.png");
}

// Escape in the popup the wizard opens over itself, from a timer of the wizard that the
// popup's own loop serves too: No, do not retry.
NSEvent* escape_key(NSWindow* window) {
    return [NSEvent keyEventWithType:NSKeyDown
                            location:NSZeroPoint
                       modifierFlags:0
                           timestamp:[NSDate timeIntervalSinceReferenceDate]
                        windowNumber:[window windowNumber]
                             context:nil
                          characters:@"\x1b"
         charactersIgnoringModifiers:@"\x1b"
                           isARepeat:NO
                             keyCode:53];
}

void failure(std::filesystem::path const& folder, std::filesystem::path const& root) {
    make_hosts(root / "failure", true);
    InstallerUI wizard;
    run_to_the_end(wizard);
    NSWindow* const own = static_cast<NSWindow*>(wizard.native_window->hwnd);
    bool answered = false;
    lxsdk::ui::event_object owner;
    lxsdk::ui::event_manager::instance().add_event(
        &wizard.get_root_widget(), &owner, lxsdk::ui::event_type::timer,
        [&](lxsdk::ui::event_info const& info) {
            NSWindow* const popup = [NSApp modalWindow];
            if (info.value != popup_timer || answered || !popup || popup == own)
                return;
            answered = true;
            [popup sendEvent:escape_key(popup)];
        });
    wizard.get_root_widget().add_timer(popup_timer, 20, false);
    wizard.update_progress({});
    wizard.get_root_widget().remove_timer(popup_timer);
    if (!answered || !wizard.finished)
        throw std::runtime_error("the failure was not asked about");
    snapshot(wizard, folder, "installer_gnustep_failure.png");
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: installer_pictures OUTPUT_FOLDER\n", stderr);
        return 2;
    }
    NSAutoreleasePool* const pool = [[NSAutoreleasePool alloc] init];
    [NSApplication sharedApplication];
    std::filesystem::path const folder = argv[1];
    std::filesystem::path const root =
        std::filesystem::temp_directory_path() / ("installer_pictures-" + std::to_string(getpid()));
    installer::set_payload_folder(file_path(LXINSTALLER_MAC_RESOURCES));
    // Only the hosts of the pictures, whatever the machine's list of host folders says.
    installer::set_host_paths_file(file_path());
    int failures = 0;
    using painter = void (*)(std::filesystem::path const&, std::filesystem::path const&);
    for (painter paint : {pages, success, failure}) {
        try {
            paint(folder, root);
        } catch (std::exception const& e) {
            std::fprintf(stderr, "installer_pictures: %s\n", e.what());
            ++failures;
        }
    }
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
    [pool release];
    return failures == 0 ? 0 : 1;
}
