#pragma once

// The host's plug-in interface as this plug-in uses it, and as the stand-in host of the
// tests implements it.
//
// The host hands PluginMain a basic suite; every other suite is acquired from it by name
// and version and released again before the operation that needed it returns. A suite is
// a table of function pointers called by slot, counted from 0. Only the slots the plug-in
// calls have a signature here; every other slot is a placeholder that keeps the offsets
// of the later ones right (the layout test checks each offset).
//
// Conventions fixed here because the plug-in needs them fixed:
// - Every call answers an error_code; 0 means success. The plug-in never interprets any
//   other value.
// - A query writes its result through its last pointer arguments; on failure the host
//   leaves them as the caller initialised them (empty handles, empty names).
// - Handles are opaque pointers owned by the host; nullptr is "none".
// - Names are zero-terminated UTF-8 in caller-owned buffers of a fixed size (below); the
//   host cuts a longer name at a character boundary.
// - The only calling convention of 64-bit Windows is used, so no attribute is needed.

#include <cstddef>
#include <cstdint>

namespace host {

using error_code = std::int32_t;
inline constexpr error_code no_error = 0;

// The id the host gives the plug-in in PluginMain; passed back wherever the host asks who
// is calling.
using plugin_id = std::int32_t;

// Opaque host objects.
using layer_handle = struct layer_opaque*;
using item_handle = struct item_opaque*;
using comp_handle = struct comp_opaque*;
using project_handle = struct project_opaque*;
using memory_handle = struct memory_opaque*;
using effect_ref_handle = struct effect_ref_opaque*;
using render_options_handle = struct render_options_opaque*;
using frame_receipt_handle = struct frame_receipt_opaque*;
using world_handle = struct world_opaque*;

// The host's key of an installed effect; 0 asks the enumeration for the first one.
using installed_effect_key = std::int32_t;
inline constexpr installed_effect_key no_effect_key = 0;

// A point in time as value / scale seconds.
struct time_value {
    std::int32_t value;
    std::uint32_t scale;
};

// A pixel aspect ratio, numerator / denominator.
struct ratio {
    std::int32_t numerator;
    std::uint32_t denominator;
};

// Sizes of the name buffers the host fills, in bytes with the terminating zero.
inline constexpr std::size_t layer_name_size = 256;
inline constexpr std::size_t item_name_size = 256;
inline constexpr std::size_t project_name_size = 256;
inline constexpr std::size_t effect_name_size = 256;
inline constexpr std::size_t effect_category_size = 256;

// The layer object types (layer_suite_14::get_object_type) of layers the plug-in works on;
// every other type counts as no layer.
inline constexpr std::int32_t usable_layer_object_types[] = {0, 3, 4};

// Item type of a composition.
inline constexpr std::int32_t item_type_comp = 2;

// Time mode of a layer's current time: in the layer's own time.
inline constexpr std::int32_t layer_time_mode_layer = 1;

// World types by bits per channel.
inline constexpr std::int32_t world_type_8 = 1;
inline constexpr std::int32_t world_type_16 = 2;
inline constexpr std::int32_t world_type_32 = 3;

// The encoding flag of a host script: the script's text is UTF-8.
inline constexpr std::int32_t script_encoding_utf8 = 0;

// Flag of a new memory handle: its bytes start zeroed.
inline constexpr std::int32_t memory_flag_clear = 1;

// Project bit depth codes.
inline constexpr std::int32_t bit_depth_8 = 0;
inline constexpr std::int32_t bit_depth_16 = 1;
inline constexpr std::int32_t bit_depth_32 = 2;

using placeholder_slot = void (*)();

// Hooks the plug-in registers. Both ignore their arguments and answer 0.
using idle_hook_fn = error_code (*)(void* global_refcon, void* idle_refcon,
                                    std::int32_t* max_sleep);
using death_hook_fn = error_code (*)(void* global_refcon, void* death_refcon);

// Called while a frame renders; answers whether to cancel. The plug-in passes none.
using render_cancel_fn = error_code (*)(void* refcon, bool* cancel);

// The suite PluginMain receives. Its acquire writes the suite table into *suite.
struct basic_suite {
    error_code (*acquire_suite)(char const* name, std::int32_t version, void const** suite);
    error_code (*release_suite)(char const* name, std::int32_t version);
};

struct register_suite_6 {
    static constexpr char const name[] = "AEGP Register Suite";
    static constexpr std::int32_t version = 6;

