// Whole runs of the stand-in host program with the tests' own plug-in: what the host checks
// before it runs anything, what it catches the plug-in doing wrong, what it logs of the
// plug-in's work, and how its watchdog keeps a run from hanging.

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "lxsdk/base/com_apartment_win.h"
#include "lxsdk/base/handle_traits_win.h"
#include "lxsdk/base/text.h"
#include "lxsdk/ui/bitmap.h"
#include "tests/support/temp_folder.h"
#include "tools/standin_host/standin_host.h"

namespace {

using json = nlohmann::json;
using lxsdk::filesystem::testing::temp_folder;

// The default scene for a run. Layer 0 is active, so a test that selects layer 1 can tell "Layer
// 2" from the layer the run began with. Each effect also has a trap for a search by menu text: the
// ampersand in "Blur & Sharpen" is doubled in the menu, and "Glow" carries a mnemonic.
constexpr char scene_text[] = R"json({
  "project": {"name": "Shot.aep"},
  "items": [{"name": "Main", "type": "comp", "layers": [{"name": "Layer 1"}, {"name": "Layer 2"}]}],
  "active_item": "Main",
  "active_layer": 0,
  "effects": [{"name": "Gaussian Blur", "category": "Blur & Sharpen"},
              {"name": "Glow", "category": "Stylize", "menu_text": "&Glow"}]
})json";

// What one run of the host is given. The defaults make a run that passes, so a test sets only what
// it is about.
struct run_options {
    std::string plugin = "good";
    // Tells the test plug-in what to do; it travels in an environment variable, not on the command
    // line.
    std::string modes;
    // Starts as an array, not as a null json, so that an untouched script is written as "[]" and
    // actions can be pushed onto it.
    json script = json::array();
    std::string scene = scene_text;
    std::vector<std::wstring> arguments;
    // Where the scene, the script and the log go; a folder of the run's own when empty.
    lxsdk::filesystem::file_path folder;
};

// What is left of a run once the process has ended: its exit code and the log it wrote.
struct run_result {
    DWORD exit_code = 0;
    json log;

    // The list as JSON text, "[]" when there are none. Quotes inside a message come out escaped,
    // which is why the expected parts below spell them with a backslash.
    std::string failures() const { return log.value("failures", json::array()).dump(); }
    // The texts the plug-in reported, in log order. The entry call reports first, as "entry 114
    // 0", so what a mode has to say starts at index 1.
    std::vector<std::string> scripts() const {
        std::vector<std::string> out;
        for (auto const& script : log.value("scripts", json::array()))
            out.push_back(script["text"]);
        return out;
    }
};

// Adds the quotes and escapes nothing: the text must hold no quote of its own and must not end in
// a backslash, which would escape the closing one.
std::wstring quoted(std::wstring const& text) {
    return L"\"" + text + L"\"";
}

// Writes the scene and the script, starts the host on them, waits for its end and reads back the
// log. The log is parsed into the result before own_folder goes out of scope, so nothing returned
// depends on the folder. A test that needs other files of the run, such as snapshots, passes a
// folder that it keeps itself.
run_result run_host(run_options const& options) {
    temp_folder const own_folder;
    auto const& folder = options.folder.empty() ? own_folder.path() : options.folder;
    auto const scene = folder.append("scene.json");
    auto const script = folder.append("script.json");
    auto const log = folder.append("log.json");
    lxsdk::filesystem::testing::write_file(scene, options.scene);
    lxsdk::filesystem::testing::write_file(script, options.script.dump());
    // Set in the test's own process, from which the host inherits it because CreateProcessW gets
    // no environment block. It is set for every run, even when modes is empty, so that the modes
    // of an earlier run do not carry over.
    SetEnvironmentVariableW(L"STANDIN_TEST_PLUGIN",
                            lxsdk::utils::to_wstring(options.modes).c_str());
    auto const plugin = lxsdk::utils::to_wstring(std::string(STANDIN_TEST_PLUGIN_DIR) +
                                                 "/standin_test_plugin_" + options.plugin + ".aex");
    std::wstring command = quoted(lxsdk::utils::to_wstring(STANDIN_HOST)) + L" --plugin " +
                           quoted(plugin) + L" --scene " + quoted(scene.native()) + L" --script " +
                           quoted(script.native()) + L" --log " + quoted(log.native());
    for (auto const& argument : options.arguments)
        command += L" " + quoted(argument);

    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    run_result result;
    // With no application name the program is taken from the first quoted part of the command
    // line. CreateProcessW may write into that buffer, so it has to be the string's own writable
    // data.
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        ADD_FAILURE() << "the host does not start: " << GetLastError();
        return result;
    }
    lxsdk::utils::kernel_handle const process_handle(process.hProcess);
    lxsdk::utils::kernel_handle const thread_handle(process.hThread);
    // A last resort for a host whose own time limit did not end it. ADD_FAILURE marks the test as
    // failed but does not return, so a log that was already written is still read.
    if (WaitForSingleObject(process.hProcess, 60000) != WAIT_OBJECT_0) {
        TerminateProcess(process.hProcess, 99);
        ADD_FAILURE() << "the host did not end within a minute";
    }
    GetExitCodeProcess(process.hProcess, &result.exit_code);
    auto const text = lxsdk::filesystem::testing::read_file(log);
    // Parsing empty text would throw; an empty object lets failures() and scripts() answer with
    // empty lists, and the test can go on to report the exit code.
    result.log = text.empty() ? json::object() : json::parse(text);
    return result;
}

