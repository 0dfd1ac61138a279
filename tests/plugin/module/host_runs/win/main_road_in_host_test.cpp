// The main road through Quorvel.aex in the stand-in host: the chord that toggles the popup,
// what the host's selection makes of it, the effect list the host and the preset folders
// give, and every way of choosing that reaches the host. The runs share the machine's data
// folder, so this program runs alone.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "lxsdk/base/text.h"
#include "tests/plugin/module/host_runs/win/host_run.h"
#include "tests/plugin/module/host_runs/win/host_script.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using test_support::host_run;
using namespace test_support::host_script;

// The popup's widths: with a layer, and the small strip without one.
constexpr int popup_width = 397;
constexpr int strip_width = 218;

// Opens the popup, types the query and presses Enter on the first row.
json choose(std::string const& query) {
    json script = open_popup();
    add(script, json::array({{{"do", "type"}, {"text", query}},
                             idle(1),
                             {{"do", "tap"}, {"key", "RETURN"}},
                             idle(3)}));
    return script;
}

std::string generic(fs::path const& path) {
    std::string text = lxsdk::utils::to_utf8(path.wstring());
    std::replace(text.begin(), text.end(), '\\', '/');
    return text;
}

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool ends_with(std::string const& text, std::string const& tail) {
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

json const one_layer_scene = json::parse(R"json({
  "project": {"name": "Shot.aep"},
  "items": [{"name": "Main", "type": "comp", "layers": [{"name": "Title"}, {"name": "Sky"}]}],
  "active_item": "Main",
  "active_layer": 0,
  "effects": [{"name": "Gaussian Blur", "category": "Blur & Sharpen"},
              {"name": "Glow", "category": "Stylize"}]
})json");

TEST(ChordInHost, EachChordOpensThePopupAtTheCursorAndASecondPressClosesIt) {
    struct {
        std::int32_t shortcut;
        char const* modifier;
        char const* key;
        // Wine 8 never shows Shift+Space in the key state while the popup's search box has
        // the focus, so that chord's second press cannot be seen there.
        bool second_press_seen;
    } const chords[] = {
        {0, "LCONTROL", "SPACE", true},
        {1, "LSHIFT", "SPACE", false},
        {2, "LCONTROL", "TAB", true},
        {3, "LSHIFT", "TAB", true},
    };
    for (auto const& c : chords) {
        host_run run;
        run.scene = one_layer_scene;
        run.shortcut = c.shortcut;
        run.script = start();
        add(run.script, open_popup(c.modifier, c.key));
        add(run.script, chord(c.modifier, c.key));
        add(run.script, json::array({idle(3)}));
        auto const result = run.run();
        EXPECT_EQ(result.exit_code, 0u) << c.shortcut << ": " << result.failures();
        auto const shown = result.popup_records("paints_after_show");
        ASSERT_EQ(shown.size(), 1u) << c.shortcut << ": " << result.log.dump().substr(0, 3000);
        auto const rect = shown[0]["rect"];
        // Centred over the cursor and standing on it.
        EXPECT_NEAR(rect[0].get<int>() + rect[2].get<int>() / 2, cursor_x, 1) << c.shortcut;
        EXPECT_EQ(rect[1].get<int>() + rect[3].get<int>(), cursor_y) << c.shortcut;
        EXPECT_EQ(rect[2], popup_width) << c.shortcut;
        auto const presses = actions_named(result, "press");
        ASSERT_EQ(presses.size(), 4u) << c.shortcut;
        auto const hidden = result.popup_records("hides");
        if (c.second_press_seen) {
            ASSERT_EQ(hidden.size(), 1u) << c.shortcut << ": the second press closes it\n"
                                         << result.section("actions").dump();
            EXPECT_GE(hidden[0]["ms"], presses[2]["ms"]) << c.shortcut;
        }
        EXPECT_EQ(result.section("effects_applied"), json::array()) << c.shortcut;
    }
}

TEST(ChordInHost, NothingOpensForKeysOutOfOrderAnotherWindowInFrontOrNoChord) {
    // Space held before left Ctrl, the chord over the other window: nothing. The chord over
    // the host's window at the end shows that the keys reach the plug-in at all.
    host_run ordered;
    ordered.scene = one_layer_scene;
    ordered.shortcut = 0;
    ordered.script = start();
    add(ordered.script, json::array({{{"do", "press"}, {"key", "SPACE"}}}));
    add(ordered.script, hold());
    add(ordered.script, json::array({{{"do", "press"}, {"key", "LCONTROL"}}}));
    add(ordered.script, hold());
    add(ordered.script, json::array({{{"do", "release"}, {"key", "LCONTROL"}},
                                     {{"do", "release"}, {"key", "SPACE"}}}));
    add(ordered.script, hold());
    add(ordered.script, json::array({{{"do", "foreground"}, {"window", "other"}}}));
    add(ordered.script, hold());
    add(ordered.script, chord());
    add(ordered.script, hold());
    add(ordered.script, open_popup());
    auto const result = ordered.run();
    EXPECT_EQ(result.exit_code, 0u) << result.failures();
    auto const shown = result.popup_records("paints_after_show");
    ASSERT_EQ(shown.size(), 1u) << result.log.dump().substr(0, 3000);
    auto const fronts = actions_named(result, "foreground");
    ASSERT_EQ(fronts.size(), 3u);
    EXPECT_GE(shown[0]["ms"], fronts[2]["ms"]) << "only the last chord opened the popup\n"
                                               << result.section("actions").dump();

    // A shortcut value that names no chord: none of the four opens anything.
    host_run none;
    none.scene = one_layer_scene;
    none.shortcut = 4;
    none.script = start();
    for (auto const& [modifier, key] :
         {std::pair{"LCONTROL", "SPACE"}, std::pair{"LSHIFT", "SPACE"},
          std::pair{"LCONTROL", "TAB"}, std::pair{"LSHIFT", "TAB"}}) {
        add(none.script, chord(modifier, key));
        add(none.script, json::array({idle(2)}));
    }
    auto const unset = none.run();
    EXPECT_EQ(unset.exit_code, 0u) << unset.failures();
    EXPECT_EQ(unset.popup_records("paints_after_show").size(), 0u);
}

