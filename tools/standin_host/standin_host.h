#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/standin_host/run_log.h"
#include "tools/standin_host/slot_switches.h"

namespace standin {

// One run of the host: load the plug-in, call its entry with the chosen host version, run
// the message loop with its idle hook while the script plays, call its death hook, unload
// it and write the log. The exit code says how it went (below).
class standin_host {
public:
    struct options {
        std::wstring plugin;
        std::wstring scene;
        std::wstring script; // may be empty; without actions one idle call, none single-stepped
        std::wstring log;
        std::string version = "114"; // "major" or "major.minor"
        bool step_idle = false;      // idle only when the script asks
        bool shared_desktop = false; // windows on the desktop the host started on, to be watched
        std::chrono::milliseconds time_limit{60000};
        std::chrono::milliseconds idle_interval{20};
        slot_switches switches;
        // Folders whose files written during the run are listed in the log.
        std::vector<std::wstring> watched_folders;
    };

    static constexpr int passed = 0;
    static constexpr int failed = 1;
    static constexpr int bad_usage = 2;
    static constexpr int crashed = 3;
    static constexpr int timed_out = 4;

    // "113.4" gives (113, 4), "18" gives (18, 0); anything else throws std::invalid_argument.
    static std::pair<std::int32_t, std::int32_t> parse_version(std::string const& text);

    explicit standin_host(options settings);
    int run();

private:
    class stage;

    void play();
    void write_log() const;
    void log_files_written(std::chrono::steady_clock::time_point began) const;

    options settings;
    mutable run_log log;
};

} // namespace standin
