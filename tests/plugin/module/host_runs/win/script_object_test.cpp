// Quorvel.aex as the host's script engine loads it: inside a host run after the plug-in's
// entry, and alone in a process that never calls the entry.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "lxsdk/filesystem/file_path.h"
#include "plugin/data/effects_settings.h"
#include "tests/plugin/module/host_runs/win/host_run.h"
#include "tests/plugin/module/host_runs/win/host_script.h"

namespace {

using json = nlohmann::json;
using test_support::host_run;

json const scene = json::parse(R"json({
  "project": {"name": "Shot.aep"},
  "items": [{"name": "Main", "type": "comp", "layers": [{"name": "Title"}]}],
  "active_item": "Main",
  "active_layer": 0,
  "effects": [{"name": "Gaussian Blur", "category": "Blur & Sharpen"}]
})json");

json call(json arguments) {
    return {{"do", "script"}, {"args", std::move(arguments)}};
}

std::optional<std::int32_t> settings_file_chord() {
    return EffectsSettings::load_shortcut(
        lxsdk::filesystem::file_path((host_run::data_folder() / "effects_settings").native()));
}

TEST(ScriptObjectInHost, TheCommandsOfThePanelAfterTheEntry) {
    host_run run;
    run.scene = scene;
    run.script = json::array({
        call({"shortcut_request"}),
        call({"news"}),
        {{"do", "idle"}, {"count", 2}},
        call({"shortcut", 2.9}),
        call({"shortcut_request"}),
        call({"shortcut", "3"}),
        call({"shortcut_request"}),
        call({"shortcut"}),
        call({"Screenshot"}),
        call({"shortcut", 3}),
        // Preferences is modal: Escape ends it, and the call returns then.
        {{"do", "answer_window"}, {"title", "Preferences"}, {"inputs", {{{"key", "ESCAPE"}}}}},
        call({"preferences"}),
        call({"news", nullptr}),
        call({"requeststatus"}),
        call(json::array()),
        call({2.0, "news"}),
    });
    auto const result = run.run();
    ASSERT_EQ(result.exit_code, 0u) << result.failures();
    auto const calls = result.section("script_calls");
    ASSERT_EQ(calls.size(), 14u) << calls.dump(1);
    EXPECT_EQ(result.section("window_inputs").size(), 1u) << "Preferences opened";
    struct {
        char const* why;
        int code;
        json type;
        json value;
    } const expected[] = {
        {"before any settings file", 0, 123, -1},    {"before the popup exists", 0, 123, -1},
        {"a double is truncated", 0, 0, nullptr},    {"2 is stored", 0, 123, 2},
        {"a text is no chord", 0, 0, nullptr},       {"0 is stored", 0, 123, 0},
        {"without the value", 20, nullptr, nullptr}, {"commands are case-sensitive", 0, 123, -1},
        {"an integer as it is", 0, 0, nullptr},      {"the live chord", 0, 123, 3},
        {"the news count", 0, 123, nullptr},         {"the status script", 0, 125, nullptr},
        {"no argument", 20, nullptr, nullptr},       {"a number first", 20, nullptr, nullptr},
    };
    for (std::size_t i = 0; i < calls.size(); ++i) {
        auto const& c = expected[i];
        auto const& record = calls[i];
        EXPECT_EQ(record["code"], c.code) << c.why;
        if (c.type.is_null()) {
            EXPECT_TRUE(record.value("untouched", false)) << c.why << ": " << record.dump();
            continue;
        }
        EXPECT_EQ(record["type"], c.type) << c.why;
        if (!c.value.is_null()) {
            EXPECT_EQ(record["value"], c.value) << c.why;
        }
    }
    // An integer, whatever the count is by then: the log's reader keeps a count of 0 or more
    // as an unsigned number and only -1 (no answer yet) as a signed one.
    EXPECT_TRUE(calls[10]["value"].is_number_integer()) << calls[10].dump();
    std::string const status = calls[11].value("value", "");
    EXPECT_EQ(status.rfind("var shortcutValue = 3;\nvar button0Hex = \"\\x89\\x50", 0), 0u)
        << status.substr(0, 80);
    EXPECT_EQ(calls[11]["freed"], true);
    EXPECT_EQ(settings_file_chord(), 3) << "each chord the popup saved";
}

