#include "lxsdk/ui/file_browser.h"

#import <AppKit/AppKit.h>

#include <stdexcept>

#include "lxsdk/ui/cocoa/autorelease_scope.h"

namespace lxsdk::filesystem {

namespace {

char const* const folder_dialog_failed = "unable to create the folder \"select\" dialog box";

// The chosen folder, or an empty path when the user cancels. AppKit reports what goes wrong
// by raising an NSException, which this leaves to the caller.
file_path run_folder_panel(utils::string_view title) {
    NSOpenPanel* const panel = [NSOpenPanel openPanel];
    if (!panel)
        throw std::runtime_error(folder_dialog_failed);
    [panel setCanChooseDirectories:YES];
    [panel setCanCreateDirectories:YES];
    [panel setCanChooseFiles:NO];
    // The title names the confirming button. Text Foundation refuses leaves the panel's own.
    NSString* const prompt = [[[NSString alloc] initWithBytes:title.data()
                                                       length:static_cast<NSUInteger>(title.size())
                                                     encoding:NSUTF8StringEncoding] autorelease];
    if (prompt)
        [panel setPrompt:prompt];
    if ([panel runModal] != NSModalResponseOK)
        return {};
    char const* const chosen = [[[panel URL] path] fileSystemRepresentation];
    if (!chosen)
        throw std::runtime_error(folder_dialog_failed);
    return file_path(chosen);
}

} // namespace

// The owner and the initial folder are not used: the panel is modal to the application and
// opens where the user last was.
file_path file_browser::folder_select_dialog(ui::window const*, utils::string_view title,
                                             file_path const&) {
    ui::autorelease_scope const scope;
    try {
        return run_folder_panel(title);
    } catch (...) {
        // What AppKit raises arrives here too: GCC's Objective-C++ catches an NSException
        // only as a foreign exception (its @catch crashes on one under GNUstep).
    }
    throw std::runtime_error(folder_dialog_failed);
}

std::vector<file_path> file_browser::file_save_dialog(ui::window const*, utils::string_view,
                                                      std::vector<file_filter> const&, int,
                                                      utils::string_view) {
    throw std::runtime_error("unable to create the file \"save\" dialog box");
}

} // namespace lxsdk::filesystem
