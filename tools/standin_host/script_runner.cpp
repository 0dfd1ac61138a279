/*
 * Plays a JSON list of actions against the host's windows, the input queue, the watchdog and the
 * scene. The constructor checks only the list's shape; an action's other fields are read when it
 * starts, so a bad one surfaces in the middle of a run. advance drives it all: it starts actions
 * until one sets a wait, returns, and picks up there on a later call once still_waiting has
 * cleared that wait. wants_idle and wait_hint read the same wait state to tell the host's loop
 * whether to make an idle call and how long it may sleep.
 */
#include "tools/standin_host/script_runner.h"

#include <windows.h>

#include <cctype>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <vector>

#include "lxsdk/base/text.h"
#include "tools/standin_host/screen_snapshot.h"
#include "tools/standin_host/script_object.h"

namespace standin {

namespace {

using json = nlohmann::json;

// Being noreturn lets key_of end in this call without a key to return. advance catches only JSON
// errors, so this exception leaves it unchanged.
[[noreturn]] void malformed(json const& action, std::string const& why) {
    throw std::runtime_error("script: " + why + " in " + action.dump());
}

// Tries a plain number, then the table, then a single letter or digit, then F1 to F24; what fits
// none of them is malformed.
WORD key_of(json const& action) {
    auto const& key = action.at("key");
    if (key.is_number_integer())
        return key.get<WORD>();
    static std::map<std::string, WORD> const names = {
        {"LCONTROL", VK_LCONTROL}, {"RCONTROL", VK_RCONTROL},
        {"CONTROL", VK_CONTROL},   {"LSHIFT", VK_LSHIFT},
        {"RSHIFT", VK_RSHIFT},     {"SHIFT", VK_SHIFT},
        {"LMENU", VK_LMENU},       {"RMENU", VK_RMENU},
        {"MENU", VK_MENU},         {"SPACE", VK_SPACE},
        {"TAB", VK_TAB},           {"RETURN", VK_RETURN},
        {"ESCAPE", VK_ESCAPE},     {"BACK", VK_BACK},
        {"DELETE", VK_DELETE},     {"UP", VK_UP},
        {"DOWN", VK_DOWN},         {"LEFT", VK_LEFT},
        {"RIGHT", VK_RIGHT},       {"HOME", VK_HOME},
        {"END", VK_END},           {"PRIOR", VK_PRIOR},
        {"NEXT", VK_NEXT},
    };
    auto const name = key.get<std::string>();
    if (auto const found = names.find(name); found != names.end())
        return found->second;
    // Virtual-key codes of letters and digits equal their upper-case ASCII codes, so "a" and "A"
    // both give 0x41. The casts matter because the character functions are undefined for negative
    // values.
    if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0])))
        return static_cast<WORD>(std::toupper(static_cast<unsigned char>(name[0])));
    // A lone "F" was already taken as the letter above. "F5" gives VK_F1 + 5 - 1, which is VK_F5;
    // "F0" and "F25" fall through to the error.
    if (name.size() >= 2 && name[0] == 'F') {
        int const number = std::atoi(name.c_str() + 1);
        if (number >= 1 && number <= 24)
            return static_cast<WORD>(VK_F1 + number - 1);
    }
    malformed(action, "unknown key \"" + name + "\"");
}

// Wine takes the cursor back from the X pointer once a SetCursorPos is 100 ms old, and the X
// pointer follows SetCursorPos only once the run's desktop is on the X server, which under
// load can be after the first move: set the position until it stays.
void place_cursor(POINT point) {
    // Each try sleeps longer than the 100 ms after which the position may be taken back, so a
    // match means that it held. The calling thread is blocked for 150 ms at least and 1.5 s at
    // most, and the function returns without an error even if no try held.
    for (int attempt = 0; attempt < 10; ++attempt) {
        SetCursorPos(point.x, point.y);
        Sleep(150);
        POINT now{};
        if (GetCursorPos(&now) && now.x == point.x && now.y == point.y)
            return;
    }
}

