#import <Foundation/Foundation.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/installer/mac/mac_fixture.h"

namespace mac_installer_testing {
namespace {

using StandIns = MacInstallerTest;

OSStatus copy_administrator_right(AuthorizationRef authorization) {
    AuthorizationItem right = {"system.privilege.admin", 0, nullptr, 0};
    AuthorizationRights const rights = {1, &right};
    return AuthorizationCopyRights(authorization, &rights, nullptr, kAuthorizationFlagExtendRights,
                                   nullptr);
}

// Reads a started tool's output to its end and reaps it: whether it exited with 0.
bool tool_succeeded(std::FILE* output) {
    char buffer[256];
    while (std::fread(buffer, 1, sizeof buffer, output) > 0) {
    }
    std::fclose(output);
    int status = -1;
    return waitpid(-1, &status, 0) > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(StandIns, TheAuthorizationRunsOnlyTheThreeToolsAndOnlyOnceRightsAreCopied) {
    struct tool_case {
        char const* name;
        char const* tool;
        bool rights_copied;
        OSStatus result;
    };
    tool_case const cases[] = {
        {"a tool of the three", "/bin/mkdir", true, errAuthorizationSuccess},
        {"another program", "/bin/sh", true, errAuthorizationToolExecuteFailure},
        {"a tool's name alone", "mkdir", true, errAuthorizationToolExecuteFailure},
        {"before the rights", "/bin/mkdir", false, errAuthorizationDenied},
    };
    for (tool_case const& test : cases) {
        SCOPED_TRACE(test.name);
        std::string const folder = (root / test.name).native();
        AuthorizationRef authorization = nullptr;
        ASSERT_EQ(AuthorizationCreate(nullptr, nullptr, kAuthorizationFlagDefaults, &authorization),
                  errAuthorizationSuccess);
        if (test.rights_copied) {
            ASSERT_EQ(copy_administrator_right(authorization), errAuthorizationSuccess);
        }
        // As mkdir's operand, or as a command for the shell that would make the folder.
        std::string const command = "/bin/mkdir '" + folder + "'";
        std::vector<char*> arguments = {
            const_cast<char*>(test.tool == std::string("/bin/sh") ? "-c" : "--"),
            const_cast<char*>(test.tool == std::string("/bin/sh") ? command.c_str()
                                                                  : folder.c_str()),
            nullptr};
        std::FILE* output = nullptr;

        EXPECT_EQ(AuthorizationExecuteWithPrivileges(authorization, test.tool,
                                                     kAuthorizationFlagDefaults, arguments.data(),
                                                     &output),
                  test.result);
        bool const started = output != nullptr;
        EXPECT_EQ(started, test.result == errAuthorizationSuccess);
        if (output) {
            EXPECT_TRUE(tool_succeeded(output));
        }
        EXPECT_EQ(lxsdk::filesystem::testing::is_folder(file_path(folder)), started);
        EXPECT_EQ(AuthorizationFree(authorization, kAuthorizationFlagDestroyRights),
                  errAuthorizationSuccess);
        EXPECT_EQ(take_log().size(), test.rights_copied ? 4u : 3u);
    }
}

TEST_F(StandIns, ASlowToolDoesItsWorkWithItsOperandsOnlyAfterAPause) {
    scoped_environment const slow(installer::stand_in::slow_tool_variable, "/bin/mkdir");
    std::string const folder = (root / "made slowly").native();
    AuthorizationRef authorization = nullptr;
    ASSERT_EQ(AuthorizationCreate(nullptr, nullptr, kAuthorizationFlagDefaults, &authorization),
              errAuthorizationSuccess);
    ASSERT_EQ(copy_administrator_right(authorization), errAuthorizationSuccess);
    std::vector<char*> arguments = {const_cast<char*>("--"), const_cast<char*>(folder.c_str()),
                                    nullptr};
    std::FILE* output = nullptr;
    ASSERT_EQ(AuthorizationExecuteWithPrivileges(authorization, "/bin/mkdir",
                                                 kAuthorizationFlagDefaults, arguments.data(),
                                                 &output),
              errAuthorizationSuccess);
    ASSERT_NE(output, nullptr);
    EXPECT_FALSE(lxsdk::filesystem::testing::is_folder(file_path(folder)))
        << "the tool did its work at once";
    EXPECT_TRUE(tool_succeeded(output));
    EXPECT_TRUE(lxsdk::filesystem::testing::is_folder(file_path(folder)));
    EXPECT_EQ(AuthorizationFree(authorization, kAuthorizationFlagDestroyRights),
              errAuthorizationSuccess);
    // The log names the tool as called, not the pause before it.
    std::vector<std::string> const log = take_log();
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[2], "/bin/mkdir\t--\t" + folder);
}

TEST_F(StandIns, TheRegistryAnswersTheListedApplicationFoldersInTheirOrder) {
    struct registry_case {
        char const* listed; // null: the variable is not set
        std::vector<std::string> folders;
    };
    registry_case const cases[] = {
        {nullptr, {}},
        {"", {}},
        {"/Apps/B.app:/Apps/A.app", {"/Apps/B.app", "/Apps/A.app"}},
        {":/Apps/With space.app::", {"/Apps/With space.app"}},
    };
    NSURL* const file = [NSURL fileURLWithPath:@"/a/project.aep"];
    for (registry_case const& test : cases) {
        SCOPED_TRACE(test.listed ? test.listed : "(not set)");
        scoped_environment const listed(installer::stand_in::applications_variable, test.listed);

        CFArrayRef const found = LSCopyApplicationURLsForURL(
            static_cast<CFURLRef>(static_cast<void const*>(file)), kLSRolesAll);
        std::vector<std::string> folders;
        NSArray* const urls =
            static_cast<NSArray*>(const_cast<void*>(static_cast<void const*>(found)));
        for (NSUInteger i = 0; i < [urls count]; ++i)
            folders.push_back([[[urls objectAtIndex:i] path] UTF8String]);
        if (found)
            CFRelease(found);
        EXPECT_EQ(folders, test.folders);
        EXPECT_EQ(found == nullptr, test.folders.empty());
    }
}

} // namespace
} // namespace mac_installer_testing
