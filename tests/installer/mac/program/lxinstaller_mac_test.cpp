// lxinstaller_mac as a user runs it: the application bundle of this build, started as a process
// of its own, finds a fixture host through the stand-in registry and installs into it, driven
// by the script of user actions its test hook plays (LX_INSTALLER_SCRIPT), which says what it
// did and saw on the application's standard output.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/temp_folder.h"

extern char** environ;

namespace {

using lxsdk::filesystem::file_path;
using lxsdk::filesystem::testing::is_folder;
using lxsdk::filesystem::testing::read_file;
using lxsdk::filesystem::testing::std_path;
using lxsdk::filesystem::testing::temp_folder;
using lines = std::vector<std::string>;

constexpr char bundle_plugin[] = "/Resources/Quorvel.plugin/Contents/Info.plist";
// Longer than any script here takes by far, slow tool included.
constexpr auto run_time = std::chrono::seconds(60);

lines lines_of(std::string const& text) {
    lines found;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        found.push_back(line);
    return found;
}

std::string bundle_folder() {
    std::string const executable = LXINSTALLER_MAC;
    return executable.substr(0, executable.rfind('/'));
}

struct ending {
    bool exited = false;
    int status = -1;
    lines said;
    // What the application wrote to its error output, but for the display back end's notes
    // at start.
    std::string errors;
};

// One way of playing the wizard: the script, whether the copy tool is slow, what the script
// says, and whether the host ends up installed.
struct ending_case {
    char const* why;
    char const* script;
    bool slow_copy;
    lines said;
    bool installs;
};

class MacInstallerApplication : public ::testing::Test {
protected:
    MacInstallerApplication() {
        std::filesystem::create_directories(std_path(application.append(file_path("Contents"))));
        lxsdk::filesystem::testing::write_file(
            application.append(file_path("Contents/Info.plist")),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
            "<key>CFBundleSignature</key><string>FXTC</string>\n"
            "<key>CFBundleVersion</key><string>13.5.1</string>\n</dict>\n</plist>\n");
        std::filesystem::create_directories(std_path(plugin_folder));
    }

    // Plays the case on a host with nothing installed yet: the application must have ended by
    // itself, after the script's last step, having installed the host or left it alone.
    void check(ending_case const& test) const {
        SCOPED_TRACE(test.why);
        std::filesystem::remove_all(std_path(plugin_folder.append(file_path("Lumivex"))));
        std::filesystem::remove_all(std_path(script_folder));
        std::filesystem::remove(std_path(log_file));
        ending const result = play(test.script, test.slow_copy);
        EXPECT_TRUE(result.exited) << "the application was still there";
        EXPECT_TRUE(WIFEXITED(result.status) && WEXITSTATUS(result.status) == 0);
        EXPECT_EQ(result.said, test.said) << result.errors;
        if (test.installs)
            expect_installed();
        else
            expect_nothing_installed();
    }