    placeholder_slot slot_0;
    placeholder_slot slot_1;
    error_code (*register_death_hook)(plugin_id id, death_hook_fn hook, void* refcon);
    placeholder_slot slot_3;
    placeholder_slot slot_4;
    placeholder_slot slot_5;
    placeholder_slot slot_6;
    placeholder_slot slot_7;
    error_code (*register_idle_hook)(plugin_id id, idle_hook_fn hook, void* refcon);
};

struct utility_suite_11 {
    static constexpr char const name[] = "AEGP Utility Suite";
    static constexpr std::int32_t version = 11;

    placeholder_slot slot_0_to_8[9];
    // Writes the host's main window (an HWND on Windows) into *window.
    error_code (*get_main_window)(void** window);
};

struct utility_suite_10 {
    static constexpr char const name[] = "AEGP Utility Suite";
    static constexpr std::int32_t version = 10;

    placeholder_slot slot_0_to_26[27];
    // Runs a host script. With a result, the host writes a new memory handle holding the
    // script's result as zero-terminated UTF-8 (the caller frees it); with an error
    // handle likewise the error text. Either may be nullptr. platform_encoding:
    // script_encoding_utf8.
    error_code (*execute_script)(plugin_id id, char const* script, std::int32_t platform_encoding,
                                 memory_handle* result, memory_handle* error);
};

struct layer_suite_14 {
    static constexpr char const name[] = "AEGP Layer Suite";
    static constexpr std::int32_t version = 14;

    placeholder_slot slot_0;
    placeholder_slot slot_1;
    // The selected layer when exactly one is selected, else nullptr.
    error_code (*get_active_layer)(layer_handle* layer);
    placeholder_slot slot_3_to_27[25];
    error_code (*get_object_type)(layer_handle layer, std::int32_t* type);
};

struct layer_suite_5 {
    static constexpr char const name[] = "AEGP Layer Suite";
    static constexpr std::int32_t version = 5;

    placeholder_slot slot_0_to_5[6];
    // layer_name and source_name hold layer_name_size bytes; source_name may be nullptr.
    error_code (*get_layer_name)(plugin_id id, layer_handle layer, char* layer_name,
                                 char* source_name);
};

struct layer_suite_11 {
    static constexpr char const name[] = "AEGP Layer Suite";
    static constexpr std::int32_t version = 11;

    placeholder_slot slot_0_to_3[4];
    error_code (*get_source_item)(layer_handle layer, item_handle* item);
    placeholder_slot slot_5;
    error_code (*get_parent_comp)(layer_handle layer, comp_handle* comp);
    placeholder_slot slot_7_to_13[7];
    error_code (*get_current_time)(layer_handle layer, std::int32_t time_mode, time_value* time);
};

struct item_suite_10 {
    static constexpr char const name[] = "AEGP Item Suite";
    static constexpr std::int32_t version = 10;

    placeholder_slot slot_0;
    placeholder_slot slot_1;
    error_code (*get_active_item)(item_handle* item);
    placeholder_slot slot_3;
    placeholder_slot slot_4;
    error_code (*get_item_type)(item_handle item, std::int32_t* type);
    placeholder_slot slot_6;
    // name holds item_name_size bytes.
    error_code (*get_item_name)(plugin_id id, item_handle item, char* name);
    placeholder_slot slot_8_to_14[7];
    error_code (*get_item_current_time)(item_handle item, time_value* time);
};

struct item_suite_13 {
    static constexpr char const name[] = "AEGP Item Suite";
    static constexpr std::int32_t version = 13;

    placeholder_slot slot_0_to_16[17];
    error_code (*get_pixel_aspect_ratio)(item_handle item, ratio* aspect);
};

struct comp_suite_9 {
    static constexpr char const name[] = "AEGP Comp Suite";
    static constexpr std::int32_t version = 9;

    // nullptr when the item is not a composition.
    error_code (*get_comp_from_item)(item_handle item, comp_handle* comp);
};

struct comp_suite_15 {
    static constexpr char const name[] = "AEGP Comp Suite";
    static constexpr std::int32_t version = 15;

