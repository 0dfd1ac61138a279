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

private:
    void run();
    void look();
    void on_box(HWND__* box);
    void on_menu(HWND__* menu);
    void on_file_dialog(HWND__* dialog);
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
    // Windows seen, by when first seen; answered ones are kept so they are answered once.
    std::map<HWND__*, std::chrono::steady_clock::time_point> seen;
    std::map<HWND__*, bool> answered;

    HDESK__* desktop;   // the creating thread's
    std::thread thread; // last: started once everything above exists
};

} // namespace standin
