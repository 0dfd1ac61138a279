/*
 * Covers behaviour of EffectsSettings that depends on POSIX: default folders taken from
 * environment variables, and special files at the settings path or its temporary name. The default
 * tests change the variables through scoped_variable before they construct the settings, and its
 * destructor puts the old values back. The file tests work in temporary folders and check both
 * load and load_shortcut.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <optional>
#include <string>

#include "plugin/data/effects_settings.h"
#include "tests/support/temp_folder.h"

namespace {

// Sets or removes one environment variable for the length of a test.
class scoped_variable {
public:
    // A null value removes the variable. The old value is copied into a string before the change,
    // because the pointer from getenv may not survive setenv.
    scoped_variable(char const* variable, char const* value) : name(variable) {
        if (char const* const old = std::getenv(name))
            previous = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    // An empty previous means that the variable was not set before, which differs from being set
    // to an empty text, so it is removed again.
    ~scoped_variable() {
        if (previous)
            setenv(name, previous->c_str(), 1);
        else
            unsetenv(name);
    }
    // A copy would restore the variable a second time, possibly in the middle of another test.
    scoped_variable(scoped_variable const&) = delete;
    scoped_variable& operator=(scoped_variable const&) = delete;

private:
    // Just the pointer is kept, and the destructor uses it again, so the text must outlive the
    // object; the tests pass literals.
    char const* name;
    std::optional<std::string> previous;
};

// Here the base folder of user content is Documents under $HOME, and the common data
// folder $XDG_DATA_HOME.
TEST(EffectsSettingsDefaultsPosix, CaptureFolderIsUnderDocuments) {
    scoped_variable const home("HOME", "/home/someone");
    scoped_variable const data("XDG_DATA_HOME", "/var/data");
    EXPECT_EQ(EffectsSettings().save_location, "/home/someone/Documents/Lumivex/Quorvel/Capture");
}

TEST(EffectsSettingsDefaultsPosix, WithoutDocumentsTheCaptureFolderIsInTheDataFolder) {
    scoped_variable const home("HOME", nullptr);
    scoped_variable const data("XDG_DATA_HOME", "/var/data");
    EXPECT_EQ(EffectsSettings().save_location, "/var/data/Lumivex/Quorvel/Capture");
}

TEST(EffectsSettingsFilePosix, AFifoAtThePathReadsAsNoFileAtOnce) {
    lxsdk::filesystem::testing::temp_folder folder;
    auto const path = folder / "effects_settings";
    ASSERT_EQ(mkfifo(path.native().c_str(), 0600), 0);
    EffectsSettings const defaults;
    // Opening a FIFO for reading normally blocks until a writer comes, so the reading runs on a
    // thread of its own and the wait is limited.
    auto reading = std::async(std::launch::async, [&] {
        EffectsSettings settings = defaults;
        settings.load(path);
        return std::pair{settings.shortcut, EffectsSettings::load_shortcut(path)};
    });
    bool const returned = reading.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    if (!returned) {
        // A writer lets the blocked reader go, so that the test can end.
        int const writer = open(path.native().c_str(), O_WRONLY | O_NONBLOCK);
        close(writer);
    }
    // Must come after the release above: leaving the test destroys the future, and the destructor
    // of a future from std::async waits for its thread.
    ASSERT_TRUE(returned);
    auto const [shortcut, stored] = reading.get();
    EXPECT_EQ(shortcut, defaults.shortcut);
    EXPECT_EQ(stored, std::nullopt);
}

TEST(EffectsSettingsFilePosix, SavingNeverWritesThroughALinkAtTheTemporaryName) {
    lxsdk::filesystem::testing::temp_folder folder;
    lxsdk::filesystem::testing::temp_folder elsewhere;
    using lxsdk::filesystem::testing::read_file;
    using lxsdk::filesystem::testing::std_path;
    lxsdk::filesystem::testing::write_file(elsewhere / "victim", "theirs");
    auto const path = folder / "effects_settings";
    // The link sits at the name where save builds the new content. Writing through it would change
    // the victim, and renaming the link itself would leave a link at the settings path; the checks
    // below rule out both.
    std::filesystem::create_symlink(std_path(elsewhere / "victim"),
                                    std_path(path.add_extension("tmp")));

    EffectsSettings settings;
    settings.shortcut = 3;
    ASSERT_TRUE(settings.save(path));
    EXPECT_EQ(read_file(elsewhere / "victim"), "theirs");
    EXPECT_FALSE(std::filesystem::is_symlink(std_path(path)));
    EXPECT_EQ(EffectsSettings::load_shortcut(path), 3);
}

} // namespace