// The short form for tests that vary only modes and switches: the good plug-in, the default scene
// and an empty script.
run_result run_host(std::string const& modes, std::vector<std::wstring> const& arguments) {
    run_options options;
    options.modes = modes;
    options.arguments = arguments;
    return run_host(options);
}

bool contains(std::string const& text, std::string const& part) {
    return text.find(part) != std::string::npos;
}

TEST(StandinHostRun, ChecksThePropertyListBeforeRunningAnything) {
    struct row {
        char const* plugin;
        DWORD exit_code;
        char const* failure; // nullptr: none
    };
    row const rows[] = {
        {"good", standin::standin_host::passed, nullptr},
        {"missing_pipl", standin::standin_host::failed, "the file has no \\\"PIPL\\\" resource"},
        {"wrong_entry", standin::standin_host::failed, "exports no \\\"PluginEntry\\\""},
    };
    for (auto const& r : rows) {
        run_options options;
        options.plugin = r.plugin;
        // Any version but the default will do: without the switch the entry gets 114 0, so "entry
        // 113 4" shows that the switch was followed.
        options.arguments = {L"--version", L"113.4"};
        auto const run = run_host(options);
        EXPECT_EQ(run.exit_code, r.exit_code) << r.plugin << ": " << run.failures();
        if (r.failure == nullptr) {
            EXPECT_EQ(run.log["pipl"]["entry"], "PluginMain");
            EXPECT_EQ(run.log["resources"].size(), 1u);
            EXPECT_EQ(run.log["exports"], json::array({"PluginMain"}));
            EXPECT_EQ(run.scripts().at(0), "entry 113 4") << "the entry gets the version asked for";
            EXPECT_EQ(run.log["idle_calls"], 1) << "without actions, one idle call";
            EXPECT_EQ(run.log["unload"]["clean"], true);
        } else {
            EXPECT_TRUE(contains(run.failures(), r.failure)) << r.plugin << ": " << run.failures();
            EXPECT_EQ(run.scripts().size(), 0u) << r.plugin << ": nothing of the plug-in ran";
        }
    }
}

TEST(StandinHostRun, CatchesWhatThePluginDoesWrong) {
    struct row {
        char const* modes;
        std::vector<std::wstring> switches;
        DWORD exit_code;
        char const* failure;
    };
    // The first two rows let the run finish and report a failure; the other two end in an access
    // violation, 0xC0000005, and in the exit code for a crash. The switch in the third row changes
    // what one slot of a suite hands out.
    row const rows[] = {
        {"leak", {}, standin::standin_host::failed, "suites still acquired after an idle call"},
        {"trap", {}, standin::standin_host::failed, "trap: \\\"AEGP Utility Suite\\\" 11 slot 3"},
        {"read_memory",
         {L"--fault", L"AEGP Memory Suite:1:2"},
         standin::standin_host::crashed,
         "the process crashed with 0xC0000005"},
        {"read_past", {}, standin::standin_host::crashed, "the process crashed with 0xC0000005"},
    };
    for (auto const& r : rows) {
        auto const run = run_host(r.modes, r.switches);
        EXPECT_EQ(run.exit_code, r.exit_code) << r.modes << ": " << run.failures();
        EXPECT_TRUE(contains(run.failures(), r.failure)) << r.modes << ": " << run.failures();
        // The fault is the plug-in's own read through the null the switched slot handed it.
        if (r.exit_code == standin::standin_host::crashed) {
            EXPECT_EQ(run.log["crash"]["module"], "standin_test_plugin_good.aex");
        }
    }
    // The counterpart of the "read_memory" row: the same mode without the switch passes, so the
    // crash above comes from the switched slot and not from the mode itself.
    run_options reading;
    reading.modes = "read_memory";
    auto const run = run_host(reading);
    EXPECT_EQ(run.exit_code, standin::standin_host::passed) << run.failures();
    EXPECT_EQ(run.scripts().at(1), "memory starts with 0");
}