TEST(QueriesInHost, OnlyLayersOfTypes034CountAndAnUnnamedOneStillDoes) {
    struct {
        json layer;
        bool selected;
        char const* why;
    } const cases[] = {
        {0, true, "object type 0"},         {1, false, "object type 1"},
        {2, false, "object type 2"},        {3, true, "object type 3"},
        {4, true, "object type 4"},         {5, true, "no name and no source: \"Unknown\""},
        {6, true, "no name: its source's"}, {nullptr, false, "nothing selected"},
    };
    host_run run;
    run.scene = json::parse(R"json({
      "project": {"name": "Shot.aep"},
      "items": [{"name": "Clip.mov", "type": "footage"},
                {"name": "Main", "type": "comp", "layers": [
                  {"name": "Title"}, {"name": "Light", "object_type": 1},
                  {"name": "Camera", "object_type": 2}, {"name": "Text", "object_type": 3},
                  {"name": "Shape", "object_type": 4}, {"name": ""},
                  {"name": "", "source": "Clip.mov"}]}],
      "active_item": "Main",
      "effects": [{"name": "Gaussian Blur", "category": "Blur & Sharpen"}]
    })json");
    run.script = start();
    for (auto const& c : cases) {
        add(run.script, json::array({{{"do", "select_layer"}, {"layer", c.layer}}}));
        add(run.script, open_popup());
        add(run.script, json::array({{{"do", "tap"}, {"key", "ESCAPE"}}, idle(2)}));
    }
    auto const result = run.run();
    EXPECT_EQ(result.exit_code, 0u) << result.failures();
    auto const shown = result.popup_records("paints_after_show");
    ASSERT_EQ(shown.size(), std::size(cases)) << result.log.dump().substr(0, 3000);
    for (std::size_t i = 0; i < shown.size(); ++i)
        EXPECT_EQ(shown[i]["rect"][2], cases[i].selected ? popup_width : strip_width)
            << cases[i].why;
}

TEST(EffectListInHost, HoldsTheInstalledEffectsAndThePresetsOfBothFolders) {
    lxsdk::filesystem::testing::temp_folder const folder;
    fs::path const host_folder = fs::path(folder.path().native()) / "Host";
    fs::create_directories(host_folder / "Presets");
    fs::copy_file(fs::path(lxsdk::utils::to_wstring(STANDIN_HOST)),
                  host_folder / "standin_host.exe");
    for (char const* name : {"Fade In.ffx", "Glow.FFX", "notes.txt"})
        std::ofstream(host_folder / "Presets" / name) << "preset";
    fs::path const adobe = host_run::known_folder(FOLDERID_Documents) / "Adobe";
    fs::path const user = adobe / "After Effects CC 2015" / "User Presets";
    fs::create_directories(user / "sub");
    std::ofstream(user / "Spin.ffx") << "preset";
    std::ofstream(user / "sub" / "Glow.ffx") << "preset";

    host_run run;
    run.program = host_folder / "standin_host.exe";
    run.scene = json::parse(R"json({
      "project": {"name": "Shot.aep"},
      "items": [{"name": "Main", "type": "comp", "layers": [{"name": "Title"}]}],
      "active_item": "Main",
      "active_layer": 0,
      "effects": [{"name": "Gaussian Blur", "category": "Blur & Sharpen"},
                  {"name": "Zap", "category": "_Obsolete"},
                  {"name": "Legacy Look", "category": ""}]
    })json");
    run.script = start();
    for (char const* query : {"zap", "legacy", "fade", "glow", "spin"})
        add(run.script, choose(query));
    auto const result = run.run();
    fs::remove_all(adobe / "After Effects CC 2015");
    EXPECT_EQ(result.exit_code, 0u) << result.failures();

    auto const applied = result.section("effects_applied");
    ASSERT_EQ(applied.size(), 4u) << "\"Zap\" is obsolete and not listed: " << applied.dump();
    EXPECT_EQ(applied[0].value("effect", ""), "Legacy Look");
    EXPECT_EQ(applied[0].value("by", ""), "effect suite") << "no category: not in the menu";
    EXPECT_EQ(applied[0].value("key", 0), 3) << "listed as a preset with its own key";
    std::string const presets[] = {generic(host_folder / "Presets" / "Fade In.ffx"),
                                   "/User Presets/sub/Glow.ffx", "/User Presets/Spin.ffx"};
    for (std::size_t i = 0; i < std::size(presets); ++i) {
        auto const& record = applied[i + 1];
        EXPECT_EQ(record.value("by", ""), "preset script") << presets[i];
        std::string const path = record.value("preset", "");
        EXPECT_TRUE(ends_with(lower(path), lower(presets[i]))) << path << " for " << presets[i];
        EXPECT_EQ(path.find('\\'), std::string::npos) << path;
    }
}