// The right-hand keys and the arrows are extended keys: without the flag the system takes
// them for the left-hand ones and the keypad's.
void send_key(WORD key, bool down) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
    // VK_PRIOR to VK_DOWN is one run of codes: the page keys, End, Home and the four arrows.
    bool const extended = key == VK_RCONTROL || key == VK_RMENU ||
                          (key >= VK_PRIOR && key <= VK_DOWN) || key == VK_DELETE;
    input.ki.dwFlags =
        (down ? 0u : DWORD{KEYEVENTF_KEYUP}) | (extended ? DWORD{KEYEVENTF_EXTENDEDKEY} : 0u);
    SendInput(1, &input, sizeof(input));
}

// Sends each UTF-16 unit as a key-down and a key-up, independent of the keyboard layout; a
// character outside the basic plane goes as its two surrogates, one after the other. One SendInput
// call for the whole text keeps other input from landing between the characters.
void send_text(std::wstring const& text) {
    std::vector<INPUT> inputs;
    for (wchar_t const unit : text) {
        for (DWORD const up : {DWORD{0}, DWORD{KEYEVENTF_KEYUP}}) {
            INPUT input{};
            input.type = INPUT_KEYBOARD;
            input.ki.wScan = unit;
            input.ki.dwFlags = KEYEVENTF_UNICODE | up;
            inputs.push_back(input);
        }
    }
    if (!inputs.empty())
        SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

int button_of(json const& action) {
    auto const& button = action.at("button");
    if (button.is_number_integer())
        return button.get<int>();
    static std::map<std::string, int> const names = {
        {"ok", IDOK},       {"cancel", IDCANCEL}, {"yes", IDYES},      {"no", IDNO},
        {"abort", IDABORT}, {"retry", IDRETRY},   {"ignore", IDIGNORE}};
    auto const found = names.find(button.get<std::string>());
    if (found == names.end())
        malformed(action, "unknown button");
    return found->second;
}

} // namespace

// An object without "actions" gives an empty list, so such a script is done from the start.
script_runner::script_runner(json script, context where_in)
    : actions(script.is_object() ? script.value("actions", json::array()) : std::move(script)),
      where(where_in) {
    if (!actions.is_array())
        throw std::runtime_error("script: not a list of actions");
    // advance and start read action["do"] from a const object, where a missing key is undefined
    // behaviour; this check is what they rely on.
    for (auto const& action : actions) {
        if (!action.is_object() || !action.contains("do") || !action["do"].is_string())
            throw std::runtime_error("script: an action without \"do\": " + action.dump());
    }
}

namespace {

// Finds the first top-level window of this process that is visible and has exactly this title;
// child windows are not searched. Null means there is none.
HWND find_visible_window(std::wstring const& title) {
    struct search {
        std::wstring const* title;
        HWND found;
    } state{&title, nullptr};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<search*>(data);
            DWORD process = 0;
            GetWindowThreadProcessId(window, &process);
            wchar_t buffer[512] = {};
            // Reads the stored title without sending the window a message, so a window that does
            // not respond cannot block the search. The buffer cuts a title after 511 characters.
            InternalGetWindowText(window, buffer, static_cast<int>(std::size(buffer)));
            if (process == GetCurrentProcessId() && IsWindowVisible(window) &&
                *s->title == buffer) {
                s->found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&state));
    return state.found;
}

// "main" and "other" are taken before any title is compared, so a window with one of these titles
// cannot be reached by it.
HWND window_named(json const& action, script_runner::context const& where) {
    auto const name = action.at("window").get<std::string>();
    if (name == "main")
        return where.main_window;
    if (name == "other")
        return where.other_window;
    HWND const found = find_visible_window(lxsdk::utils::to_wstring(name));
    if (found == nullptr)
        malformed(action, "no visible window with that title");
    return found;
}

POINT point_of(json const& action, script_runner::context const& where) {
    POINT point{action.at("x").get<LONG>(), action.at("y").get<LONG>()};
    // With a window, x and y count from its client area: 10, 20 in a client area that begins at
    // 48, 90 on the screen becomes 58, 110.
    if (action.contains("window"))
        ClientToScreen(window_named(action, where), &point);
    return point;
}

} // namespace

