// The host and the plug-in agree on nothing but these layouts: each slot the plug-in calls
// must sit at its index in the suite's table, and each record must have the size and
// field offsets both sides assume.

#include <cstddef>
#include <type_traits>

#include "plugin/abi/host_api.h"
#include "plugin/abi/script_value.h"

namespace {

constexpr std::size_t slot(std::size_t index) {
    return index * sizeof(host::placeholder_slot);
}

template <class Suite>
constexpr bool is_table() {
    return std::is_standard_layout_v<Suite> && std::is_trivial_v<Suite> &&
           sizeof(Suite) % sizeof(host::placeholder_slot) == 0;
}

} // namespace

static_assert(sizeof(host::placeholder_slot) == 8, "the tables are built for 64-bit hosts");

static_assert(offsetof(host::basic_suite, acquire_suite) == slot(0));
static_assert(offsetof(host::basic_suite, release_suite) == slot(1));

static_assert(is_table<host::register_suite_6>());
static_assert(offsetof(host::register_suite_6, register_death_hook) == slot(2));
static_assert(offsetof(host::register_suite_6, register_idle_hook) == slot(8));

static_assert(is_table<host::utility_suite_11>());
static_assert(offsetof(host::utility_suite_11, get_main_window) == slot(9));
static_assert(is_table<host::utility_suite_10>());
static_assert(offsetof(host::utility_suite_10, execute_script) == slot(27));

static_assert(is_table<host::layer_suite_14>());
static_assert(offsetof(host::layer_suite_14, get_active_layer) == slot(2));
static_assert(offsetof(host::layer_suite_14, get_object_type) == slot(28));
static_assert(is_table<host::layer_suite_5>());
static_assert(offsetof(host::layer_suite_5, get_layer_name) == slot(6));
static_assert(is_table<host::layer_suite_11>());
static_assert(offsetof(host::layer_suite_11, get_source_item) == slot(4));
static_assert(offsetof(host::layer_suite_11, get_parent_comp) == slot(6));
static_assert(offsetof(host::layer_suite_11, get_current_time) == slot(14));

static_assert(is_table<host::item_suite_10>());
static_assert(offsetof(host::item_suite_10, get_active_item) == slot(2));
static_assert(offsetof(host::item_suite_10, get_item_type) == slot(5));
static_assert(offsetof(host::item_suite_10, get_item_name) == slot(7));
static_assert(offsetof(host::item_suite_10, get_item_current_time) == slot(15));
static_assert(is_table<host::item_suite_13>());
static_assert(offsetof(host::item_suite_13, get_pixel_aspect_ratio) == slot(17));

static_assert(is_table<host::comp_suite_9>());
static_assert(offsetof(host::comp_suite_9, get_comp_from_item) == slot(0));
static_assert(is_table<host::comp_suite_15>());
static_assert(offsetof(host::comp_suite_15, get_item_from_comp) == slot(1));

static_assert(is_table<host::project_suite_8>());
static_assert(offsetof(host::project_suite_8, get_project_by_index) == slot(1));
static_assert(offsetof(host::project_suite_8, get_project_name) == slot(2));
static_assert(offsetof(host::project_suite_8, get_project_bit_depth) == slot(12));

static_assert(is_table<host::memory_suite_1>());
static_assert(offsetof(host::memory_suite_1, new_mem_handle) == slot(0));
static_assert(offsetof(host::memory_suite_1, lock_mem_handle) == slot(2));
static_assert(offsetof(host::memory_suite_1, free_mem_handle) == slot(3));
// The interface ends these two tables at their last slot used: nothing may be called past it.
static_assert(sizeof(host::memory_suite_1) == slot(4));

static_assert(is_table<host::effect_suite_3>());
static_assert(offsetof(host::effect_suite_3, dispose_effect) == slot(8));
static_assert(offsetof(host::effect_suite_3, apply_effect) == slot(9));
static_assert(offsetof(host::effect_suite_3, get_num_installed_effects) == slot(11));
static_assert(offsetof(host::effect_suite_3, get_next_installed_effect) == slot(12));
static_assert(offsetof(host::effect_suite_3, get_effect_name) == slot(13));
static_assert(offsetof(host::effect_suite_3, get_effect_category) == slot(15));

static_assert(is_table<host::render_options_suite_3>());
static_assert(offsetof(host::render_options_suite_3, new_from_item) == slot(0));
static_assert(offsetof(host::render_options_suite_3, set_time) == slot(3));
static_assert(offsetof(host::render_options_suite_3, set_world_type) == slot(9));
static_assert(offsetof(host::render_options_suite_3, set_downsample_factor) == slot(11));
static_assert(sizeof(host::render_options_suite_3) == slot(12));

static_assert(is_table<host::render_suite_3>());
static_assert(offsetof(host::render_suite_3, render_and_checkout_frame) == slot(0));
static_assert(offsetof(host::render_suite_3, checkin_frame) == slot(1));
static_assert(offsetof(host::render_suite_3, get_receipt_world) == slot(2));

static_assert(is_table<host::world_suite_2>());
static_assert(offsetof(host::world_suite_2, get_world_info) == slot(7));

// Records passed by value or through pointers.
static_assert(sizeof(host::time_value) == 8 && offsetof(host::time_value, scale) == 4);
static_assert(sizeof(host::ratio) == 8 && offsetof(host::ratio, denominator) == 4);
static_assert(sizeof(host::installed_effect_key) == 4 && sizeof(host::plugin_id) == 4);

// The script engine's value record: 8 bytes of value, a 32-bit type, 32 bits of filler.
static_assert(std::is_standard_layout_v<ScriptValue> && std::is_trivial_v<ScriptValue>);
static_assert(sizeof(ScriptValue) == 16);
static_assert(offsetof(ScriptValue, type) == 8 && offsetof(ScriptValue, filler) == 12);
static_assert(sizeof(script_value_type) == 4);
static_assert(static_cast<int>(script_value_type::integer) == 123 &&
              static_cast<int>(script_value_type::script) == 125);
