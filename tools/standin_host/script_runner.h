#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "tools/standin_host/run_log.h"
#include "tools/standin_host/scene.h"
#include "tools/standin_host/watchdog.h"

struct HWND__;

namespace standin {

// Plays a script of user actions on the host's thread, between its idle calls: keys and
// text through the system's input queue, cursor moves and clicks, idle steps, waits for a
// window, answers for the watchdog to give, changes of the selection and pauses.
//
// A script is a JSON array of actions (or an object with one, "actions"), each an object
// whose "do" names it:
//   press / release / tap  "key": a name (LCONTROL, SPACE, RETURN, DOWN, A, 7, F5 ...) or a
//                          virtual-key number
//   type                   "text": sent as characters
//   move / click           "x", "y": on the screen, or in the client area of "window"
//                          ("main", "other" or the title of a visible window, such as
//                          one of the plug-in's); click takes "button" ("left", "right")
//   idle                   "count": waits until that many more idle calls happened; when
//                          the host is single-stepped, these are the only idle calls
//   wait_window            "title", "timeout_ms": until a visible window of this process
//                          has that title; with "active": true, until it is also the
//                          foreground window, so that keys sent next reach it
//   answer_box             "button": ok, cancel, yes, no, abort, retry, ignore or a number
//   answer_menu            "item": position among the items that can be chosen; none or
//                          null dismisses the menu
//   answer_file_dialog     "path": the file to choose; none or null cancels
//   answer_window          "title", "inputs": for the next window with that title, each
//                          input in turn, {"key": as for press} or {"x", "y"}: a left click
//                          in its client area
//   select_layer           "layer": position in the active composition or null, and
//                          optionally "item": the name of the item to make active first
//   foreground             "window", as for move
//   sleep                  "ms"
//   script                 "args": an array of arguments for the plug-in's script object,
//                          which is loaded from the plug-in's file for this one call of
//                          "execute" and released again, as a panel script does it
//   snapshot               "path": a PNG file of what the screen shows, the whole desktop
//                          or, with "window" as for move, that window's rectangle with
//                          whatever lies over it; a relative path is taken from the
//                          log's folder
class script_runner {
public:
    struct context {
        scene& world;
        run_log& log;
        watchdog& dog;
        HWND__* main_window;
        HWND__* other_window;
        std::wstring snapshot_folder; // where relative snapshot paths start
        std::wstring plugin;          // the plug-in's file, for the script object
        // Checks after a call into the plug-in that it released what it acquired.
        std::function<void(char const* what)> after_call;
    };

    // A malformed script throws std::runtime_error naming the action.
    script_runner(nlohmann::json script, context where);

    // Carries out actions until one has to wait or the script ends; idle_calls is the
    // number of idle calls so far.
    void advance(std::uint64_t idle_calls);
    bool done() const { return next >= actions.size() && waiting == wait_kind::none; }
    // Whether the script waits for an idle call (what a single-stepped host then makes).
    bool wants_idle(std::uint64_t idle_calls) const;
    // How long the host may sleep before the script wants to run again.
    std::chrono::milliseconds wait_hint() const;

private:
    // Starts the next action; true when it is complete, false when it waits.
    bool start(nlohmann::json const& action, std::uint64_t idle_calls);
    bool still_waiting(std::uint64_t idle_calls);
    void take_snapshot(nlohmann::json const& action);

    nlohmann::json actions;
    context where;
    std::size_t next = 0;
    std::chrono::steady_clock::time_point const began = std::chrono::steady_clock::now();

    enum class wait_kind { none, time, idle, window };
    wait_kind waiting = wait_kind::none;
    std::chrono::steady_clock::time_point until{};
    std::uint64_t idle_target = 0;
    std::wstring window_title;
    bool window_active = false;
};

} // namespace standin