    // Starts the application with the script and waits for it to end; one that is still there
    // when the run's time is up is killed.
    ending play(std::string const& script, bool slow_copy) const {
        std::vector<std::string> variables;
        for (char** variable = environ; *variable; ++variable)
            if (std::strncmp(*variable, "LX_", 3) != 0)
                variables.emplace_back(*variable);
        variables.push_back("LX_INSTALLER_SCRIPT=" + script);
        variables.push_back("LX_STAND_IN_APPLICATIONS=" + application.native());
        variables.push_back("LX_STAND_IN_LOG=" + log_file.native());
        if (slow_copy)
            variables.push_back("LX_STAND_IN_SLOW_TOOL=/usr/bin/ditto");
        std::vector<char*> environment;
        for (std::string& variable : variables)
            environment.push_back(variable.data());
        environment.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, said_file.native().c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, errors_file.native().c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        char program[] = LXINSTALLER_MAC;
        char* arguments[] = {program, nullptr};
        pid_t child = 0;
        int const started =
            posix_spawn(&child, program, &actions, nullptr, arguments, environment.data());
        posix_spawn_file_actions_destroy(&actions);
        ending result;
        EXPECT_EQ(started, 0) << "the application did not start";
        if (started != 0)
            return result;
        auto const give_up = std::chrono::steady_clock::now() + run_time;
        while (!result.exited && std::chrono::steady_clock::now() < give_up) {
            result.exited = waitpid(child, &result.status, WNOHANG) == child;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (!result.exited) {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
        }
        result.said = lines_of(read_file(said_file));
        for (std::string const& line : lines_of(read_file(errors_file)))
            if (line.find("Failed to determine offsets") == std::string::npos)
                result.errors += line + "\n";
        return result;
    }

    // The stand-in authorization's calls, one line each; none when nothing asked for rights.
    lines calls() const {
        return is_folder(root.path()) && std::filesystem::exists(std_path(log_file))
                   ? lines_of(read_file(log_file))
                   : lines{};
    }

    // The whole installation into the fixture host: the bundle over where an old one would
    // be, the panel script from the package, every tool once, and the rights freed at the end.
    void expect_installed() const {
        std::string const target = plugin_folder.native() + "/Lumivex/Quorvel.plugin";
        EXPECT_EQ(read_file(file_path(target + "/Contents/Info.plist")),
                  read_file(file_path(bundle_folder() + bundle_plugin)));
        EXPECT_EQ(read_file(script_folder.append(file_path("ScriptUI Panels/Quorvel.jsx"))),
                  read_file(file_path(PANEL_SCRIPT)));
        EXPECT_EQ(
            calls(),
            (lines{"AuthorizationCreate\t0", "AuthorizationCopyRights\tsystem.privilege.admin\t19",
                   "/bin/mkdir\t--\t" + plugin_folder.native() + "/Lumivex",
                   "/bin/rm\t-rf\t--\t" + target,
                   "/usr/bin/ditto\t" + bundle_folder() + "/Resources/Quorvel.plugin\t" + target,
                   "AuthorizationFree\t8"}));
    }

    void expect_nothing_installed() const {
        EXPECT_FALSE(is_folder(plugin_folder.append(file_path("Lumivex"))));
        EXPECT_FALSE(is_folder(script_folder));
        EXPECT_EQ(calls(), lines{});
    }

    temp_folder root;
    file_path const host = root / "Adobe After Effects CC 2015";
    file_path const application = host.append(file_path("Adobe After Effects CC 2015.app"));
    file_path const plugin_folder = host.append(file_path("Plug-ins"));
    file_path const script_folder = host.append(file_path("Scripts"));
    file_path const log_file = root / "calls.log";
    file_path const said_file = root / "said.txt";
    file_path const errors_file = root / "errors.txt";
};

lines const through_the_pages = {"shown: page 0", "next: page 1", "next: page 2", "next: page 3"};

lines after_the_pages(lines const& more) {
    lines said = through_the_pages;
    said.insert(said.end(), more.begin(), more.end());
    return said;
}

constexpr char success[] = "finished: Quorvel for After Effects was successfully installed.";

TEST_F(MacInstallerApplication, ShowsTheWizardAndQuitsWhenItEnds) {
    ending_case const cases[] = {
        {"Finish after the installation", "next next next finished cancel", false,
         after_the_pages({success, "cancel: Finish"}), true},
        {"a confirmed Cancel on the welcome page",
         "cancel confirm",
         false,
         {"shown: page 0", "cancel: Cancel", "confirm: Exit Installer"},
         false},
        {"a request to quit before any run",
         "next quit",
         false,
         {"shown: page 0", "next: page 1", "quit"},
         false},
    };
    for (ending_case const& test : cases)
        check(test);
}

// The copy tool takes two seconds here: whatever ends the wizard during it, the application
// stays until the run has ended, so the panel script, unpacked after the copy, is in place
// and the rights are freed.
TEST_F(MacInstallerApplication, ARunUnderWayEndsBeforeTheApplicationDoes) {
    ending_case const cases[] = {
        {"the close box", "next next next installing close", true,
         after_the_pages({"installing: CC2015", "close"}), true},
        {"a confirmed Cancel, which waits for the run", "next next next installing cancel confirm",
         true, after_the_pages({"installing: CC2015", "cancel: Cancel", "confirm: Exit Installer"}),
         true},
        {"a request to quit, refused", "next next next installing quit finished cancel", true,
         after_the_pages({"installing: CC2015", "quit", success, "cancel: Finish"}), true},
    };
    for (ending_case const& test : cases)
        check(test);
}

} // namespace
