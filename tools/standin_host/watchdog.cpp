/*
 * Answers the modal windows of this process from a second thread by polling for them and posting
 * messages. After each wait of 15 ms the thread checks the deadline and then goes through the
 * visible top-level windows, handing a settled, unanswered dialog or menu to its handler or, with
 * none up, sending one queued input. The answer queues are shared with the callers and guarded by
 * the lock; the records of seen and answered windows belong to the thread alone and need none.
 */
#include "tools/standin_host/watchdog.h"

#include <windows.h>

#include <vector>

#include "lxsdk/base/text.h"

namespace standin {

namespace {

constexpr auto poll_interval = std::chrono::milliseconds(15);
// A window is answered once it has been there this long, so that its controls exist.
constexpr auto settle_time = std::chrono::milliseconds(60);
constexpr int file_name_box = 1152;

std::string utf8(std::wstring const& text) {
    return lxsdk::utils::to_utf8_lenient(text);
}

// The text the window holds, read without a message: the window's thread may be busy in
// the plug-in.
std::wstring text_of(HWND window) {
    wchar_t buffer[1024] = {};
    InternalGetWindowText(window, buffer, static_cast<int>(std::size(buffer)));
    return buffer;
}

std::wstring class_of(HWND window) {
    wchar_t buffer[256] = {};
    GetClassNameW(window, buffer, static_cast<int>(std::size(buffer)));
    return buffer;
}

// EnumWindows lists the top-level windows of the calling thread's desktop, which is why run enters
// the host's desktop before the first call.
std::vector<HWND> windows_of_this_process() {
    std::vector<HWND> out;
    EnumWindows(
        [](HWND window, LPARAM list) -> BOOL {
            DWORD process = 0;
            GetWindowThreadProcessId(window, &process);
            if (process == GetCurrentProcessId())
                reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&out));
    return out;
}

// Searches at every depth, unlike GetDlgItem, which sees direct children only. The callback ends
// the search at the first match by returning FALSE; without a match the result is null.
HWND find_descendant(HWND parent, wchar_t const* class_name) {
    struct search {
        wchar_t const* name;
        HWND found;
    } state{class_name, nullptr};
    EnumChildWindows(
        parent,
        [](HWND child, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<search*>(data);
            if (class_of(child) == s->name) {
                s->found = child;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&state));
    return state.found;
}

// The button that changes least: Cancel, else No, else OK (a box has one of them).
int least_changing_button(HWND box) {
    for (int const button : {IDCANCEL, IDNO, IDOK}) {
        if (GetDlgItem(box, button) != nullptr)
            return button;
    }
    return IDOK;
}

void press(HWND menu, WPARAM key) {
    PostMessageW(menu, WM_KEYDOWN, key, 1);
    PostMessageW(menu, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001u));
}

} // namespace

// The time limit runs from here, not from the first window. The desktop is read here because
// GetThreadDesktop must be asked about the creating thread.
watchdog::watchdog(run_log& log_in, std::chrono::milliseconds limit_in, timeout_handler handler)
    : log(log_in), deadline(std::chrono::steady_clock::now() + limit_in), limit(limit_in),
      on_timeout(std::move(handler)), desktop(GetThreadDesktop(GetCurrentThreadId())),
      thread([this] { run(); }) {}

watchdog::~watchdog() {
    {
        // Set under the lock, so that the change cannot fall between the thread's test of stopping
        // and its sleep, where the notification would be lost.
        std::lock_guard const guard(lock);
        stopping = true;
    }
    wake.notify_all();
    thread.join();
}

void watchdog::answer_box(int button) {
    std::lock_guard const guard(lock);
    box_answers.push_back(button);
}

void watchdog::answer_menu(std::optional<int> item) {
    std::lock_guard const guard(lock);
    menu_answers.push_back(item);
}

void watchdog::answer_file_dialog(std::optional<std::wstring> path) {
    std::lock_guard const guard(lock);
    dialog_answers.push_back(std::move(path));
}

void watchdog::answer_window(std::wstring title, std::vector<window_input> inputs) {
    std::lock_guard const guard(lock);
    window_answers.push_back({std::move(title), std::move(inputs)});
}

void watchdog::run() {
    // An exception that left a thread's function would end the whole process, so it is logged as a
    // failure instead; the watching stops there.
    try {
        // The windows to watch are those of the host's desktop, which a new thread does
        // not start on.
        if (!SetThreadDesktop(desktop))
            log.fail("watchdog: cannot enter the host's desktop");
        std::unique_lock held(lock);
        // Gives false when 15 ms pass without a stop, which runs the body, and true once stopping
        // is set, which ends the loop.
        while (!wake.wait_for(held, poll_interval, [this] { return stopping; })) {
            // The handlers take this lock themselves and std::mutex is not recursive; releasing it
            // also lets callers queue answers during a look.
            held.unlock();
            if (std::chrono::steady_clock::now() >= deadline)
                time_out();
            look();
            held.lock();
        }
    } catch (std::exception const& error) {
        log.fail(std::string("watchdog: ") + error.what());
    } catch (...) {
        log.fail("watchdog: an unknown exception");
    }
}

void watchdog::look() {
    auto const now = std::chrono::steady_clock::now();
    bool system_window_up = false;
    for (HWND const window : windows_of_this_process()) {
        if (!IsWindowVisible(window))
            continue;
        auto const name = class_of(window);
        if (name != L"#32770" && name != L"#32768")
            continue;
        // Set even for a window already answered or still settling, so that inputs wait until it
        // has gone.
        system_window_up = true;
        if (answered.count(window) != 0)
            continue;
        // emplace keeps the time of an earlier look. With looks 15 ms apart, a box first seen at 0
        // ms is passed over at 15, 30 and 45 ms and answered at 60.
        auto const first = seen.emplace(window, now).first->second;
        if (now - first < settle_time)
            continue;
        // Marked before it is answered: the closing message is only posted, so the window may
        // still be up at the next look.
        answered[window] = true;
        // A dialog holding an edit box at any depth is taken for a file dialog, any other for a
        // message box.
        if (name == L"#32768")
            on_menu(window);
        else if (find_descendant(window, L"Edit") != nullptr)
            on_file_dialog(window);
        else
            on_box(window);
    }
    if (!system_window_up && now >= next_input)
        send_window_input();
    // Forget windows that are gone, so that a later window at a reused handle is answered.
    for (auto it = answered.begin(); it != answered.end();) {
        if (IsWindow(it->first) && IsWindowVisible(it->first)) {
            ++it;
        } else {
            seen.erase(it->first);
            it = answered.erase(it);
        }
    }
}

void watchdog::send_window_input() {
    window_input input;
    std::wstring title;
    {
        std::lock_guard const guard(lock);
        if (window_answers.empty())
            return;
        // Only read here and advanced once the input is posted, so that an entry whose window is
        // missing or unsettled stays first for a later look.
        window_answer const& front = window_answers.front();
        title = front.title;
        input = front.inputs.at(front.next);
    }
    HWND target = nullptr;
    // With several matches the last one enumerated is taken.
    for (HWND const window : windows_of_this_process())
        if (IsWindowVisible(window) && text_of(window) == title)
            target = window;
    if (!target)
        return;
    auto const first = seen.emplace(target, std::chrono::steady_clock::now()).first->second;
    if (std::chrono::steady_clock::now() - first < settle_time)
        return;
    if (input.key != 0) {
        PostMessageW(target, WM_KEYDOWN, static_cast<WPARAM>(input.key), 1);
        PostMessageW(target, WM_KEYUP, static_cast<WPARAM>(input.key),
                     static_cast<LPARAM>(0xC0000001u));
    } else {
        POINT at{input.x, input.y};
        ClientToScreen(target, &at);
        // The toolkit reads the pointer back from the system, which under Wine follows a
        // warp only after a while: the click waits until it is there.
        for (int attempt = 0; attempt < 10; ++attempt) {
            // Ten tries of 150 ms bound the wait at about 1.5 seconds; after that the click is
            // posted wherever the pointer is.
            SetCursorPos(at.x, at.y);
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            POINT now{};
            if (GetCursorPos(&now) && now.x == at.x && now.y == at.y)
                break;
        }
        // Mouse button messages carry client coordinates, while SetCursorPos above needed the
        // screen point.
        LPARAM const point = MAKELPARAM(input.x, input.y);
        PostMessageW(target, WM_MOUSEMOVE, 0, point);
        PostMessageW(target, WM_LBUTTONDOWN, MK_LBUTTON, point);
        PostMessageW(target, WM_LBUTTONUP, 0, point);
    }
    log.add("window_inputs",
            {{"title", utf8(title)}, {"key", input.key}, {"x", input.x}, {"y", input.y}});
    // Time for the window to take the input in before the next one.
    next_input = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    std::lock_guard const guard(lock);
    // Still the entry read above, since callers only append and this thread alone removes. With
    // two inputs, next goes to 1 and the entry stays, then to 2 and it is dropped.
    window_answer& front = window_answers.front();
    if (++front.next == front.inputs.size())
        window_answers.pop_front();
}

void watchdog::on_box(HWND box) {
    std::optional<int> queued;
    {
        std::lock_guard const guard(lock);
        if (!box_answers.empty()) {
            queued = box_answers.front();
            box_answers.pop_front();
        }
    }
    int button = queued.value_or(least_changing_button(box));
    // A queued answer is used up even if it does not fit: IDYES on an OK/Cancel box logs a failure
    // and presses Cancel.
    if (GetDlgItem(box, button) == nullptr) {
        log.fail("a message box has no button " + std::to_string(button));
        button = least_changing_button(box);
    }
    // The box's text is the static control with the id every message box gives it.
    HWND const text = GetDlgItem(box, 0xFFFF);
    log.add("message_boxes", {{"title", utf8(text_of(box))},
                              {"text", text ? utf8(text_of(text)) : std::string()},
                              {"answer", button},
                              {"queued", queued.has_value()}});
    // Posted, so that the watchdog does not wait for whatever the plug-in does after the box
    // closes.
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(box, button)));
}

