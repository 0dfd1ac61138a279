/*
 * Checks the parts of the file functions that depend on POSIX: a copy that fails halfway, and the
 * known and content folders, which are worked out from environment variables. The folder tests
 * change the environment of the whole process through scoped_environment, which puts the former
 * values back at the end of each case.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <optional>
#include <string>

#include "lxsdk/filesystem/files.h"
#include "tests/support/temp_folder.h"

using lxsdk::filesystem::file_path;
using namespace lxsdk::filesystem::testing;
namespace fs = lxsdk::filesystem;

namespace {

// Sets or unsets one environment variable for the scope of a test.
class scoped_environment {
public:
    // A null value unsets the variable. The old value is copied into a string first, because the
    // pointer from getenv may not outlive the change.
    scoped_environment(char const* variable, char const* value) : name(variable) {
        if (char const* old = std::getenv(variable))
            saved = old;
        if (value)
            setenv(variable, value, 1);
        else
            unsetenv(variable);
    }
    ~scoped_environment() {
        // An empty optional means the variable was unset before, which is not the same as set to
        // an empty string.
        if (saved)
            setenv(name.c_str(), saved->c_str(), 1);
        else
            unsetenv(name.c_str());
    }
    // A copy would restore the variable a second time, at the wrong moment.
    scoped_environment(scoped_environment const&) = delete;
    scoped_environment& operator=(scoped_environment const&) = delete;

private:
    std::string name;
    std::optional<std::string> saved;
};

TEST(CopyFilePosix, AFailedWriteGivesFalseAndRemovesThePartialTarget) {
    temp_folder temp;
    write_file(temp / "from", std::string(200'000, 'x'));
    write_file(temp / "to", "old");
    // A file-size limit makes the kernel refuse writes past it, as a full disk would.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // The default action of this signal ends the process; once it is ignored, the write past the
    // limit fails with an error instead.
    auto const old_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    // Half of the 200'000 bytes fit. Only the soft limit is lowered, so it can be raised again
    // without privileges.
    limited.rlim_cur = 100'000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    bool const copied = fs::copy_file(temp / "from", temp / "to");
    // Restored before the checks, so that the test's own output is not held to the limit.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, old_handler);
    EXPECT_FALSE(copied);
    // The target held "old" before the copy, so a failed copy does not bring back what it
    // replaced.
    EXPECT_FALSE(exists(temp / "to"));
}

TEST(KnownFoldersPosix, ComeFromTheEnvironment) {
    struct {
        char const* why;
        char const* home;
        char const* data_home;
        char const* common;
        char const* documents;
    } const cases[] = {
        {"XDG_DATA_HOME wins", "/h", "/x/data", "/x/data", "/h/Documents"},
        {"no XDG_DATA_HOME", "/h", nullptr, "/h/.local/share", "/h/Documents"},
        {"an empty XDG_DATA_HOME is unset", "/h", "", "/h/.local/share", "/h/Documents"},
        {"a relative XDG_DATA_HOME is ignored", "/h", "rel", "/h/.local/share", "/h/Documents"},
        {"no home: nothing known", nullptr, nullptr, "", ""},
    };
    for (auto const& c : cases) {
        scoped_environment home("HOME", c.home);
        scoped_environment data_home("XDG_DATA_HOME", c.data_home);
        EXPECT_EQ(fs::get_common_app_data_folder().to_string(), c.common) << c.why;
        EXPECT_EQ(fs::get_documents_folder().to_string(), c.documents) << c.why;
    }
}

TEST(ContentFolderPosix, TheVariableThenDocuments) {
    struct {
        char const* why;
        char const* variable;
        char const* value;
        char const* expected;
    } const cases[] = {
        {"the variable's value", "LX_CONTENT", "/content", "/content"},
        {"an unset variable", "LX_CONTENT", nullptr, "/h/Documents"},
        {"an empty variable", "LX_CONTENT", "", "/h/Documents"},
        {"no variable name", "", nullptr, "/h/Documents"},
    };
    scoped_environment home("HOME", "/h");
    for (auto const& c : cases) {
        std::optional<scoped_environment> variable;
        // An empty string is no valid variable name for setenv, so that case sets nothing.
        if (*c.variable)
            variable.emplace(c.variable, c.value);
        EXPECT_EQ(fs::get_content_folder("BasePath", c.variable).to_string(), c.expected) << c.why;
    }
}

} // namespace