TEST(StandinHostRun, LogsMenuCommandsAsEffectsAppliedToTheSelectedLayer) {
    struct row {
        char const* menu;
        char const* modes;
        char const* applied; // the effect applied by menu, or nullptr
    };
    // The first row differs from the menu in case only and must still be found; its ampersand is
    // doubled because the menu's text has it so. In the last two rows the search text would match,
    // but the bar has no effect menu or there is no bar.
    row const rows[] = {
        {"effects", "menu=BLUR && SHARPEN/gaussian blur", "Gaussian Blur"},
        {"effects", "menu=Stylize/Glow", nullptr}, // its item carries a mnemonic
        {"four", "menu=Blur && Sharpen/Gaussian Blur", nullptr},
        {"none", "menu=Blur && Sharpen/Gaussian Blur", nullptr},
    };
    for (auto const& r : rows) {
        run_options options;
        // Parsed, changed and written out again, so that each row differs from the default scene
        // in its menu alone.
        auto scene = json::parse(scene_text);
        scene["menu"] = r.menu;
        options.scene = scene.dump();
        options.modes = r.modes;
        // Layer 1 is "Layer 2", counted from 0. The selection comes before the idle calls, so it
        // is in place when the plug-in sends its command from one of them.
        options.script = {{{"do", "select_layer"}, {"layer", 1}}, {{"do", "idle"}, {"count", 3}}};
        auto const run = run_host(options);
        EXPECT_EQ(run.exit_code, standin::standin_host::passed)
            << r.modes << ": " << run.failures();
        auto const applied = run.log.value("effects_applied", json::array());
        if (r.applied == nullptr) {
            EXPECT_EQ(applied.size(), 0u) << r.menu << " " << r.modes;
            EXPECT_EQ(run.scripts().back(), "menu item not found") << r.menu << " " << r.modes;
            // With nothing applied there is no entry to look at, and the checks below would index
            // an empty list.
            continue;
        }
        ASSERT_EQ(applied.size(), 1u) << r.modes;
        EXPECT_EQ(applied[0]["by"], "menu");
        EXPECT_EQ(applied[0]["effect"], r.applied);
        EXPECT_EQ(applied[0]["layer"], "Layer 2");
        // Ties the two records together: the command the host received is the one the applied
        // effect names.
        EXPECT_EQ(run.log["commands"][0]["id"], applied[0]["command"]);
    }
}

TEST(StandinHostRun, KeysReachTheKeyStateAndTheOtherWindowTakesTheFront) {
    run_options options;
    options.modes = "chord";
    // One press and release of the chord with the given window in front. The keys stay down for
    // two idle calls and up for two more, so a round takes four.
    auto const chord = [](char const* front) {
        return json::array({{{"do", "foreground"}, {"window", front}},
                            {{"do", "press"}, {"key", "LCONTROL"}},
                            {{"do", "press"}, {"key", "SPACE"}},
                            {{"do", "idle"}, {"count", 2}},
                            {{"do", "release"}, {"key", "SPACE"}},
                            {{"do", "release"}, {"key", "LCONTROL"}},
                            {{"do", "idle"}, {"count", 2}}});
    };
    options.script = chord("main");
    // Pushed one by one: pushing the array whole would nest it as a single element instead of
    // adding its actions.
    for (auto const& action : chord("other"))
        options.script.push_back(action);
    options.arguments = {L"--step-idle"};
    auto const run = run_host(options);
    EXPECT_EQ(run.exit_code, standin::standin_host::passed) << run.failures();
    // The first round covers idle calls 1 to 4 and the second 5 to 8. The chord is held during two
    // calls of each round but reported in the first alone, and the release between the rounds is
    // what lets it be reported again at call 5.
    EXPECT_EQ(run.scripts(),
              (std::vector<std::string>{"entry 114 0", "chord at idle 1, in front: yes",
                                        "chord at idle 5, in front: no"}));
    EXPECT_EQ(run.log["idle_calls"], 8) << "a single-stepped host idles only when the script asks";
}

