// Whole runs of Quorvel.aex in the stand-in host, from the chord to the effect the host
// applied. The runs share the machine's data folder, so this program runs alone.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "lxsdk/base/text.h"
#include "tests/plugin/module/host_runs/win/host_run.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

fs::path known_folder(KNOWNFOLDERID const& id) {
    return test_support::host_run::known_folder(id);
}

fs::path data_folder() {
    return test_support::host_run::data_folder();
}

json const base_scene = json::parse(R"json({
  "project": {"name": "Shot.aep"},
  "items": [{"name": "Main", "type": "comp", "layers": [{"name": "Title"}, {"name": "Sky"}]}],
  "active_item": "Main",
  "active_layer": 0,
  "effects": [{"name": "Gaussian Blur", "category": "Blur & Sharpen"},
              {"name": "Glow", "category": "Stylize", "menu_text": "&Glow"},
              {"name": "Old Blur", "category": "_Obsolete"}]
})json");

// The chord over the host's window, held across an idle call as a hand holds it, then a
// query, Down to the first row and Enter.
json choose_by_query(std::string const& query) {
    return json::array({
        {{"do", "idle"}, {"count", 2}},
        {{"do", "foreground"}, {"window", "main"}},
        {{"do", "press"}, {"key", "LCONTROL"}},
        {{"do", "press"}, {"key", "SPACE"}},
        {{"do", "idle"}, {"count", 2}},
        {{"do", "release"}, {"key", "SPACE"}},
        {{"do", "release"}, {"key", "LCONTROL"}},
        {{"do", "wait_window"}, {"title", "Quorvel"}, {"active", true}, {"timeout_ms", 20000}},
        {{"do", "type"}, {"text", query}},
        {{"do", "tap"}, {"key", "DOWN"}},
        {{"do", "tap"}, {"key", "RETURN"}},
        {{"do", "idle"}, {"count", 3}},
    });
}

using run_result = test_support::host_run::result;

// One run of the host with Quorvel.aex, the data folder emptied first.
run_result run_host(json const& scene, json const& script,
                    std::vector<std::wstring> arguments = {}) {
    test_support::host_run run;
    run.scene = scene;
    run.script = script;
    run.arguments = std::move(arguments);
    return run.run();
}

TEST(QuorvelInHost, TheChosenEffectIsAppliedThroughTheMenuWhenItIsThere) {
    struct {
        char const* why;
        char const* menu;
        char const* query;
        char const* effect;
        char const* by;
    } const cases[] = {
        {"the category's '&' doubled finds the item", "effects", "gaussian", "Gaussian Blur",
         "menu"},
        {"an item written with a mnemonic", "effects", "glow", "Glow", "effect suite"},
        {"a bar of four menus", "four", "gaussian", "Gaussian Blur", "effect suite"},
        {"no menu bar", "none", "gaussian", "Gaussian Blur", "effect suite"},
    };
    for (auto const& c : cases) {
        json scene = base_scene;
        scene["menu"] = c.menu;
        auto const run = run_host(scene, choose_by_query(c.query));
        EXPECT_EQ(run.exit_code, 0u) << c.why << ": " << run.section("failures").dump();
        auto const applied = run.section("effects_applied");
        ASSERT_EQ(applied.size(), 1u) << c.why << ": " << run.log.dump();
        EXPECT_EQ(applied[0].value("effect", ""), c.effect) << c.why;
        EXPECT_EQ(applied[0].value("by", ""), c.by) << c.why;
        EXPECT_EQ(applied[0].value("layer", ""), "Title") << c.why;
    }
}

TEST(QuorvelInHost, EachHostVersionReadsItsOwnUserPresetFolder) {
    struct {
        char const* version;
        char const* folder;
    } const cases[] = {
        {"17", "After Effects CS5"},        {"111", "After Effects CS6"},
        {"112", "After Effects CC"},        {"113.4", "After Effects CC 2014"},
        {"113.5", "After Effects CC 2015"}, {"18", "After Effects CC 2015"},
        {"114", "After Effects CC 2015"},
    };
    fs::path const adobe = known_folder(FOLDERID_Documents) / "Adobe";
    for (auto const& c : cases) {
        fs::path const presets = adobe / c.folder / "User Presets" / "sub";
        fs::create_directories(presets);
        std::ofstream(presets / "Version Probe.ffx") << "preset";
        auto const run = run_host(base_scene, choose_by_query("version probe"),
                                  {L"--version", lxsdk::utils::to_wstring(c.version)});
        fs::remove_all(adobe / c.folder);
        EXPECT_EQ(run.exit_code, 0u) << c.version << ": " << run.section("failures").dump();
        auto const applied = run.section("effects_applied");
        ASSERT_EQ(applied.size(), 1u) << c.version << ": " << run.log.dump();
        EXPECT_EQ(applied[0].value("by", ""), "preset script") << c.version;
        std::string const tail =
            std::string("/Adobe/") + c.folder + "/User Presets/sub/Version Probe.ffx";
        std::string const path = applied[0].value("preset", "");
        ASSERT_GE(path.size(), tail.size()) << c.version;
        EXPECT_EQ(path.substr(path.size() - tail.size()), tail) << c.version;
    }
}