void watchdog::on_menu(HWND menu) {
    std::optional<int> item;
    // Tells a queued dismissal from an empty queue in the log, as both leave item without a value.
    bool queued = false;
    {
        std::lock_guard const guard(lock);
        if (!menu_answers.empty()) {
            item = menu_answers.front();
            menu_answers.pop_front();
            queued = true;
        }
    }
    nlohmann::json items = nlohmann::json::array();
    DWORD_PTR handle = 0;
    if (SendMessageTimeoutW(menu, MN_GETHMENU, 0, 0, SMTO_ABORTIFHUNG, 500, &handle) &&
        handle != 0) {
        auto const popup = reinterpret_cast<HMENU>(handle);
        for (int i = 0; i < GetMenuItemCount(popup); ++i) {
            wchar_t buffer[256] = {};
            GetMenuStringW(popup, static_cast<UINT>(i), buffer, static_cast<int>(std::size(buffer)),
                           MF_BYPOSITION);
            items.push_back(utf8(buffer));
        }
    }
    log.add("menus", {{"items", items},
                      {"answer", item ? nlohmann::json(*item) : nlohmann::json(nullptr)},
                      {"queued", queued}});
    // The menu's loop runs on the thread that opened it and reads the keys posted to it.
    if (!item) {
        press(menu, VK_ESCAPE);
        return;
    }
    // The first press selects the first item, so position 2 takes three presses.
    for (int i = 0; i <= *item; ++i)
        press(menu, VK_DOWN);
    press(menu, VK_RETURN);
}