TEST(StandinHostRun, MovesTheCursorOnTheScreenOrInAWindow) {
    run_options options;
    options.modes = "cursor";
    // Without a window the coordinates are the screen's; with one they count from its client area,
    // while the plug-in reports screen positions throughout. The move to (0, 0) therefore measures
    // where the client area begins, and the move to (10, 20) is checked against that.
    options.script = {{{"do", "move"}, {"x", 300}, {"y", 200}},
                      {{"do", "idle"}, {"count", 1}},
                      {{"do", "move"}, {"window", "Other Window"}, {"x", 0}, {"y", 0}},
                      {{"do", "idle"}, {"count", 1}},
                      {{"do", "move"}, {"window", "Other Window"}, {"x", 10}, {"y", 20}},
                      {{"do", "idle"}, {"count", 1}}};
    options.arguments = {L"--step-idle"};
    auto const run = run_host(options);
    EXPECT_EQ(run.exit_code, standin::standin_host::passed) << run.failures();
    auto const said = run.scripts();
    // The entry's report and one for each of the three idle calls; the indexing below needs all
    // four.
    ASSERT_EQ(said.size(), 4u);
    EXPECT_EQ(said[1], "cursor at 300,200");
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    ASSERT_EQ(std::sscanf(said[2].c_str(), "cursor at %d,%d", &x0, &y0), 2) << said[2];
    ASSERT_EQ(std::sscanf(said[3].c_str(), "cursor at %d,%d", &x1, &y1), 2) << said[3];
    // The client area starts inside the window's frame, which starts at (980, 40).
    EXPECT_TRUE(x0 > 980 && x0 < 1000 && y0 > 40 && y0 < 80) << said[2];
    // Differences rather than positions, because the width of the frame and the height of the
    // title bar are the system's to choose.
    EXPECT_EQ(x1 - x0, 10);
    EXPECT_EQ(y1 - y0, 20);
}

TEST(StandinHostRun, CountsIdleCallsUntilAShownWindowPaints) {
    run_options options;
    options.modes = "show_window";
    // The outer braces make an array of one action. With one pair less the script would be the
    // action object itself.
    options.script = {{{"do", "idle"}, {"count", 8}}};
    options.arguments = {L"--step-idle"};
    auto const run = run_host(options);
    EXPECT_EQ(run.exit_code, standin::standin_host::passed) << run.failures();
    auto const paints = run.log.value("paints_after_show", json::array());
    ASSERT_EQ(paints.size(), 2u) << paints.dump();
    // Shown in idle call 2, and again in idle call 6 after a hide: each paints before the
    // next idle call.
    EXPECT_EQ(paints[0]["title"], "Probe Popup");
    EXPECT_EQ(paints[0]["idle"], 2);
    EXPECT_EQ(paints[1]["idle"], 6);

    // Single-stepped without actions, the death hook comes before any idle call.
    run_options no_idle;
    no_idle.arguments = {L"--step-idle"};
    auto const dead_at_once = run_host(no_idle);
    EXPECT_EQ(dead_at_once.exit_code, standin::standin_host::passed) << dead_at_once.failures();
    EXPECT_EQ(dead_at_once.log["idle_calls"], 0);
}