// Counted in idle calls, so that it holds on any machine: the idle call that sees the chord
// shows the popup, and its first paint comes before the idle call after that, even over a
// large installation.
TEST(QuorvelInHost, ThePopupIsPaintedBeforeTheNextIdleCall) {
    for (int generated : {0, 13050}) {
        json scene = base_scene;
        scene["generated_effects"] = {{"count", generated}, {"categories", 40}};
        auto const run = run_host(scene, choose_by_query("gaussian"));
        EXPECT_EQ(run.exit_code, 0u) << generated << ": " << run.section("failures").dump();
        auto const actions = run.section("actions");
        ASSERT_GT(actions.size(), 3u) << generated;
        ASSERT_EQ(actions[3].value("do", ""), "press") << "the action that presses Space";
        std::uint64_t const pressed_at = actions[3].value("idle", std::uint64_t{0});
        json painted;
        for (auto const& paint : run.section("paints_after_show"))
            if (paint.value("title", "") == "Quorvel" && painted.is_null())
                painted = paint;
        ASSERT_FALSE(painted.is_null()) << generated << ": " << run.log.dump().substr(0, 2000);
        EXPECT_LE(painted.value("idle", std::uint64_t{0}), pressed_at + 1)
            << generated << " installed effects";
        EXPECT_EQ(run.section("effects_applied").size(), 1u) << generated;
    }
}

// A host whose calls fail: the plug-in drops what it cannot do and the host goes on, with
// every suite released.
TEST(QuorvelInHost, AFailingHostIsNeverBroughtDown) {
    struct {
        char const* why;
        std::vector<std::wstring> switches;
    } const cases[] = {
        {"the effect count fails: no effects", {L"--fail", L"AEGP Effect Suite:3:11=5"}},
        {"the active layer cannot be asked for", {L"--fail", L"AEGP Layer Suite:14:2=5"}},
    };
    for (auto const& c : cases) {
        // The popup may never show here, so nothing waits for it.
        json script;
        for (auto const& action : choose_by_query("gaussian"))
            if (action.value("do", "") != "wait_window")
                script.push_back(action);
        auto const run = run_host(base_scene, script, c.switches);
        EXPECT_EQ(run.exit_code, 0u) << c.why << ": " << run.section("failures").dump();
        EXPECT_EQ(run.section("effects_applied"), json::array()) << c.why;
        EXPECT_TRUE(run.log.value("unload", json::object()).value("clean", false)) << c.why;
    }
}

TEST(QuorvelInHost, TheListsAreWrittenOnlyAfterTheyWereRead) {
    // A run that ends before any idle call: the plug-in built nothing and writes nothing.
    auto const early = run_host(base_scene, json::array(), {L"--step-idle"});
    EXPECT_EQ(early.exit_code, 0u) << early.section("failures").dump();
    EXPECT_EQ(early.section("files_written"), json::array());
    EXPECT_FALSE(fs::exists(data_folder() / "effects_search.txt"));

    // A run that built the popup: the death hook writes both list files.
    auto const full = run_host(base_scene, json::array({{{"do", "idle"}, {"count", 3}}}));
    EXPECT_EQ(full.exit_code, 0u) << full.section("failures").dump();
    EXPECT_TRUE(fs::is_regular_file(data_folder() / "effects_search.txt"));
    EXPECT_TRUE(fs::is_regular_file(data_folder() / "effects_shortcuts.txt"));
    EXPECT_TRUE(fs::is_regular_file(data_folder() / "effects_settings"));
    EXPECT_EQ(full.log["unload"].value("clean", false), true) << full.log["unload"].dump();
}

} // namespace
