/*
 * Checks how the host's API version leads to a code and a preset folder name, and how a stored
 * shortcut number leads to a modifier and a key. Both mappings must cope with values outside their
 * tables.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "plugin/host/host_version.h"

namespace {

using lxsdk::ui::keyboard::key;

// Within major 113 the border lies between minor 4, code 1, and minor 5, code 0. Versions without
// an entry, even 0.0, get code 0 as well.
TEST(HostVersion, CodeAndUserPresetFolderFollowTheApiVersion) {
    struct {
        std::int32_t major;
        std::int32_t minor;
        int code;
        std::string folder;
    } const cases[] = {
        {17, 0, 4, "After Effects CS5"},      {111, 3, 3, "After Effects CS6"},
        {112, 0, 2, "After Effects CC"},      {113, 0, 1, "After Effects CC 2014"},
        {113, 4, 1, "After Effects CC 2014"}, {113, 5, 0, "After Effects CC 2015"},
        {113, 9, 0, "After Effects CC 2015"}, {18, 0, 0, "After Effects CC 2015"},
        {114, 0, 0, "After Effects CC 2015"}, {0, 0, 0, "After Effects CC 2015"},
    };
    for (auto const& c : cases) {
        int const code = host_version_code(c.major, c.minor);
        EXPECT_EQ(code, c.code) << c.major << "." << c.minor;
        EXPECT_EQ(user_preset_folder_name(code), c.folder) << c.major << "." << c.minor;
    }
}

// The known codes are 0 to 4, so 5 and -1 lie just past either end.
TEST(HostVersion, AFolderCodeOutsideTheTableIsTheNewest) {
    EXPECT_STREQ(user_preset_folder_name(5), "After Effects CC 2015");
    EXPECT_STREQ(user_preset_folder_name(-1), "After Effects CC 2015");
}

// The low bit picks the modifier and the next bit the key: 3 is shift with tab, 2 is left ctrl
// with tab.
TEST(ChordFor, EachShortcutValueNamesItsModifierAndKey) {
    struct {
        std::int32_t shortcut;
        std::optional<chord_keys> chord;
    } const cases[] = {
        {0, chord_keys{key::left_ctrl, key::space}},
        {1, chord_keys{key::shift, key::space}},
        {2, chord_keys{key::left_ctrl, key::tab}},
        {3, chord_keys{key::shift, key::tab}},
        // Values a script may store: the chord is off, and no key is to be sampled.
        {4, std::nullopt},
        {-1, std::nullopt},
        {1000, std::nullopt},
    };
    for (auto const& c : cases)
        EXPECT_EQ(chord_for(c.shortcut), c.chord) << c.shortcut;
}

} // namespace
