#pragma once

// Fixture hosts and a fixture payload for the macOS installation system, with the GNUstep
// stand-ins of the application registry and the administrator authorization scripted
// through their environment.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "installer/mac/authorization_stand_in.h"
#include "installer/mac/launch_services_stand_in.h"
#include "installer/mac/system_mac.h"
#include "installer/system.h"
#include "tests/installer/wizard_run.h"
#include "tests/support/scoped_hook.h"
#include "tests/support/temp_folder.h"
#include "tools/lxpack/package_writer.h"

namespace mac_installer_testing {

using installer::slot_paths;
using installer::slot_status;
using lxsdk::filesystem::file_path;
using lxsdk::filesystem::testing::std_path;
using lxsdk::filesystem::testing::temp_folder;
using lxsdk::filesystem::testing::write_file;

// An environment variable set (or removed, for a null value) for the life of the guard.
class scoped_environment {
public:
    scoped_environment(char const* variable, char const* value) : name(variable) {
        if (char const* const old = std::getenv(variable))
            saved = old;
        set(value);
    }
    ~scoped_environment() { set(saved ? saved->c_str() : nullptr); }
    scoped_environment(scoped_environment const&) = delete;
    scoped_environment& operator=(scoped_environment const&) = delete;

private:
    void set(char const* value) const {
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }

    char const* name;
    std::optional<std::string> saved;
};

inline void make_folders(file_path const& folder) {
    std::filesystem::create_directories(std_path(folder));
}

// A property list in XML holding the entries of body (key and value elements).
inline std::string property_list(std::string const& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<plist version=\"1.0\">\n<dict>\n" +
           body + "</dict>\n</plist>\n";
}
inline std::string text_entry(std::string const& key, std::string const& value) {
    return "<key>" + key + "</key><string>" + value + "</string>\n";
}

// Everything below a folder: relative names, folders ending in '/' with no content.
inline std::map<std::string, std::string> tree(file_path const& folder) {
    std::map<std::string, std::string> entries;
    std::filesystem::path const base = std_path(folder);
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(base, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        std::string const name = it->path().lexically_relative(base).string();
        if (it->is_directory())
            entries[name + "/"] = "";
        else
            entries[name] = lxsdk::filesystem::testing::read_file(file_path(it->path().string()));
    }
    return entries;
}

// The panel script the fixture package carries, with its stamped times.
inline constexpr char panel_script[] = "// the panel script\n";
inline constexpr std::int64_t script_created = 1'400'000'000;
inline constexpr std::int64_t script_modified = 1'500'000'000;

// Files in the fixture's 64-bit bundle, with names long enough that the copy tool's report
// of them outgrows what a pipe holds.
inline constexpr int bundle_files = 800;

// Runs of the installation system as the wizard makes them, against a payload folder and
// hosts' folders under a temporary folder, with every stand-in call logged there.
class MacInstallerTest : public ::testing::Test {
protected:
    MacInstallerTest() { make_payload(); }

    file_path payload(std::string const& entry) const { return root / ("payload/" + entry); }

    // A host's plug-in folder, made unless it is to be missing.
    file_path plugin_folder(std::string const& host, bool made = true) const {
        file_path const folder = root / (host + "/Plug-ins");
        if (made)
            make_folders(folder);
        return folder;
    }
    // A host's script folder, not made: the installation makes it.
    file_path script_folder(std::string const& host) const { return root / (host + "/Scripts"); }

    static std::string installed_bundle(file_path const& plugin_folder) {
        return plugin_folder.append(file_path("Lumivex/Quorvel.plugin")).native();
    }
    static file_path installed_script(file_path const& script_folder) {
        return script_folder.append(file_path("ScriptUI Panels/Quorvel.jsx"));
    }

    slot_status run(slot_paths const& plugin_dirs, slot_paths const& script_dirs,
                    int use_64bit = 1) {
        return installer::testing::run_as_wizard(system, plugin_dirs, script_dirs, use_64bit);
    }

    // The stand-ins' calls so far, one line each, and then the log is emptied.
    std::vector<std::string> take_log() const {
        std::vector<std::string> lines;
        std::ifstream in(std_path(log_file));
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        in.close();
        std::filesystem::remove(std_path(log_file));
        return lines;
    }

    // Whether a child of this process is left over: running, or ended and never reaped.
    static bool child_left() {
        int status = 0;
        return !(waitpid(-1, &status, WNOHANG) == -1 && errno == ECHILD);
    }

    temp_folder root;
    file_path const log_file = root / "calls.log";
    installer::System system;

private:
    void make_payload() const {
        make_folders(payload("Quorvel.plugin/Contents/Resources"));
        write_file(payload("Quorvel.plugin/Contents/Info.plist"),
                   property_list(text_entry("CFBundleIdentifier", "fixture.quorvel")));
        for (int i = 0; i < bundle_files; ++i)
            write_file(payload("Quorvel.plugin/Contents/Resources/" + std::to_string(i) +
                               std::string(180, 'r')),
                       "resource " + std::to_string(i));
        make_folders(payload("Quorvel32.plugin/Contents"));
        write_file(payload("Quorvel32.plugin/Contents/Info.plist"),
                   property_list(text_entry("CFBundleIdentifier", "fixture.quorvel32")));
        lxpack::package_writer package;
        package.add_folder("ScriptUI Panels");
        package.add_file("ScriptUI Panels\\Quorvel.jsx", panel_script, script_created,
                         script_modified);
        write_file(payload("scripts.lxpack"), package.bytes());
        write_file(payload("AEFile.aep"), "a placeholder project");
    }

    scoped_setting<file_path, decltype(&installer::set_payload_folder)> const payload_hook{
        &installer::set_payload_folder, root / "payload"};
    scoped_setting<file_path, decltype(&installer::set_host_paths_file)> const paths_hook{
        &installer::set_host_paths_file, root / "paths.plist"};
    // Nothing scripted unless a test says so.
    scoped_environment const logged{installer::stand_in::log_variable, log_file.native().c_str()};
    scoped_environment const no_applications{installer::stand_in::applications_variable, nullptr};
    scoped_environment const none_refused{installer::stand_in::refused_call_variable, nullptr};
    scoped_environment const none_failing{installer::stand_in::failing_tool_variable, nullptr};
    scoped_environment const none_slow{installer::stand_in::slow_tool_variable, nullptr};
};

} // namespace mac_installer_testing
