#pragma once

// Pieces of the stand-in host's scripts that the runs of Quorvel.aex share.

#include <nlohmann/json.hpp>
#include <vector>

#include "tests/plugin/module/host_runs/win/host_run.h"

namespace test_support::host_script {

using json = nlohmann::json;

// Where the script puts the cursor before a chord: on the screen, over the host's window.
constexpr int cursor_x = 500;
constexpr int cursor_y = 400;

inline json idle(int count) {
    return {{"do", "idle"}, {"count", count}};
}

inline void add(json& script, json const& actions) {
    for (auto const& action : actions)
        script.push_back(action);
}

// Held for a tenth of a second and more, as a hand holds keys: the system may show a key's
// new state to a poll only some tens of milliseconds after it changed.
inline json hold() {
    return json::array({idle(2), {{"do", "sleep"}, {"ms", 150}}});
}

// Both keys go down in order and are held across idle calls.
inline json chord(char const* modifier = "LCONTROL", char const* key = "SPACE") {
    json script =
        json::array({{{"do", "press"}, {"key", modifier}}, {{"do", "press"}, {"key", key}}});
    add(script, hold());
    add(script,
        json::array({{{"do", "release"}, {"key", key}}, {{"do", "release"}, {"key", modifier}}}));
    return script;
}

// The chord over the host's window, until the popup is on the screen.
inline json open_popup(char const* modifier = "LCONTROL", char const* key = "SPACE") {
    json script = json::array({{{"do", "foreground"}, {"window", "main"}}});
    add(script, hold());
    add(script, chord(modifier, key));
    add(script,
        json::array(
            {{{"do", "wait_window"}, {"title", "Quorvel"}, {"active", true}, {"timeout_ms", 20000}},
             idle(1)}));
    return script;
}

// Keys sent at once after a cursor move can be lost under Wine: the pointer settles first.
inline json start() {
    return json::array({idle(2),
                        {{"do", "move"}, {"x", cursor_x}, {"y", cursor_y}},
                        idle(3),
                        {{"do", "sleep"}, {"ms", 200}},
                        {{"do", "foreground"}, {"window", "main"}}});
}

// The script's actions as the host logged them, with the idle call each began in.
inline std::vector<json> actions_named(host_run::result const& run, char const* what) {
    std::vector<json> out;
    for (auto const& action : run.section("actions"))
        if (action.value("do", "") == what)
            out.push_back(action);
    return out;
}

} // namespace test_support::host_script
