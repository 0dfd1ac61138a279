#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "lxsdk/base/non_copyable.h"
#include "tools/standin_host/run_log.h"

struct HDESK__;
struct HWND__;

namespace standin {

// A thread that watches the host's windows while the plug-in runs: it answers every modal
// window the plug-in opens (message box, popup menu, file dialog) with the answers queued
// for it, logs what each showed, and ends a run that exceeds its time limit, logging the
// titles of the windows it found. A modal loop blocks the host's own thread, which is why
// this work needs a thread of its own.
class watchdog : lxsdk::non_copyable_non_moveable {
public:
    // Made on the thread whose desktop it watches. The handler is called on the watchdog's thread
    // once the limit is exceeded; it does not return (it ends the process).
    using timeout_handler = std::function<void()>;

    watchdog(run_log& log, std::chrono::milliseconds limit, timeout_handler on_timeout);
    ~watchdog();

    // Answers of the next window of each kind, in order. A box is answered with a
    // button id (IDOK, IDYES ...); a menu with the position of the item to choose among
    // those that can be chosen, or none to dismiss it; a file dialog with a path, or none
    // to cancel it. A window with no answer queued gets the one that changes least
    // (Cancel, else No, else OK; a dismissed menu; a cancelled dialog).
    void answer_box(int button);
    void answer_menu(std::optional<int> item);
    void answer_file_dialog(std::optional<std::wstring> path);

    // One input to a window of the plug-in's own: a key (virtual-key code), or with key 0
    // a left click at a point of its client area.
    struct window_input {
        int key = 0;
        int x = 0;
        int y = 0;
    };
    // Inputs for the next shown window with that title, such as a modal window of the
    // plug-in that blocks the host's thread: sent in order, one at a time with a pause for
    // the pointer to settle, and only while no box or menu of the process is up (those get
    // their own answers first).
    void answer_window(std::wstring title, std::vector<window_input> inputs);

private:
    void run();
    void look();
    void on_box(HWND__* box);
    void on_menu(HWND__* menu);
    void on_file_dialog(HWND__* dialog);
    void send_window_input();
    void time_out();

    run_log& log;
    std::chrono::steady_clock::time_point const deadline;
    std::chrono::milliseconds const limit;
    timeout_handler on_timeout;

    std::mutex lock;
    std::condition_variable wake;
    bool stopping = false;
    std::deque<int> box_answers;
    std::deque<std::optional<int>> menu_answers;
    std::deque<std::optional<std::wstring>> dialog_answers;
    struct window_answer {
        std::wstring title;
        std::vector<window_input> inputs;
        std::size_t next = 0;
    };
    std::deque<window_answer> window_answers;
    std::chrono::steady_clock::time_point next_input{};
    // Windows seen, by when first seen; answered ones are kept so they are answered once.
    std::map<HWND__*, std::chrono::steady_clock::time_point> seen;
    std::map<HWND__*, bool> answered;

    HDESK__* desktop;   // the creating thread's
    std::thread thread; // last: started once everything above exists
};

} // namespace standin
