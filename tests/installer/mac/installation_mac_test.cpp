#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/installer/mac/mac_fixture.h"

namespace mac_installer_testing {
namespace {

using lxsdk::filesystem::testing::exists;
using lxsdk::filesystem::testing::read_file;

constexpr char create_call[] = "AuthorizationCreate\t0";
constexpr char rights_call[] = "AuthorizationCopyRights\tsystem.privilege.admin\t19";
constexpr char free_call[] = "AuthorizationFree\t8";

// The three command lines that install a slot's bundle, as the log shows them.
std::vector<std::string> plugin_commands(file_path const& plugin_folder,
                                         std::string const& bundle) {
    std::string const maker_folder = plugin_folder.native() + "/Lumivex";
    std::string const target = maker_folder + "/Quorvel.plugin";
    return {"/bin/mkdir\t--\t" + maker_folder, "/bin/rm\t-rf\t--\t" + target,
            "/usr/bin/ditto\t" + bundle + "\t" + target};
}

std::vector<std::string> tool_lines(std::vector<std::string> const& log) {
    std::vector<std::string> tools;
    for (std::string const& line : log)
        if (line.starts_with("/"))
            tools.push_back(line);
    return tools;
}

std::int64_t modification_time(file_path const& path) {
    struct stat status {};
    return stat(path.native().c_str(), &status) == 0 ? status.st_mtime : -1;
}

using MacInstallation = MacInstallerTest;

TEST_F(MacInstallation, CopiesTheBundleOverAnOldOneAndUnpacksTheScriptIntoEveryChosenHost) {
    slot_paths plugin_dirs;
    slot_paths script_dirs;
    std::size_t const chosen[] = {5, 7};
    for (std::size_t slot : chosen) {
        plugin_dirs[slot] = plugin_folder("AE" + std::to_string(slot));
        script_dirs[slot] = script_folder("AE" + std::to_string(slot));
    }
    // An earlier installation's bundle, with a file the new one does not have.
    make_folders(file_path(installed_bundle(plugin_dirs[7]) + "/Contents"));
    write_file(file_path(installed_bundle(plugin_dirs[7]) + "/Contents/stale"), "old");

    EXPECT_EQ(run(plugin_dirs, script_dirs), (slot_status{0, 0, 0, 0, 0, 2, 0, 2, 0, 0}));

    auto const bundle = tree(payload("Quorvel.plugin"));
    ASSERT_EQ(bundle.size(), std::size_t{bundle_files + 3});
    std::vector<std::string> expected_log = {create_call, rights_call};
    for (std::size_t slot : chosen) {
        SCOPED_TRACE("slot " + std::to_string(slot));
        EXPECT_TRUE(tree(file_path(installed_bundle(plugin_dirs[slot]))) == bundle);
        file_path const script = installed_script(script_dirs[slot]);
        EXPECT_EQ(read_file(script), panel_script);
        EXPECT_EQ(modification_time(script), script_modified);
        for (std::string& line :
             plugin_commands(plugin_dirs[slot], payload("Quorvel.plugin").native()))
            expected_log.push_back(line);
    }
    expected_log.push_back(free_call);
    EXPECT_EQ(take_log(), expected_log);
    EXPECT_FALSE(child_left());
}

TEST_F(MacInstallation, EachSlotGetsTheBundleOfItsHost) {
    struct bundle_case {
        std::size_t slot;
        int use_64bit;
        char const* bundle;
    };
    bundle_case const cases[] = {
        {0, 1, "Quorvel32.plugin"},
        {2, 0, "Quorvel.plugin"},
        {installer::custom_slot, 0, "Quorvel32.plugin"},
        {installer::custom_slot, 1, "Quorvel.plugin"},
    };
    for (bundle_case const& test : cases) {
        SCOPED_TRACE("slot " + std::to_string(test.slot) + ", 64-bit " +
                     std::to_string(test.use_64bit));
        std::string const host =
            "host " + std::to_string(test.slot) + std::to_string(test.use_64bit);
        slot_paths plugin_dirs;
        slot_paths script_dirs;
        plugin_dirs[test.slot] = plugin_folder(host);
        script_dirs[test.slot] = script_folder(host);

        EXPECT_EQ(run(plugin_dirs, script_dirs, test.use_64bit)[test.slot], installer::installed);
        EXPECT_TRUE(tree(file_path(installed_bundle(plugin_dirs[test.slot]))) ==
                    tree(payload(test.bundle)));
        take_log();
    }
}

TEST_F(MacInstallation, ARefusedAuthorizationMarksEveryChosenSlotAndRunsNothing) {
    struct refusal_case {
        char const* refused_call;
        std::vector<std::string> log;
    };
    refusal_case const cases[] = {
        {"AuthorizationCopyRights", {create_call, rights_call, free_call}},
        // Nothing was created, so nothing is freed.
        {"AuthorizationCreate", {create_call}},
    };
    for (refusal_case const& test : cases) {
        SCOPED_TRACE(test.refused_call);
        scoped_environment const refused(installer::stand_in::refused_call_variable,
                                         test.refused_call);
        slot_paths plugin_dirs;
        slot_paths script_dirs;
        for (std::size_t slot : {std::size_t{2}, std::size_t{6}}) {
            plugin_dirs[slot] = plugin_folder("refused " + std::to_string(slot));
            script_dirs[slot] = script_folder("refused " + std::to_string(slot));
        }
        // The custom slot with only a script folder chosen.
        script_dirs[installer::custom_slot] = script_folder("refused custom");

        EXPECT_EQ(run(plugin_dirs, script_dirs), (slot_status{0, 0, 400, 0, 0, 0, 400, 0, 0, 400}));
        EXPECT_TRUE(system.done.load());
        EXPECT_EQ(take_log(), test.log);
        for (std::size_t slot : {std::size_t{2}, std::size_t{6}, installer::custom_slot}) {
            EXPECT_FALSE(exists(plugin_dirs[slot].append(file_path("Lumivex"))));
            EXPECT_FALSE(exists(script_dirs[slot]));
        }
    }
}

TEST_F(MacInstallation, AFailingToolEndsTheRunAtItsSlotOnceTheToolHasEnded) {
    struct failing_case {
        char const* tool;
        // How many of the slot's three commands ran.
        std::ptrdiff_t commands;
    };
    failing_case const cases[] = {
        {"/usr/bin/ditto", 3},
        {"/bin/rm", 2},
        // The maker folder is missing then, and the copy into it fails.
        {"/bin/mkdir", 3},
    };
    for (failing_case const& test : cases) {
        SCOPED_TRACE(test.tool);
        scoped_environment const failing(installer::stand_in::failing_tool_variable, test.tool);
        slot_paths plugin_dirs;
        slot_paths script_dirs;
        for (std::size_t slot : {std::size_t{4}, std::size_t{6}}) {
            std::string const host = std::string(test.tool) + " fails " + std::to_string(slot);
            plugin_dirs[slot] = plugin_folder(host.substr(1));
            script_dirs[slot] = script_folder(host.substr(1));
        }

        EXPECT_EQ(run(plugin_dirs, script_dirs), (slot_status{0, 0, 0, 0, 401, 0, 0, 0, 0, 0}));
        std::vector<std::string> expected_log = {create_call, rights_call};
        std::vector<std::string> const commands =
            plugin_commands(plugin_dirs[4], payload("Quorvel.plugin").native());
        expected_log.insert(expected_log.end(), commands.begin(), commands.begin() + test.commands);
        expected_log.push_back(free_call);
        EXPECT_EQ(take_log(), expected_log);
        EXPECT_FALSE(exists(script_dirs[4]));
        EXPECT_FALSE(exists(plugin_dirs[6].append(file_path("Lumivex"))));
        // Every tool was waited for, the lingering failure too.
        EXPECT_FALSE(child_left());
    }
}

TEST_F(MacInstallation, AMissingBundleOrAFolderNotNamedFromTheRootFailsWithoutStrayWrites) {
    struct folder_case {
        char const* name;
        char const* plugin_folder; // "host" for a host's folder
        char const* script_folder;
        int use_64bit;
        int code;
        // Whether the plug-in's commands ran.
        bool tools_ran;
    };
    folder_case const cases[] = {
        {"the plug-in bundle missing from the payload", "host", "host", 0, 401, false},
        {"no plug-in folder", "", "host", 1, 401, false},
        {"a relative plug-in folder", "Plug-ins", "host", 1, 401, false},
        {"no script folder", "host", "", 1, 120, true},
        {"a relative script folder", "host", "Scripts", 1, 120, true},
    };
    std::filesystem::remove_all(std_path(payload("Quorvel32.plugin")));
    // Where relative folders would lead.
    temp_folder const working;
    std::filesystem::path const saved = std::filesystem::current_path();
    std::filesystem::current_path(std_path(working.path()));
    for (folder_case const& test : cases) {
        SCOPED_TRACE(test.name);
        std::string const host = test.name;
        slot_paths plugin_dirs;
        slot_paths script_dirs;
        auto const folder = [](char const* given, file_path const& of_host) {
            return std::string(given) == "host" ? of_host : file_path(given);
        };
        plugin_dirs[installer::custom_slot] = folder(test.plugin_folder, plugin_folder(host));
        script_dirs[installer::custom_slot] = folder(test.script_folder, script_folder(host));

        EXPECT_EQ(run(plugin_dirs, script_dirs, test.use_64bit)[installer::custom_slot], test.code);
        EXPECT_EQ(tool_lines(take_log()).size(), test.tools_ran ? 3u : 0u);
        EXPECT_TRUE(std::filesystem::is_empty(std_path(working.path())));
        EXPECT_FALSE(exists(script_folder(host)));
        EXPECT_EQ(exists(file_path(installed_bundle(plugin_folder(host)))), test.tools_ran);
    }
    std::filesystem::current_path(saved);
}

TEST_F(MacInstallation, ThePackageReadersCodeIsTheSlots) {
    struct package_case {
        char const* name;
        char const* package; // null: none in the payload
        int code;
    };
    package_case const cases[] = {
        {"no package", nullptr, 110},
        {"not a package", "four bytes and more", 111},
    };
    for (package_case const& test : cases) {
        SCOPED_TRACE(test.name);
        std::filesystem::remove(std_path(payload("scripts.lxpack")));
        if (test.package)
            write_file(payload("scripts.lxpack"), test.package);
        slot_paths plugin_dirs;
        slot_paths script_dirs;
        plugin_dirs[8] = plugin_folder(test.name);
        script_dirs[8] = script_folder(test.name);
        plugin_dirs[9] = plugin_folder(std::string(test.name) + " too");
        script_dirs[9] = script_folder(std::string(test.name) + " too");

        EXPECT_EQ(run(plugin_dirs, script_dirs),
                  (slot_status{0, 0, 0, 0, 0, 0, 0, 0, test.code, 0}));
        EXPECT_EQ(take_log().back(), free_call);
    }
}

TEST_F(MacInstallation, ARunWithoutSlotsAsksForNoRights) {
    EXPECT_EQ(run({}, {}), slot_status{});
    EXPECT_TRUE(system.done.load());
    EXPECT_TRUE(take_log().empty());
}

} // namespace
} // namespace mac_installer_testing