TEST(PreferencesInHost, TheSettingsButtonOpensItAndANewChordIsSavedWorksAndIsReported) {
    using namespace test_support::host_script;
    constexpr int settings_x = 331;
    constexpr int button_y = 22;
    host_run run;
    run.scene = scene;
    run.script = start();
    add(run.script, open_popup());
    add(run.script,
        json::array({
            // The chord box's menu: its second item, "Shift+Space"; then "OK".
            {{"do", "answer_menu"}, {"item", 1}},
            {{"do", "answer_window"},
             {"title", "Preferences"},
             {"inputs", {{{"x", 198}, {"y", 68}}, {{"x", 395}, {"y", 41}}}}},
            {{"do", "move"}, {"window", "Quorvel"}, {"x", settings_x}, {"y", button_y}},
            idle(2),
            {{"do", "click"}, {"window", "Quorvel"}, {"x", settings_x}, {"y", button_y}},
            idle(3),
        }));
    add(run.script, open_popup("LSHIFT", "SPACE"));
    add(run.script,
        json::array({
            {{"do", "tap"}, {"key", "ESCAPE"}},
            idle(2),
            {{"do", "answer_window"}, {"title", "Preferences"}, {"inputs", {{{"key", "ESCAPE"}}}}},
            call({"preferences"}),
        }));
    auto const result = run.run();
    ASSERT_EQ(result.exit_code, 0u) << result.failures();
    EXPECT_EQ(result.section("window_inputs").size(), 3u) << "Preferences opened twice";
    auto const calls = result.section("script_calls");
    ASSERT_EQ(calls.size(), 1u) << calls.dump(1);
    EXPECT_EQ(calls[0]["value"], 1) << "the live chord";
    EXPECT_EQ(settings_file_chord(), 1) << "saved at OK";
}

TEST(ScriptObjectAlone, OnlyTheStatusWorksWithoutTheEntry) {
    struct {
        char const* why;
        std::vector<std::wstring> arguments;
        std::optional<std::int32_t> stored;
        int code;
        json type;
        char const* begins;
    } const cases[] = {
        {"no settings file", {L"requeststatus"}, std::nullopt, 0, 125, "var shortcutValue = 0;\n"},
        {"a stored chord", {L"requeststatus", L"1"}, 2, 0, 125, "var shortcutValue = 2;\n"},
        {"no plug-in object", {L"news"}, 2, 0, 123, nullptr},
        {"no plug-in object", {L"shortcut", L"2.9"}, 2, 0, 123, nullptr},
        {"no argument", {}, std::nullopt, 20, nullptr, nullptr},
        {"a number first", {L"2.9", L"requeststatus"}, std::nullopt, 20, nullptr, nullptr},
    };
    for (auto const& c : cases) {
        host_run run;
        run.arguments = c.arguments;
        run.shortcut = c.stored;
        auto const result = run.call_script_object();
        ASSERT_EQ(result.exit_code, 0u) << c.why << ": " << result.failures();
        EXPECT_EQ(result.log["functions"], "execute");
        EXPECT_EQ(result.log["version"], 1);
        EXPECT_EQ(settings_file_chord(), c.stored) << c.why << ": the file is left as it was";
        auto const calls = result.section("script_calls");
        ASSERT_EQ(calls.size(), 1u) << c.why;
        auto const& record = calls[0];
        EXPECT_EQ(record["code"], c.code) << c.why;
        if (c.type.is_null()) {
            EXPECT_TRUE(record.value("untouched", false)) << c.why << ": " << record.dump();
            continue;
        }
        EXPECT_EQ(record["type"], c.type) << c.why;
        if (c.begins) {
            EXPECT_EQ(record.value("value", "").rfind(c.begins, 0), 0u) << c.why;
            EXPECT_EQ(record["freed"], true) << c.why;
        } else {
            EXPECT_EQ(record["value"], -1) << c.why;
        }
    }
}

} // namespace
