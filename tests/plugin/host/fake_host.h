#pragma once

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "plugin/abi/host_api.h"

namespace test_support {

// An in-process host for the plug-in object's tests: the suites the plug-in acquires,
// answered from a small scene, with what the plug-in did recorded. Suite tables are plain
// functions, so one host at a time is the current one. Handles are indices into the scene
// plus one, so that none is null.
class fake_host {
public:
    struct layer {
        std::string name;
        std::int32_t object_type = 0;
        int source_item = -1; // index into items, or none
        int comp = 0;         // index into comps
    };
    struct item {
        std::string name;
        std::int32_t type = host::item_type_comp;
    };
    struct effect {
        host::installed_effect_key key;
        std::string name;
        std::string category;
    };
    struct scene {
        std::vector<item> items;
        std::vector<int> comps; // each composition's item
        std::vector<layer> layers;
        int active_layer = -1;
        int active_item = -1;
        std::optional<std::string> project; // its name; none: no project open
        std::int32_t bit_depth = host::bit_depth_8;
        // The script engine's reply to any script that asks for one; none: no result handle.
        std::optional<std::string> script_reply;
        std::vector<effect> effects;
        // What every render gives: an 8-bit frame of this size; 0 x 0 gives no pixels.
        std::int32_t frame_width = 2;
        std::int32_t frame_height = 2;
    };

    struct applied_effect {
        int layer;
        host::installed_effect_key key;
    };

    explicit fake_host(scene world);
    ~fake_host();
    fake_host(fake_host const&) = delete;
    fake_host& operator=(fake_host const&) = delete;

    static fake_host& current() { return *instance; }

    host::basic_suite const* basic() const { return &basic_table; }

    // Acquisitions not yet released, by suite name and version.
    int outstanding() const;
    // Memory handles the plug-in holds.
    std::size_t live_memory() const { return memory.size(); }

    scene world;
    void* main_window = nullptr;
    std::vector<std::string> scripts;
    std::vector<bool> scripts_wanted_result;
    std::vector<applied_effect> applied;
    int disposed = 0;
    // Names fill the whole buffer, without a terminating zero, as a careless host might.
    bool unterminated_names = false;
    // Calls of the effect count that throw, as a host in trouble might; -1: every one.
    int effect_count_throws = 0;
    // The active-layer query throws, as a host in trouble might.
    bool active_layer_throws = false;
    // Calls of the effect count that store through a null pointer.
    int effect_count_faults = 0;
    bool idle_registered = false;
    bool death_registered = false;
    host::idle_hook_fn idle_hook = nullptr;
    host::death_hook_fn death_hook = nullptr;
    // Every memory handle made, by the plug-in or as a script's reply, with its size.
    struct made_memory {
        std::string what;
        std::uint64_t size;
        bool operator==(made_memory const&) const = default;
    };
    std::vector<made_memory> memory_made;

    // Hidden state of the slot functions.
    std::map<std::pair<std::string, std::int32_t>, int> acquired;
    std::map<host::memory_handle, std::unique_ptr<std::vector<char>>> memory;
    int next_effect_ref = 1;
    // Frames the plug-in holds, and every render asked for.
    int live_frames = 0;
    int renders = 0;
    std::vector<std::uint8_t> frame_pixels;

private:
    static inline fake_host* instance = nullptr;
    host::basic_suite basic_table{};
};

} // namespace test_support