// The log names each phase of a run as it ends, in the order they ran; a phase that did
// not happen is missing, the others still come.
TEST(StandinHostRun, LogsThePhasesOfARunInOrder) {
    // The phases of a run in which everything happens. The expected lists are compared whole, so a
    // phase that is missing, added or out of order fails the row.
    std::vector<std::string> const all{"windows made", "entry called",      "first idle call done",
                                       "script done",  "death hook called", "unloaded"};
    std::vector<std::string> without_idle = all;
    // Index 2 is "first idle call done"; the other five keep their order.
    without_idle.erase(without_idle.begin() + 2);
    struct row {
        char const* why;
        char const* modes;
        std::vector<std::wstring> arguments;
        DWORD exit_code;
        std::vector<std::string> phases;
        char const* failure; // nullptr: none
    };
    // Two different causes lead to the same five phases: a script that never asks for an idle
    // call, and a plug-in that has no hook for one. The last row still expects "death hook called"
    // among them; that no such hook was registered shows in the failure text and the exit code.
    std::vector<row> const rows{
        {"a whole run", "", {}, standin::standin_host::passed, all, nullptr},
        {"single-stepped without actions",
         "",
         {L"--step-idle"},
         standin::standin_host::passed,
         without_idle,
         nullptr},
        {"a plug-in without hooks",
         "no_hooks",
         {},
         standin::standin_host::failed,
         without_idle,
         "the plug-in registered no death hook"},
    };
    for (auto const& r : rows) {
        auto const run = run_host(r.modes, r.arguments);
        EXPECT_EQ(run.exit_code, r.exit_code) << r.why << ": " << run.failures();
        std::vector<std::string> names;
        std::int64_t previous = 0;
        for (auto const& phase : run.log.value("phases", json::array())) {
            names.push_back(phase["phase"]);
            // Equal times are fine, since two phases can end within the same millisecond.
            EXPECT_GE(phase["ms"].get<std::int64_t>(), previous) << r.why << ": " << names.back();
            previous = phase["ms"].get<std::int64_t>();
        }
        EXPECT_EQ(names, r.phases) << r.why;
        if (r.failure != nullptr)
            EXPECT_TRUE(contains(run.failures(), r.failure)) << r.why << ": " << run.failures();
        else
            EXPECT_EQ(run.failures(), "[]") << r.why;
        // The phase list with the idle entry goes with exactly one idle call, the shorter list
        // with none.
        EXPECT_EQ(run.log["idle_calls"], r.phases == all ? 1 : 0) << r.why;
    }
}

