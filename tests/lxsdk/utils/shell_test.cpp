// The shell helpers with the runner replaced: what reaches the shell, and what the caller
// learns from its answer. Nothing is launched.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "lxsdk/base/text.h"
#include "lxsdk/filesystem/file_path.h"
#include "lxsdk/utils/shell.h"

using lxsdk::utils::shell_request;
using lxsdk::utils::to_utf8;

namespace {

// Records every request and answers `accept`; the platform's runner returns at the end.
class ScriptedShell : public ::testing::Test {
protected:
    // The runner stays set beyond the test and captures this, so TearDown must replace it before
    // the fixture is destroyed.
    void SetUp() override {
        lxsdk::utils::set_shell_runner([this](shell_request const& r) {
            seen.push_back({to_utf8(r.operation), to_utf8(r.file), to_utf8(r.parameters)});
            return accept;
        });
    }
    // An empty runner stands for the platform's own.
    void TearDown() override { lxsdk::utils::set_shell_runner({}); }

    struct recorded {
        std::string operation, file, parameters;
    };
    bool accept = true;
    std::vector<recorded> seen;
};

TEST_F(ScriptedShell, OpenHandsTheTargetOverAndReportsTheAnswer) {
    // Both answers are tried, with the record cleared in between so that each call must reach the
    // shell exactly once.
    for (bool const answer : {true, false}) {
        accept = answer;
        seen.clear();
        EXPECT_EQ(lxsdk::utils::shell_open("https://example.com/p?q=\xc3\xa9"), answer);
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].operation, "open");
        EXPECT_EQ(seen[0].file, "https://example.com/p?q=\xc3\xa9");
        EXPECT_EQ(seen[0].parameters, "");
    }
}

TEST_F(ScriptedShell, OpenRefusesInvalidUtf8BeforeReachingTheShell) {
    // The byte 0xFF occurs nowhere in valid UTF-8, so the call throws and the runner is not
    // reached.
    EXPECT_THROW(lxsdk::utils::shell_open("bad \xff text"), std::range_error);
    EXPECT_TRUE(seen.empty());
}

TEST_F(ScriptedShell, ShowInFolderQuotesThePathSoBlanksStayInOneArgument) {
    lxsdk::filesystem::file_path const file("/captures/my shots/frame 01.png");
    accept = false; // a refusal is silent
    lxsdk::utils::shell_show_in_folder(file);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].operation, "open");
    EXPECT_EQ(seen[0].file, "explorer.exe");
    // Only the path is quoted, not the switch before it; unquoted, the blanks in "my shots" and
    // "frame 01.png" would split it.
    EXPECT_EQ(seen[0].parameters, "/select,\"" + file.to_string() + "\"");
}

TEST(ShellRunner, ReplacingAnswersThePreviousRunner) {
    auto previous = lxsdk::utils::set_shell_runner([](shell_request const&) { return true; });
    EXPECT_FALSE(previous) << "the platform's runner is the default";
    // Handing the empty previous runner back restores the default and yields the lambda set above,
    // which the last call confirms by its true.
    auto mine = lxsdk::utils::set_shell_runner(std::move(previous));
    ASSERT_TRUE(mine);
    EXPECT_TRUE(mine({}));
}

} // namespace