// Expects that no wait is pending, which advance ensures through still_waiting. An action that has
// to wait sets the wait kind and its target and returns at once; nothing here blocks until the
// wait is over.
bool script_runner::start(json const& action, std::uint64_t idle_calls) {
    auto const what = action["do"].get<std::string>();
    if (what == "press" || what == "release" || what == "tap") {
        auto const key = key_of(action);
        // A tap passes both tests and so sends down, then up; press and release each skip one of
        // them.
        if (what != "release")
            send_key(key, true);
        if (what != "press")
            send_key(key, false);
    } else if (what == "type") {
        send_text(lxsdk::utils::to_wstring(action.at("text").get<std::string>()));
    } else if (what == "move" || what == "click") {
        auto const point = point_of(action, where);
        // The button events below carry no position and act wherever the cursor is, so it has to
        // be in place first.
        place_cursor(point);
        if (what == "click") {
            bool const right = action.value("button", std::string("left")) == "right";
            INPUT inputs[2] = {};
            inputs[0].type = inputs[1].type = INPUT_MOUSE;
            inputs[0].mi.dwFlags = right ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN;
            inputs[1].mi.dwFlags = right ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP;
            SendInput(2, inputs, sizeof(INPUT));
        }
    } else if (what == "idle") {
        auto const count = action.at("count").get<std::uint64_t>();
        waiting = wait_kind::idle;
        // The target is absolute: with 7 idle calls so far and a count of 3, the wait ends at 10.
        // A count of 0 still ends this advance, and the next one goes on.
        idle_target = idle_calls + count;
    } else if (what == "wait_window") {
        waiting = wait_kind::window;
        window_title = lxsdk::utils::to_wstring(action.at("title").get<std::string>());
        window_active = action.value("active", false);
        until = std::chrono::steady_clock::now() +
                std::chrono::milliseconds(action.value("timeout_ms", 5000));
    } else if (what == "answer_box") {
        where.dog.answer_box(button_of(action));
    } else if (what == "answer_menu") {
        // A missing "item" and an explicit null both end up as no choice.
        auto const item = action.value("item", json(nullptr));
        where.dog.answer_menu(item.is_null() ? std::nullopt : std::optional<int>(item.get<int>()));
    } else if (what == "answer_file_dialog") {
        auto const path = action.value("path", json(nullptr));
        where.dog.answer_file_dialog(
            path.is_null()
                ? std::nullopt
                : std::optional<std::wstring>(lxsdk::utils::to_wstring(path.get<std::string>())));
    } else if (what == "answer_window") {
        std::vector<watchdog::window_input> inputs;
        for (auto const& input : action.at("inputs")) {
            if (input.contains("key"))
                inputs.push_back({static_cast<int>(key_of(input)), 0, 0});
            else
                inputs.push_back({0, input.at("x").get<int>(), input.at("y").get<int>()});
        }
        where.dog.answer_window(lxsdk::utils::to_wstring(action.at("title").get<std::string>()),
                                std::move(inputs));
    } else if (what == "select_layer") {
        // The item has to become active first, because the layer below is a position within the
        // active item.
        if (action.contains("item")) {
            auto const item = where.world.find_item(action["item"].get<std::string>());
            if (item < 0)
                malformed(action, "no such item");
            where.world.active_item = item;
        }
        auto const layer = action.value("layer", json(nullptr));
        where.world.select_layer(layer.is_null() ? -1 : layer.get<int>());
    } else if (what == "foreground") {
        SetForegroundWindow(window_named(action, where));
    } else if (what == "script") {
        auto const& arguments = action.at("args");
        if (!arguments.is_array())
            malformed(action, "\"args\" is not an array");
        // The object lives until the end of this branch, so after_call runs while the module is
        // still loaded, and ESTerminate and the release come after that check.
        script_object object(where.plugin);
        object.call(arguments, where.log);
        if (where.after_call)
            where.after_call("a script call");
    } else if (what == "snapshot") {
        take_snapshot(action);
    } else if (what == "sleep") {
        // Does not put the thread to sleep: the host's loop goes on with messages and idle calls
        // until the time is reached.
        waiting = wait_kind::time;
        until = std::chrono::steady_clock::now() +
                std::chrono::milliseconds(action.at("ms").get<int>());
    } else {
        malformed(action, "unknown action");
    }
    return waiting == wait_kind::none;
}

