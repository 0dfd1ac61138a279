#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lxsdk/filesystem/file_path.h"
#include "lxsdk/filesystem/files.h"
#include "lxsdk/ui/event_info.h"
#include "lxsdk/ui/window.h"
#include "plugin/abi/host_api.h"
#include "plugin/data/effect_info.h"
#include "plugin/data/effects_settings.h"
#include "plugin/host/host_suites.h"
#include "plugin/popup/host_request.h"

class QuorvelWindow;

namespace lxsdk::ui {
class bitmap;
}

// The plug-in object: what the host's entry point creates and its idle and death hooks
// drive. The idle hook builds the popup on its first call, then polls the keyboard chord
// that toggles it and carries out what the popup chose to apply.
class Quorvel {
public:
    // Where the plug-in reads and writes; tests point them into a folder of their own.
    struct places {
        // The per-machine data folder: settings and both list files.
        lxsdk::filesystem::file_path data_folder = EffectsSettings::data_folder();
        // Documents, under which the user's presets of each host version live; empty: none.
        lxsdk::filesystem::file_path documents_folder = lxsdk::filesystem::get_documents_folder();
        // The presets that come with the host; empty: none.
        lxsdk::filesystem::file_path host_presets_folder = get_host_presets_folder();
        // What the popup asks for news and opens as the products page; empty: the maker's.
        std::string news_url;
        std::string products_url;
    };

    // The hooks are the module's own functions, registered with the host as they are.
    Quorvel(host::basic_suite const* basic, host::plugin_id id, int version_code,
            host::idle_hook_fn idle_hook, host::death_hook_fn death_hook);
    Quorvel(host::basic_suite const* basic, host::plugin_id id, int version_code,
            host::idle_hook_fn idle_hook, host::death_hook_fn death_hook, places where);
    ~Quorvel();
    Quorvel(Quorvel const&) = delete;
    Quorvel& operator=(Quorvel const&) = delete;

    // One call of the idle hook. Nothing escapes: a failure ends the call in the error box.
    void idle() noexcept;
    // The death hook: saves the lists that were loaded, destroys the windows and stops the
    // worker pool. Nothing escapes.
    void death() noexcept;

    // Shows the popup (request 0) or passes another request on, with the host's current
    // layer, composition and project. Without a popup the result is -1.
    void show_popup(int& result, int request);

    // Handlers of the popup's action (27) and application (32) events.
    void on_apply_effect(lxsdk::ui::event_info const& info);
    void on_host_request(lxsdk::ui::event_info const& info);

    // Host queries; each runs inside the operation that owns suites.
    host::layer_handle get_active_layer(HostSuites& suites);
    std::string get_layer_name(HostSuites& suites, host::layer_handle layer);
    host::comp_handle get_target_comp(HostSuites& suites);
    std::string get_comp_name(HostSuites& suites, host::comp_handle comp);
    host::project_handle get_project(HostSuites& suites);
    std::string get_project_name(HostSuites& suites, host::project_handle project_handle);
    // One of the host::bit_depth_ codes; 32 bits when the host does not say.
    std::int32_t get_bit_depth();

    // The installed effects, then the presets beside the host, then the user's presets.
    std::vector<EffectInfo> load_effects();
    void scan_presets(lxsdk::filesystem::file_path const& folder, std::vector<EffectInfo>& list);

    // Carries out and clears the pending effect.
    void apply_pending();

    // The host's own preset folder: "Presets" beside its program.
    static lxsdk::filesystem::file_path get_host_presets_folder();

    host::basic_suite const* const basic_suite;
    host::plugin_id const plugin_id;
    // Wraps the host's main window as the owner of the plug-in's windows; never destroys it.
    std::unique_ptr<lxsdk::ui::window> host_window;
    std::unique_ptr<QuorvelWindow> popup;
    // Every preset file the scans found, in order; a preset's key is the complement of its
    // index here. Only appended to, so a key stays valid across rescans.
    std::vector<std::string> preset_paths;
    int const host_version;
    // A copy of what the popup chose, so that no rescan of the popup's list can pull it away.
    std::optional<EffectInfo> pending_effect;
    EffectsSettings settings;
    host::project_handle project = nullptr;

private:
    // Sends the frame where the request says; a frame that got there is reported to the
    // popup. A file that could not be written throws, so that the sender says so.
    void deliver_frame(HostSuites& suites, HostRequest request, lxsdk::ui::bitmap& frame,
                       host::comp_handle comp, host::project_handle project_handle);
    // The frame as a new PNG file in the capture folder, numbered after an earlier capture of
    // the same second instead of replacing it.
    void save_capture(lxsdk::ui::bitmap& frame, std::string const& project_name,
                      std::string const& comp_name);

    // The stages of the first idle step, each run until it has succeeded once.
    bool first_step_done() const;
    void first_step();
    void create_popup();
    void connect_popup();
    void poll_chord();
    void* main_window(HostSuites& suites);
    // Shows the error box for the exception in flight.
    void report_failure() noexcept;

    places where;
    bool effects_loaded = false;
    bool popup_connected = false;
    // Failures of the first step since it last succeeded, and idle calls to let pass before
    // it is tried again.
    int first_step_failures = 0;
    int retry_wait = 0;
};