    placeholder_slot slot_0;
    error_code (*get_item_from_comp)(comp_handle comp, item_handle* item);
};

struct project_suite_8 {
    static constexpr char const name[] = "AEGP Proj Suite";
    static constexpr std::int32_t version = 8;

    placeholder_slot slot_0;
    error_code (*get_project_by_index)(std::int32_t index, project_handle* project);
    // name holds project_name_size bytes.
    error_code (*get_project_name)(project_handle project, char* name);
    placeholder_slot slot_3_to_11[9];
    // One of the bit_depth_ codes.
    error_code (*get_project_bit_depth)(project_handle project, std::int32_t* depth);
};

struct memory_suite_1 {
    static constexpr char const name[] = "AEGP Memory Suite";
    static constexpr std::int32_t version = 1;

    // what names the block for the host's leak reports.
    error_code (*new_mem_handle)(plugin_id id, char const* what, std::uint64_t size,
                                 std::int32_t flags, memory_handle* handle);
    placeholder_slot slot_1;
    // The bytes stay where they are until the handle is freed; the interface has no unlock,
    // so freeing ends the lock too.
    error_code (*lock_mem_handle)(memory_handle handle, void** bytes);
    error_code (*free_mem_handle)(memory_handle handle);
};

struct effect_suite_3 {
    static constexpr char const name[] = "AEGP Effect Suite";
    static constexpr std::int32_t version = 3;

    placeholder_slot slot_0_to_7[8];
    error_code (*dispose_effect)(effect_ref_handle effect);
    error_code (*apply_effect)(plugin_id id, layer_handle layer, installed_effect_key key,
                               effect_ref_handle* effect);
    placeholder_slot slot_10;
    error_code (*get_num_installed_effects)(std::int32_t* count);
    // The key after key (no_effect_key: the first).
    error_code (*get_next_installed_effect)(installed_effect_key key, installed_effect_key* next);
    // name holds effect_name_size bytes.
    error_code (*get_effect_name)(installed_effect_key key, char* name);
    placeholder_slot slot_14;
    // category holds effect_category_size bytes; empty for effects without a category.
    error_code (*get_effect_category)(installed_effect_key key, char* category);
};

struct render_options_suite_3 {
    static constexpr char const name[] = "AEGP Render Options Suite";
    static constexpr std::int32_t version = 3;

    error_code (*new_from_item)(plugin_id id, item_handle item, render_options_handle* options);
    placeholder_slot slot_1;
    placeholder_slot slot_2;
    error_code (*set_time)(render_options_handle options, time_value time);
    placeholder_slot slot_4_to_8[5];
    // One of the world_type_ values.
    error_code (*set_world_type)(render_options_handle options, std::int32_t type);
    placeholder_slot slot_10;
    // The interface gives no way to dispose of options made by new_from_item: the host
    // keeps them.
    error_code (*set_downsample_factor)(render_options_handle options, std::int16_t x,
                                        std::int16_t y);
};

struct render_suite_3 {
    static constexpr char const name[] = "AEGP Render Suite";
    static constexpr std::int32_t version = 3;

    // cancel and refcon may be nullptr.
    error_code (*render_and_checkout_frame)(render_options_handle options, render_cancel_fn cancel,
                                            void* refcon, frame_receipt_handle* receipt);
    error_code (*checkin_frame)(frame_receipt_handle receipt);
    // The world stays valid until the frame is checked in.
    error_code (*get_receipt_world)(frame_receipt_handle receipt, world_handle* world);
};

struct world_suite_2 {
    static constexpr char const name[] = "AEGP World Suite";
    static constexpr std::int32_t version = 2;

    placeholder_slot slot_0_to_6[7];
    // Pixels are rows of four channels in the order alpha, red, green, blue, of the world's
    // type, with premultiplied colour (no colour channel above alpha); the first row starts
    // at *base and each next one row_bytes later, which may leave padding after a row's
    // pixels.
    error_code (*get_world_info)(world_handle world, void** base, std::uint64_t* row_bytes,
                                 std::int32_t* width, std::int32_t* height);
};

// The entry point the host calls once after loading the plug-in, exported by name as
// "PluginMain". global_refcon is the host's slot for plug-in data; this plug-in leaves it.
using plugin_main_fn = error_code (*)(basic_suite const* basic, std::int32_t major_version,
                                      std::int32_t minor_version, plugin_id id,
                                      void** global_refcon);

} // namespace host
