#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "plugin/effects_settings.h"

namespace {

// Sets or removes one environment variable for the length of a test.
class scoped_variable {
public:
    scoped_variable(char const* variable, char const* value) : name(variable) {
        if (char const* const old = std::getenv(name))
            previous = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~scoped_variable() {
        if (previous)
            setenv(name, previous->c_str(), 1);
        else
            unsetenv(name);
    }
    scoped_variable(scoped_variable const&) = delete;
    scoped_variable& operator=(scoped_variable const&) = delete;

private:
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

} // namespace