void watchdog::on_file_dialog(HWND dialog) {
    std::optional<std::wstring> path;
    bool queued = false;
    {
        std::lock_guard const guard(lock);
        if (!dialog_answers.empty()) {
            path = dialog_answers.front();
            dialog_answers.pop_front();
            queued = true;
        }
    }
    log.add("file_dialogs",
            {{"title", utf8(text_of(dialog))},
             {"answer", path ? nlohmann::json(utf8(*path)) : nlohmann::json(nullptr)},
             {"queued", queued}});
    if (!path) {
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return;
    }
    // The file name box has the same id in every file dialog; the first edit box stands in
    // for it in one that lacks it.
    HWND const name_box = GetDlgItem(dialog, file_name_box) ? GetDlgItem(dialog, file_name_box)
                                                            : find_descendant(dialog, L"Edit");
    DWORD_PTR ignored = 0;
    // Sent, since the message carries a pointer to path and the text must be in place before OK is
    // posted.
    SendMessageTimeoutW(name_box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path->c_str()),
                        SMTO_ABORTIFHUNG, 500, &ignored);
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
}

void watchdog::time_out() {
    nlohmann::json windows = nlohmann::json::array();
    for (HWND const window : windows_of_this_process()) {
        if (IsWindowVisible(window))
            windows.push_back(
                {{"title", utf8(text_of(window))}, {"class", utf8(class_of(window))}});
    }
    // Logged first, because the handler ends the process and nothing after it runs.
    log.set("timeout", {{"limit_ms", limit.count()}, {"windows", windows}});
    log.fail("the run exceeded its time limit of " + std::to_string(limit.count()) + " ms");
    on_timeout();
}

} // namespace standin