TEST(ApplyingInHost, EnterAClickAndADigitApplyThroughTheMenuAndNothingWithoutALayer) {
    host_run run;
    run.scene = one_layer_scene;
    // The host's own letter case: the lookup ignores it, and finds the '&' doubled.
    run.scene["category_menu_texts"] = {{"Blur & Sharpen", "BLUR && SHARPEN"}};
    run.data_files["effects_shortcuts.txt"] = "GB = Gaussian Blur\n";
    run.script = start();
    add(run.script, choose("gaussian"));
    add(run.script, open_popup());
    // The first row, under the list's "Effects" header.
    add(run.script, json::array({{{"do", "type"}, {"text", "gaussian"}},
                                 idle(2),
                                 {{"do", "click"}, {"window", "Quorvel"}, {"x", 100}, {"y", 80}},
                                 idle(3)}));
    add(run.script, open_popup());
    add(run.script, json::array({{{"do", "type"}, {"text", "1"}}, idle(3)}));
    // Chosen while a layer was selected, gone by the idle call that applies it.
    add(run.script, open_popup());
    add(run.script, json::array({{{"do", "type"}, {"text", "gaussian"}},
                                 idle(1),
                                 {{"do", "tap"}, {"key", "RETURN"}},
                                 {{"do", "select_layer"}, {"layer", nullptr}},
                                 idle(3)}));
    auto const result = run.run();
    EXPECT_EQ(result.exit_code, 0u) << result.failures();
    auto const applied = result.section("effects_applied");
    ASSERT_EQ(applied.size(), 3u) << applied.dump();
    char const* const ways[] = {"Enter", "a click", "the digit"};
    for (std::size_t i = 0; i < applied.size(); ++i) {
        EXPECT_EQ(applied[i].value("by", ""), "menu") << ways[i];
        EXPECT_EQ(applied[i].value("effect", ""), "Gaussian Blur") << ways[i];
        EXPECT_EQ(applied[i].value("layer", ""), "Title") << ways[i];
    }
}

// Counted in idle calls, so that it holds on any machine. A large installation with many
// favourites still shows the popup before the idle call after the one that saw the chord,
// and a query typed into it costs no idle call more than one typed into an empty list.
TEST(SpeedInHost, TypingIntoALargeListCostsNoIdleCallMoreThanIntoAnEmptyOne) {
    std::string favourites;
    for (int i = 1; i <= 300; ++i)
        favourites += "Generated Effect " + std::to_string(i * 40) + "\n";
    struct {
        char const* why;
        int generated;
        std::string favourites;
    } const cases[] = {
        {"an empty list", 0, ""},
        {"13,050 effects and 300 favourites", 13050, favourites},
    };
    std::int64_t empty_cost = -1;
    for (auto const& c : cases) {
        host_run run;
        run.scene = json::parse(R"json({
          "project": {"name": "Shot.aep"},
          "items": [{"name": "Main", "type": "comp", "layers": [{"name": "Title"}]}],
          "active_item": "Main", "active_layer": 0})json");
        run.scene["generated_effects"] = {{"count", c.generated}, {"categories", 40}};
        run.data_files["effects_search.txt"] = c.favourites;
        run.script = start();
        add(run.script, open_popup());
        add(run.script, json::array({{{"do", "type"}, {"text", "gener"}}, idle(5)}));
        auto const result = run.run();
        EXPECT_EQ(result.exit_code, 0u) << c.why << ": " << result.failures();
        auto const presses = actions_named(result, "press");
        auto const typed = actions_named(result, "type");
        auto const shown = result.popup_records("paints_after_show");
        ASSERT_FALSE(presses.empty() || typed.empty() || shown.empty()) << c.why;
        EXPECT_LE(shown[0]["idle"].get<std::int64_t>(), presses[0]["idle"].get<std::int64_t>() + 1)
            << c.why;
        // The first paint after the characters were sent.
        std::int64_t cost = -1;
        for (auto const& paint : result.popup_records("paints"))
            if (cost < 0 && paint["ms"] >= typed[0]["ms"])
                cost = paint["idle"].get<std::int64_t>() - typed[0]["idle"].get<std::int64_t>();
        ASSERT_GE(cost, 0) << c.why << ": no paint after typing";
        if (empty_cost < 0)
            empty_cost = cost;
        else
            EXPECT_LE(cost, empty_cost) << c.why;
    }
}

} // namespace
