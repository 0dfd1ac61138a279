#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "plugin/data/effects_settings.h"
#include "plugin/host/script_entry.h"
#include "tests/plugin/host/quorvel_fixture.h"
#include "tests/plugin/host/script_arguments.h"

namespace {

using test_support::is_untouched;
using test_support::QuorvelObject;
using test_support::script_arguments;
using test_support::untouched_result;

TEST(ScriptStatus, TheChordLineThenOneEscapedLinePerImage) {
    std::vector<std::vector<std::uint8_t>> const images = {
        {0x89, 0x50}, {0x00, 0x0a, 0xff}, {}, {0x8a}, {0x22, 0x5c}, {0x7f}};
    EXPECT_EQ(ScriptEntry::status_script(3, images), "var shortcutValue = 3;\n"
                                                     "var button0Hex = \"\\x89\\x50\";\n"
                                                     "var button1Hex = \"\\x00\\x0a\\xff\";\n"
                                                     "var button2Hex = \"\";\n"
                                                     "var button3Hex = \"\\x8a\";\n"
                                                     "var button4Hex = \"\\x22\\x5c\";\n"
                                                     "var button5Hex = \"\\x7f\";\n");
    EXPECT_EQ(ScriptEntry::status_script(-1, {}), "var shortcutValue = -1;\n")
        << "a stored chord is written as stored, sign and all";
}

// The plug-in object in a fake host, without its popup: the first idle step has not run.
class ScriptEntryTest : public QuorvelObject {
protected:
    lxsdk::filesystem::file_path settings_file() const { return folder / "data/effects_settings"; }

    std::int32_t call(Quorvel* object, script_arguments arguments, ScriptValue& result) {
        return ScriptEntry(object, settings_file())
            .execute(arguments.data(), arguments.count(), &result);
    }
};

TEST_F(ScriptEntryTest, ABadArgumentListAnswers20AndLeavesTheResult) {
    make({});
    struct {
        char const* why;
        script_arguments arguments;
    } const cases[] = {
        {"no argument", {}},
        {"a number first", {2.0, "shortcut"}},
        {"an integer first", {std::int32_t{1}}},
        {"undefined first", {std::monostate{}, "news"}},
        {"\"shortcut\" without a value", {"shortcut"}},
        {"\"shortcut\" with two values", {"shortcut", 1.0, 2.0}},
    };
    for (auto c : cases) {
        ScriptValue result = untouched_result();
        EXPECT_EQ(call(plugin.get(), c.arguments, result), script_api::bad_arguments) << c.why;
        EXPECT_TRUE(is_untouched(result)) << c.why;
        EXPECT_EQ(plugin->settings.shortcut, 0) << c.why;
    }
    ScriptValue result = untouched_result();
    EXPECT_EQ(ScriptEntry(nullptr, settings_file()).execute(nullptr, 0, &result),
              script_api::bad_arguments);
    EXPECT_TRUE(is_untouched(result));
}

TEST_F(ScriptEntryTest, AnUnknownCommandOrOneWithoutThePlugInObjectAnswersMinusOne) {
    make({});
    auto const answers_minus_one = [this](Quorvel* object, char const* command) {
        ScriptValue result = untouched_result();
        return call(object, {command, 1.0}, result) == script_api::no_error &&
               result.type == script_value_type::integer && result.value.integer == -1;
    };
    for (char const* command : {"shortcut", "shortcut_request", "news", "screenshot", "export",
                                "gallery", "preferences", "logo"})
        EXPECT_TRUE(answers_minus_one(nullptr, command)) << command;
    EXPECT_EQ(plugin->settings.shortcut, 0);
    for (char const* command : {"Screenshot", "", "requeststatus2", "news "})
        EXPECT_TRUE(answers_minus_one(plugin.get(), command)) << command;
}

TEST_F(ScriptEntryTest, TheShortcutTakesTheSecondArgumentAsTheRecordStoresIt) {
    make({});
    constexpr double huge = 1e12;
    struct {
        script_arguments arguments;
        std::int32_t stored;
    } const cases[] = {
        {{"shortcut", 2.9}, 2},
        {{"shortcut", -2.9}, -2},
        {{"shortcut", std::int32_t{7}}, 7},
        {{"shortcut", "3"}, 0},
        {{"shortcut", std::monostate{}}, 0},
        {{"shortcut", huge}, std::numeric_limits<std::int32_t>::max()},
        {{"shortcut", -huge}, std::numeric_limits<std::int32_t>::min()},
        {{"shortcut", std::nan("")}, 0},
    };
    for (auto c : cases) {
        plugin->settings.shortcut = 1;
        ScriptValue result = untouched_result();
        ASSERT_EQ(call(plugin.get(), c.arguments, result), script_api::no_error) << c.stored;
        EXPECT_EQ(plugin->settings.shortcut, c.stored);
        EXPECT_EQ(result.type, script_value_type::undefined) << c.stored;
    }
    EXPECT_FALSE(EffectsSettings::load_shortcut(settings_file()))
        << "without a popup nothing saves the record";
}

TEST_F(ScriptEntryTest, TheStoredShortcutComesFromTheFileNotFromTheLiveRecord) {
    make({});
    plugin->settings.shortcut = 2;
    ScriptValue result = untouched_result();
    ASSERT_EQ(call(plugin.get(), {"shortcut_request"}, result), script_api::no_error);
    EXPECT_EQ(result.type, script_value_type::integer);
    EXPECT_EQ(result.value.integer, -1) << "no settings file yet";

    EffectsSettings stored;
    stored.shortcut = 3;
    ASSERT_TRUE(stored.save(settings_file()));
    ASSERT_EQ(call(plugin.get(), {"shortcut_request", 9.0}, result), script_api::no_error);
    EXPECT_EQ(result.value.integer, 3);
}

} // namespace
