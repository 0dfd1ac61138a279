#pragma once

#include <array>
#include <atomic>
#include <cstddef>

#include "installer/status_code.h"
#include "lxsdk/filesystem/file_path.h"

namespace installer {

// Everything the installer does is indexed by one of these host-version slots.
inline constexpr std::size_t slot_count = 10;
inline constexpr std::size_t custom_slot = 9;

// The caption of each slot's check box and the name in its progress lines and messages.
inline constexpr std::array<char const*, slot_count> host_version_names = {
    "CS3", "CS4", "CS5", "CS55", "CS6", "CC", "CC2014", "CC2015", "CC2015.3", "Custom"};

using slot_paths = std::array<lxsdk::filesystem::file_path, slot_count>;
using slot_status = std::array<int, slot_count>;

// The platform layer under the wizard: finds the plug-in folders of the installed host
// versions, installs the plug-in file and the panel-script package into the chosen folders
// on a worker thread, and reports a status_code per slot.
//
// Sharing between the worker and the user-interface thread: the worker stores each slot's
// codes and, once the run has ended, stores `done` true with release order, after the last
// code. So a reader that loads `done` with acquire order and sees true, and only then calls
// get_status, reads the run's final codes; a reader that calls get_status first may see a
// slot still installing while the run has already ended, and must read the codes again
// once it has seen `done`. Codes read while `done` is false are progress only.
class System {
public:
    System();
    ~System();
    System(System const&) = delete;
    System& operator=(System const&) = delete;

    // The plug-in folder of each slot's host, empty where it was not found. Touches nothing
    // of the object; called on the user-interface thread before any worker exists.
    slot_paths get_plugin_paths() const;

    // Called on the user-interface thread just before a worker starts `install` with the
    // same lists (the first run as well as a retry): `done` false and every slot of the run
    // back to not_attempted, so that a poll before the worker's first store never shows the
    // previous run's outcome. Slots outside the run keep their codes.
    void prepare_install(slot_paths const& plugin_dirs, slot_paths const& script_dirs);

    // The body of the worker thread. A slot whose two folders are both empty is skipped;
    // use_64bit matters only for the custom slot. The first failing slot ends the run. Never
    // throws: whatever goes wrong ends as a slot's code, and `done` is set last.
    void install(slot_paths const& plugin_dirs, slot_paths const& script_dirs, int use_64bit);

    slot_status get_status() const;

    // False from the start of a run until it has ended; see the sharing rules above.
    std::atomic<bool> done{false};

private:
    void set_status(std::size_t slot, int code);

    std::array<std::atomic<int>, slot_count> status{};
};

} // namespace installer