void script_runner::take_snapshot(json const& action) {
    std::filesystem::path path(lxsdk::utils::to_wstring(action.at("path").get<std::string>()));
    if (path.is_relative())
        path = std::filesystem::path(where.snapshot_folder) / path;
    auto area = screen_snapshot::whole_screen();
    if (action.contains("window")) {
        RECT frame{};
        GetWindowRect(window_named(action, where), &frame);
        // A RECT holds edges while the area takes a position and a size: 40, 40, 940, 640 becomes
        // 900 by 600 at 40, 40.
        area = {frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top};
    }
    area.save_png(path.wstring());
    where.log.add("snapshots", {{"path", lxsdk::utils::to_utf8_lenient(path.wstring())},
                                {"width", area.width()},
                                {"height", area.height()}});
}

// In the switch, returning true keeps the wait, while a break means that it is over and clears it
// below.
bool script_runner::still_waiting(std::uint64_t idle_calls) {
    auto const now = std::chrono::steady_clock::now();
    switch (waiting) {
    case wait_kind::none:
        return false;
    case wait_kind::time:
        if (now < until)
            return true;
        break;
    case wait_kind::idle:
        if (idle_calls < idle_target)
            return true;
        break;
    case wait_kind::window: {
        HWND const shown = find_visible_window(window_title);
        // Tested before the deadline, so a window that is there at this poll counts even if the
        // time has just run out.
        if (shown != nullptr && (!window_active || GetForegroundWindow() == shown))
            break;
        // A timeout marks the run as failed instead of throwing, and the rest of the script is
        // skipped, so that done() turns true and the host can still shut the plug-in down in
        // order.
        if (now < until)
            return true;
        where.log.fail("script: no window \"" + lxsdk::utils::to_utf8_lenient(window_title) +
                       (shown ? "\" came to the foreground" : "\" appeared"));
        next = actions.size(); // what follows expected the window
        break;
    }
    }
    waiting = wait_kind::none;
    return false;
}

// Actions that need no wait run back to back within one call, and this loop pumps no messages
// between them. A script whose next action depends on input having been handled needs a wait in
// between, such as "idle" or "sleep".
void script_runner::advance(std::uint64_t idle_calls) {
    while (!still_waiting(idle_calls) && next < actions.size()) {
        // next moves on before the action starts, so a later call resumes behind an action that
        // waits.
        auto const& action = actions[next++];
        auto const elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - began);
        where.log.add("actions",
                      {{"do", action["do"]}, {"idle", idle_calls}, {"ms", elapsed.count()}});
        // The action is already logged here, so if the process ends inside it, the last entry
        // names it.
        try {
            if (!start(action, idle_calls))
                return;
        } catch (nlohmann::json::exception const& error) {
            // JSON errors such as a missing key or a wrong type do not say which action they
            // belong to; this adds its text.
            malformed(action, error.what());
        }
    }
}

// With a target of 10 this is true at 7, 8 and 9 and false at 10, so a single-stepped host makes
// exactly the calls asked for.
bool script_runner::wants_idle(std::uint64_t idle_calls) const {
    return waiting == wait_kind::idle && idle_calls < idle_target;
}

std::chrono::milliseconds script_runner::wait_hint() const {
    if (waiting == wait_kind::time) {
        auto const left = std::chrono::duration_cast<std::chrono::milliseconds>(
            until - std::chrono::steady_clock::now());
        // Keeps the hint between 0 and 20 ms: 300 ms left gives 20, 7 gives 7, and a time already
        // past gives 0 rather than a negative wait.
        return std::max(std::chrono::milliseconds(0),
                        std::min(left, std::chrono::milliseconds(20)));
    }
    // Input just sent arrives through the queue; a short wait lets it land before the next
    // action, while waits for windows poll.
    return std::chrono::milliseconds(waiting == wait_kind::none ? 0 : 10);
}

} // namespace standin
