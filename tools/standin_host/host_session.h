#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "lxsdk/base/non_copyable.h"
#include "plugin/abi/host_api.h"
#include "tools/standin_host/guarded_bytes.h"
#include "tools/standin_host/run_log.h"
#include "tools/standin_host/scene.h"
#include "tools/standin_host/slot_switches.h"
#include "tools/standin_host/suite_table.h"

namespace standin {

// The host's side of the plug-in interface: the basic suite and every suite the plug-in
// may acquire, answered from the scene, with what the plug-in did written to the log.
// Suites are tables of plain functions, which carry no context, so one session at a time
// is the current one and the slots reach it through current().
class host_session : lxsdk::non_copyable_non_moveable {
public:
    static constexpr host::plugin_id id = 7;

    host_session(scene& world, run_log& log, slot_switches switches);
    ~host_session();

    static host_session& current();

    // The basic suite is a table like every other, so its slots can be switched too.
    static constexpr char const basic_suite_name[] = "Basic Suite";
    static constexpr std::int32_t basic_suite_version = 1;
    host::basic_suite const* basic() const {
        return static_cast<host::basic_suite const*>(suites.front().table.data());
    }

    // The window the utility suite names as the host's main window.
    void set_main_window(void* window) { main_window = window; }

    // Called by the host after each call into the plug-in: a suite still acquired is a
    // failure. after names the call for the log.
    void check_balance(std::string const& after);
    // Called once the plug-in is done: memory, effect references, render options and frames
    // it still holds.
    void check_leaks();

    host::idle_hook_fn idle_hook() const { return idle.first; }
    void* idle_refcon() const { return idle.second; }
    host::death_hook_fn death_hook() const { return death.first; }
    void* death_refcon() const { return death.second; }

    // Records an effect applied to a layer (an index into the scene's layers; -1: none), by
    // whatever route.
    void record_apply(std::string const& by, nlohmann::json what, int layer_index);

    scene& world;
    run_log& log;

    // Hidden state of the answering slots; public to the slot functions of the source.
    struct memory_block {
        memory_block(std::string what_in, std::size_t size, std::uint8_t fill)
            : what(std::move(what_in)), bytes(size, fill) {}
        std::string what;
        guarded_bytes bytes;
    };
    struct render_options {
        int item = -1;
        host::time_value time{0, 1};
        std::int32_t world_type = host::world_type_8;
        std::int16_t downsample_x = 1;
        std::int16_t downsample_y = 1;
    };
    struct frame {
        std::int32_t width = 0;
        std::int32_t height = 0;
        std::uint64_t row_bytes = 0;
        std::vector<std::uint8_t> pixels;
    };
    struct applied_effect {
        host::installed_effect_key key;
    };

    std::map<std::pair<std::string, std::int32_t>, int> outstanding; // acquisitions
    std::set<std::unique_ptr<memory_block>> memory;
    std::set<std::unique_ptr<render_options>> options;
    std::set<std::unique_ptr<frame>> frames;
    std::set<std::unique_ptr<applied_effect>> applied;
    // How many of each the plug-in was given and gave back, for the closing accounting. The
    // interface has no way to give render options back: the host keeps them.
    int options_made = 0;
    int frames_rendered = 0;
    int frames_checked_in = 0;
    // While a frame is checked out: when its render began and ended, and each slot the
    // plug-in called since, so that the stages of a capture can be told apart by the calls
    // that separate them.
    struct capture_timeline {
        using clock = std::chrono::steady_clock;
        clock::time_point render_start;
        clock::time_point render_end;
        std::vector<std::pair<std::string, clock::time_point>> calls; // "suite version:slot"
    };
    std::optional<capture_timeline> timeline;
    std::unordered_map<host::installed_effect_key, std::size_t> effect_index;
    std::pair<host::idle_hook_fn, void*> idle{nullptr, nullptr};
    std::pair<host::death_hook_fn, void*> death{nullptr, nullptr};
    void* main_window = nullptr;
    slot_switches switches;

    struct suite_entry {
        std::string name;
        std::int32_t version;
        suite_table table;
    };
    std::vector<suite_entry> suites; // the basic suite's first

    // The switch for a slot of the table, logged when it is used.
    slot_switches::action switch_for(std::size_t table, int slot);

private:
    void build_suites();

    suite_table::trap_handler previous_trap_handler = nullptr;
};

} // namespace standin