TEST(StandinHostRun, ListsTheFilesThePluginWroteInWatchedFolders) {
    temp_folder const data;
    lxsdk::filesystem::testing::write_file(data / "old.txt", "before the run");
    // Older than the run by more than the file times' resolution.
    ASSERT_TRUE(
        lxsdk::filesystem::testing::set_last_write_time(data / "old.txt", 1'000'000'000, 0));
    run_options options;
    // The path follows the equals sign in the mode itself. The file goes into a subfolder of the
    // watched folder, so the test also covers files further down.
    options.modes = "write_file=" + lxsdk::utils::to_utf8((data / "sub").native()) + "\\new.bin";
    CreateDirectoryW((data / "sub").native().c_str(), nullptr);
    options.arguments = {L"--watch-folder", data.path().native()};
    auto const run = run_host(options);
    EXPECT_EQ(run.exit_code, standin::standin_host::passed) << run.failures();
    auto const files = run.log.value("files_written", json::array());
    // One entry means that old.txt, which lies in the watched folder as well but was dated back,
    // is left out.
    ASSERT_EQ(files.size(), 1u) << files.dump();
    EXPECT_TRUE(contains(files[0]["path"], "new.bin")) << files.dump();
    EXPECT_EQ(files[0]["size"], 5);
}

// A PNG file's pixels as 0xRRGGBB, row by row.
struct picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    // x must stay below width: the bounds check covers the whole vector only, so in a picture 900
    // wide at(900, 0) would give the first pixel of the second row.
    std::uint32_t at(int x, int y) const {
        return pixels.at(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                         static_cast<std::size_t>(x));
    }
};

picture read_png(lxsdk::filesystem::file_path const& path) {
    // Declared before the image so that it is destroyed after it: the bitmap must not outlive the
    // apartment it was loaded in.
    lxsdk::utils::com_apartment const apartment(lxsdk::utils::com_apartment::model::ole);
    lxsdk::ui::bitmap image;
    picture out;
    // A file that cannot be loaded gives a picture of size 0 by 0, so callers check the size
    // before they ask for pixels.
    if (!image.load_file(path))
        return out;
    auto const locked = image.lock();
    out.width = locked.pixel_size.x;
    out.height = locked.pixel_size.y;
    for (int y = 0; y < out.height; ++y) {
        // Rows are stride bytes apart, which need not be width times 4, so each row's start is
        // worked out anew.
        auto const* row = locked.data + static_cast<std::size_t>(y) * locked.stride;
        for (int x = 0; x < out.width; ++x) {
            // Blue comes first in memory and alpha last: the bytes 10 20 30 FF become 0x302010,
            // and the alpha is dropped.
            auto const* bgra = row + static_cast<std::size_t>(x) * 4;
            out.pixels.push_back(std::uint32_t{bgra[2]} << 16 | std::uint32_t{bgra[1]} << 8 |
                                 bgra[0]);
        }
    }
    image.unlock(locked);
    return out;
}

// A COLORREF keeps red in its lowest byte, the reverse of picture's order: RGB(1, 2, 3) is
// 0x030201 and becomes 0x010203, which can be compared with a pixel.
std::uint32_t rgb_of(COLORREF colour) {
    return std::uint32_t{GetRValue(colour)} << 16 | std::uint32_t{GetGValue(colour)} << 8 |
           GetBValue(colour);
}

TEST(StandinHostRun, SnapshotsShowTheScreenOrAWindowWithWhatLiesOverIt) {
    temp_folder const folder;
    run_options options;
    options.folder = folder.path();
    // From idle call 2 "Probe Popup" covers the screen from (10, 10) to (110, 60), and so the
    // corner of the main window, whose frame starts at (40, 40).
    options.modes = "show_window";
    options.script = {
        {{"do", "idle"}, {"count", 3}},
        {{"do", "sleep"}, {"ms", 300}},
        {{"do", "snapshot"}, {"path", "screen.png"}},
        {{"do", "snapshot"},
         {"path", lxsdk::utils::to_utf8((folder / "main.png").native())},
         {"window", "main"}},
    };
    auto const run = run_host(options);
    EXPECT_EQ(run.exit_code, standin::standin_host::passed) << run.failures();
    auto const screen = read_png(folder / "screen.png"); // a relative path starts at the log
    auto const window = read_png(folder / "main.png");
    auto const shots = run.log.value("snapshots", json::array());
    ASSERT_EQ(shots.size(), 2u) << run.log.dump();
    EXPECT_EQ(shots[0]["width"], screen.width);
    EXPECT_EQ(shots[0]["height"], screen.height);
    // These sizes have to stop the test when they are wrong: the loops and points below are laid
    // out for them, and at() throws beyond the last pixel.
    ASSERT_EQ(screen.width, 1280) << "the run's desktop";
    ASSERT_EQ(screen.height, 1024);
    ASSERT_EQ(window.width, 900) << "the main window's frame";
    ASSERT_EQ(window.height, 600);

    // The frame starts at (40, 40), so window pixel (0, 0) is screen pixel (40, 40) and the last
    // one, (899, 599), is (939, 639), still on the screen. The differences are counted and checked
    // once, as 540,000 separate checks could flood the report.
    int differing = 0;
    for (int y = 0; y < window.height; ++y) {
        for (int x = 0; x < window.width; ++x)
            differing += window.at(x, y) != screen.at(x + 40, y + 40);
    }
    EXPECT_EQ(differing, 0) << "the window's picture is the screen's at the window's place";
    EXPECT_EQ(window.at(450, 400), rgb_of(GetSysColor(COLOR_WINDOW))) << "the client area";
    // Window point (20, 10) is screen point (60, 50), under the probe, while screen point (20, 20)
    // shows the probe outside the main window. Equal colours mean that the window's picture
    // includes what lies over it. Window point (120, 10) is at x = 160 on the screen, past the
    // probe's right edge at 110.
    EXPECT_EQ(window.at(20, 10), screen.at(20, 20)) << "the probe over the title bar";
    EXPECT_NE(window.at(20, 10), window.at(120, 10)) << "the title bar beside the probe";

    run_options nowhere;
    // The folder "missing" does not exist, so the PNG has nowhere to go; the host must report that
    // and fail the run.
    nowhere.script = {
        {{"do", "snapshot"}, {"path", lxsdk::utils::to_utf8((folder / "missing/x.png").native())}}};
    auto const failed = run_host(nowhere);
    EXPECT_EQ(failed.exit_code, standin::standin_host::failed);
    EXPECT_TRUE(contains(failed.failures(), "snapshot: the PNG cannot be written"))
        << failed.failures();
}

TEST(StandinHostWatchdog, AnswersEveryModalWindowAsTheScriptSays) {
    struct row {
        char const* modes;
        json answer; // the action queuing the answer, or null: none queued
        char const* reported;
        char const* section;
    };
    // Each kind of window comes once with a queued answer and once without. A message box answers
    // 6 for Yes and 7 for No; a menu that is dismissed gives 0. A plain nullptr makes the row's
    // answer a JSON null, which stands for no answer.
    row const rows[] = {
        {"box", {{"do", "answer_box"}, {"button", "yes"}}, "box answered 6", "message_boxes"},
        {"box", nullptr, "box answered 7",
         "message_boxes"}, // unasked: the answer that changes least
        {"popup_menu", {{"do", "answer_menu"}, {"item", 2}}, "menu chose 13", "menus"},
        {"popup_menu", nullptr, "menu chose 0", "menus"},
        {"save_dialog",
         {{"do", "answer_file_dialog"}, {"path", "C:\\windows\\temp\\probe.png"}},
         "saved to C:\\windows\\temp\\probe.png",
         "file_dialogs"},
        {"save_dialog", nullptr, "save cancelled", "file_dialogs"},
    };
    for (auto const& r : rows) {
        run_options options;
        options.modes = r.modes;
        // The answer has to be queued ahead of the idle calls, because the window opens while one
        // of them is running and the script cannot go on until it closes.
        if (!r.answer.is_null())
            options.script.push_back(r.answer);
        options.script.push_back({{"do", "idle"}, {"count", 2}});
        auto const run = run_host(options);
        EXPECT_EQ(run.exit_code, standin::standin_host::passed)
            << r.modes << ": " << run.failures();
        EXPECT_EQ(run.scripts().at(1), r.reported) << r.modes;
        auto const& seen = run.log[r.section].at(0);
        EXPECT_EQ(seen["queued"], !r.answer.is_null()) << r.modes;
        // Made into a string so that the characters are compared and not two pointers.
        if (std::string(r.section) == "message_boxes") {
            EXPECT_EQ(seen["title"], "Test Plug-in");
            EXPECT_EQ(seen["text"], "Apply the effect?");
        } else if (std::string(r.section) == "menus") {
            EXPECT_EQ(seen["items"], json::array({"First", "Second", "Third"}));
        } else {
            EXPECT_EQ(seen["title"], "Save Probe");
        }
    }
}

TEST(StandinHostWatchdog, EndsARunThatExceedsItsTimeLimit) {
    run_options options;
    options.modes = "hang";
    options.script = {{{"do", "idle"}, {"count", 1}}};
    options.arguments = {L"--time-limit-ms", L"1500"};
    auto const started = GetTickCount64();
    auto const run = run_host(options);
    // Well under the minute after which run_host ends the process itself, so passing means that
    // the host's own limit of 1500 ms did it. The rest is room for starting up and writing the
    // log.
    EXPECT_LT(GetTickCount64() - started, 20000u);
    EXPECT_EQ(run.exit_code, standin::standin_host::timed_out) << run.failures();
    EXPECT_TRUE(contains(run.failures(), "exceeded its time limit of 1500 ms")) << run.failures();
    std::vector<std::string> titles;
    for (auto const& window : run.log["timeout"]["windows"])
        titles.push_back(window["title"]);
    // The log may list other windows too, so the title is searched for and not expected at a fixed
    // place.
    EXPECT_NE(std::find(titles.begin(), titles.end(), "Stuck Window"), titles.end())
        << run.log["timeout"].dump();
}

TEST(StandinHostVersion, ReadsMajorAndMinor) {
    using standin::standin_host;
    EXPECT_EQ(standin_host::parse_version("113.4"), std::make_pair(113, 4));
    EXPECT_EQ(standin_host::parse_version("17"), std::make_pair(17, 0));
    // A minor version may be left out and then reads as 0, but a dot must have digits on both
    // sides, and signs, letters and a third number are refused.
    for (char const* bad : {"", "113.", ".4", "11x", "-1", "1.2.3"})
        EXPECT_THROW(standin_host::parse_version(bad), std::invalid_argument) << bad;
}

} // namespace
