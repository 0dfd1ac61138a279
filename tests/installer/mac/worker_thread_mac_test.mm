#import <Foundation/Foundation.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>

#include "lxsdk/base/handle_traits_posix.h"
#include "tests/installer/mac/mac_fixture.h"

namespace {

// GNUstep's notices of threads leaving it, posted on the thread that leaves, told apart by
// whether the worker's install had returned by then.
std::atomic<bool> install_returned{false};
std::atomic<int> left_in_install{0};
std::atomic<int> left_after_install{0};

} // namespace

@interface ThreadExitCounter : NSObject
- (void)threadWillExit:(NSNotification*)notification;
@end

@implementation ThreadExitCounter
- (void)threadWillExit:(NSNotification*)notification {
    (void)notification;
    if ([NSThread isMainThread])
        return;
    ++(install_returned.load() ? left_after_install : left_in_install);
}
@end

namespace mac_installer_testing {
namespace {

// Whatever the process writes to its standard error while the guard lives, kept in a file.
class captured_errors {
public:
    explicit captured_errors(file_path const& file) : path(file) {
        std::fflush(stderr);
        kept.reset(dup(STDERR_FILENO));
        std::FILE* const out = std::fopen(path.native().c_str(), "w");
        dup2(fileno(out), STDERR_FILENO);
        std::fclose(out);
    }
    ~captured_errors() { restore(); }
    captured_errors(captured_errors const&) = delete;
    captured_errors& operator=(captured_errors const&) = delete;

    std::string text() {
        restore();
        return lxsdk::filesystem::testing::read_file(path);
    }

private:
    void restore() {
        if (!kept)
            return;
        std::fflush(stderr);
        dup2(kept.get(), STDERR_FILENO);
        kept.reset();
    }

    file_path path;
    lxsdk::utils::descriptor kept;
};

using MacInstallationWorker = MacInstallerTest;

TEST_F(MacInstallationWorker, JoinsGNUstepWithAPoolForTheRunAndLeavesBeforeItEnds) {
    ThreadExitCounter* const counter = [[ThreadExitCounter alloc] init];
    [[NSNotificationCenter defaultCenter] addObserver:counter
                                             selector:@selector(threadWillExit:)
                                                 name:NSThreadWillExitNotification
                                               object:nil];
    slot_paths plugin_dirs;
    slot_paths script_dirs;
    plugin_dirs[7] = plugin_folder("host");
    script_dirs[7] = script_folder("host");
    install_returned = false;
    left_in_install = 0;
    left_after_install = 0;
    std::string errors;
    {
        captured_errors captured(root / "errors.txt");
        std::thread worker([&] {
            system.install(plugin_dirs, script_dirs, 1);
            install_returned = true;
        });
        worker.join();
        errors = captured.text();
    }
    [[NSNotificationCenter defaultCenter] removeObserver:counter];
    [counter release];

    EXPECT_EQ(system.get_status()[7], installer::installed);
    EXPECT_EQ(left_in_install.load(), 1);
    EXPECT_EQ(left_after_install.load(), 0);
    // What GNUstep says of an object autoreleased where no pool is.
    EXPECT_EQ(errors.find("without pool"), std::string::npos) << errors;
}

TEST_F(MacInstallationWorker, ARunOnAThreadGNUstepMadeLeavesItRegistered) {
    slot_paths plugin_dirs;
    slot_paths script_dirs;
    plugin_dirs[5] = plugin_folder("host");
    script_dirs[5] = script_folder("host");

    system.install(plugin_dirs, script_dirs, 1);

    EXPECT_EQ(system.get_status()[5], installer::installed);
    EXPECT_TRUE([NSThread isMainThread]);
    EXPECT_NE([NSThread currentThread], nil);
    // Autoreleasing still finds the main thread's pool.
    NSString* const made = [NSString stringWithFormat:@"%d", 7];
    EXPECT_NE(made, nil);
}

} // namespace
} // namespace mac_installer_testing
