// The folder dialog through the real open panel, answered from the run loop while it runs
// modally, as the user would answer it.

#import <AppKit/AppKit.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "lxsdk/ui/file_browser.h"
#include "tests/support/temp_folder.h"

// How the panel was set up when it ran.
struct panel_seen {
    bool answered = false;
    bool chooses_directories = false;
    bool chooses_files = false;
    bool creates_directories = false;
    std::string prompt;
};

// Waits for the open panel to run, notes how it was set up, then goes to `folder` and
// presses OK there, or presses Cancel when there is no folder. GNUstep's panel sometimes
// lets a press pass while it still loads its folder, so the answer is repeated on every tick
// until the run ends. Gives up after a while by aborting the run, so that a panel that never
// shows or never closes fails the test instead of hanging it.
@interface PanelAnswerer : NSObject {
@public
    NSString* folder;
    panel_seen* seen;
    int ticks;
}
- (void)answer:(NSTimer*)timer;
@end

@implementation PanelAnswerer
- (void)answer:(NSTimer*)timer {
    constexpr int give_up_ticks = 200;
    NSWindow* const modal = [NSApp modalWindow];
    if (++ticks >= give_up_ticks) {
        [timer invalidate];
        if (modal)
            [NSApp abortModal];
        return;
    }
    if (![modal isKindOfClass:[NSOpenPanel class]])
        return;
    NSOpenPanel* const panel = static_cast<NSOpenPanel*>(modal);
    if (!seen->answered) {
        seen->answered = true;
        seen->chooses_directories = [panel canChooseDirectories];
        seen->chooses_files = [panel canChooseFiles];
        seen->creates_directories = [panel canCreateDirectories];
        char const* const text = [[panel prompt] UTF8String];
        seen->prompt = text ? text : "";
    }
    if (folder) {
        [panel setDirectory:folder];
        [panel ok:nil];
    } else {
        [panel cancel:nil];
    }
}
@end

namespace {

using lxsdk::filesystem::file_browser;
using lxsdk::filesystem::file_path;
using lxsdk::filesystem::testing::temp_folder;

enum class answer { ok, cancel };

// Runs the folder dialog with an answerer on the run loop's timers, removed again however
// the dialog ends.
file_path run_answered(lxsdk::utils::string_view title, answer how, std::string const& folder,
                       panel_seen& seen) {
    PanelAnswerer* const answerer = [[PanelAnswerer alloc] init];
    answerer->seen = &seen;
    answerer->folder = how == answer::ok ? [NSString stringWithUTF8String:folder.c_str()] : nil;
    NSTimer* const timer = [NSTimer timerWithTimeInterval:0.05
                                                   target:answerer
                                                 selector:@selector(answer:)
                                                 userInfo:nil
                                                  repeats:YES];
    [[NSRunLoop currentRunLoop] addTimer:timer forMode:NSModalPanelRunLoopMode];
    [[NSRunLoop currentRunLoop] addTimer:timer forMode:NSDefaultRunLoopMode];
    struct cleanup {
        NSTimer* timer;
        PanelAnswerer* answerer;
        ~cleanup() {
            [timer invalidate];
            [answerer release];
        }
    } const done{timer, answerer};
    return file_browser::folder_select_dialog(nullptr, title, {});
}

TEST(CocoaFolderDialog, GivesTheFolderOkWasPressedInAndNothingOnCancel) {
    temp_folder folder;
    std::string const plain = (folder / "plain").native();
    std::string const accented = (folder / "caf\xC3\xA9 \xE2\x82\xAC").native();
    std::filesystem::create_directory(plain);
    std::filesystem::create_directory(accented);
    // The Cancel comes last: GNUstep's one shared panel still holds the folder of the OK
    // before it.
    struct {
        char const* why;
        answer how;
        std::string folder;
        std::string expected;
    } const cases[] = {
        {"OK in a folder", answer::ok, plain, plain},
        {"OK in a folder named outside ASCII", answer::ok, accented, accented},
        {"Cancel", answer::cancel, plain, ""},
    };
    // Only the first ten bytes are the title: the rest must not reach the panel.
    char const title_text[] = "Pick \xC3\xA9t\xC3\xA9|not the title";
    lxsdk::utils::string_view const title(title_text, 10);

    for (auto const& c : cases) {
        panel_seen seen;
        file_path const chosen = run_answered(title, c.how, c.folder, seen);
        ASSERT_TRUE(seen.answered) << c.why << ": no open panel ran";
        EXPECT_EQ(chosen.native(), c.expected) << c.why;
        EXPECT_TRUE(seen.chooses_directories) << c.why;
        EXPECT_FALSE(seen.chooses_files) << c.why;
        EXPECT_TRUE(seen.creates_directories) << c.why;
        EXPECT_EQ(seen.prompt, "Pick \xC3\xA9t\xC3\xA9") << c.why;
    }
}

} // namespace
