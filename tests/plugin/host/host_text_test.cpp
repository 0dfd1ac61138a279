/*
 * Checks the texts exchanged with the host: menu names with doubled ampersands, the script that
 * applies a preset, and the project name as shown to the user. Each table pairs an input with its
 * exact expected text.
 */
#include <gtest/gtest.h>

#include <string>

#include "plugin/host/host_text.h"

namespace {

using lxsdk::utils::to_wstring;

// Added ampersands are not doubled again: "&&" gives four, not more.
TEST(EscapeAmpersands, DoublesEveryAmpersand) {
    struct {
        char const* text;
        char const* escaped;
    } const cases[] = {
        {"Blur & Sharpen", "Blur && Sharpen"}, {"&&", "&&&&"}, {"&Glow&", "&&Glow&&"},
        {"No ampersand", "No ampersand"},      {"", ""},
    };
    for (auto const& c : cases)
        EXPECT_EQ(escape_ampersands(to_wstring(c.text)), to_wstring(c.escaped)) << c.text;
}

TEST(MakePresetScript, WrapsThePathInTheApplyCall) {
    std::string const script = make_preset_script("D:/Presets/Glow.ffx");
    EXPECT_EQ(script, "app.project.activeItem.applyPreset(new File(\"D:/Presets/Glow.ffx\"));");
    // The call up to and including the opening quote is 45 characters long, so the path starts
    // right after it.
    EXPECT_EQ(script.find("D:/"), 45u);
}

TEST(MakePresetScript, EscapesWhatWouldEndOrChangeTheStringLiteral) {
    struct {
        char const* why;
        std::string path;
        std::string literal;
    } const cases[] = {
        {"a quote", "D:/My \"best\".ffx", "D:/My \\\"best\\\".ffx"},
        {"a backslash", "D:\\x.ffx", "D:\\\\x.ffx"},
        {"a line feed and a tab", "D:/a\nb\tc.ffx", "D:/a\\u000Ab\\u0009c.ffx"},
        {"a delete character", "D:/a\x7F.ffx", "D:/a\\u007F.ffx"},
        {"the line separators of the script language",
         "D:/a\xE2\x80\xA8"
         "b\xE2\x80\xA9.ffx",
         "D:/a\\u2028b\\u2029.ffx"},
        {"other non-ASCII text stays", "D:/\xC3\xA9t\xC3\xA9.ffx", "D:/\xC3\xA9t\xC3\xA9.ffx"},
        {"a script that tries to break out", "x\"));app.quit();(\"", "x\\\"));app.quit();(\\\""},
    };
    for (auto const& c : cases)
        EXPECT_EQ(make_preset_script(c.path),
                  "app.project.activeItem.applyPreset(new File(\"" + c.literal + "\"));")
            << c.why;
}

// "Unknown" depends on the given name being empty, not the result: ".aep" is cut down to an empty
// text and stays so.
TEST(ProjectDisplayName, DropsOnlyAFinalAepExtension) {
    struct {
        char const* name;
        char const* shown;
    } const cases[] = {
        {"Shot.aep", "Shot"},
        {"Shot.AEP", "Shot"},
        {"Shot.aep.bak", "Shot.aep.bak"},
        {"Take.7", "Take.7"},
        {"Ends in a dot.", "Ends in a dot."},
        {"No extension", "No extension"},
        {".aep", ""},
        {"", "Unknown"},
    };
    for (auto const& c : cases)
        EXPECT_EQ(project_display_name(c.name), c.shown) << c.name;
}

} // namespace
