#include "tests/plugin/host/fake_host.h"

#include <algorithm>
#include <stdexcept>

namespace test_support {

namespace {

constexpr host::error_code refused = 1;

fake_host& h() {
    return fake_host::current();
}

template <class Handle>
Handle handle_of(int index) {
    return index < 0 ? nullptr : reinterpret_cast<Handle>(static_cast<std::uintptr_t>(index) + 1);
}

template <class Handle>
int index_of(Handle handle) {
    return static_cast<int>(reinterpret_cast<std::uintptr_t>(handle)) - 1;
}

void copy_name(char* buffer, std::size_t size, std::string const& name) {
    if (h().unterminated_names) {
        std::memset(buffer, 'x', size);
        return;
    }
    std::size_t const length = std::min(name.size(), size - 1);
    std::memcpy(buffer, name.data(), length);
    buffer[length] = '\0';
}

fake_host::effect const* effect_of(host::installed_effect_key key) {
    for (auto const& e : h().world.effects)
        if (e.key == key)
            return &e;
    return nullptr;
}

// --- suites -----------------------------------------------------------------------------

host::error_code register_idle(host::plugin_id, host::idle_hook_fn hook, void*) {
    h().idle_registered = hook != nullptr;
    h().idle_hook = hook;
    return host::no_error;
}
host::error_code register_death(host::plugin_id, host::death_hook_fn hook, void*) {
    h().death_registered = hook != nullptr;
    h().death_hook = hook;
    return host::no_error;
}
host::error_code get_main_window(void** window) {
    *window = h().main_window;
    return host::no_error;
}
host::error_code execute_script(host::plugin_id, char const* script, std::int32_t,
                                host::memory_handle* result, host::memory_handle*) {
    h().scripts.push_back(script);
    h().scripts_wanted_result.push_back(result != nullptr);
    if (result && h().world.script_reply) {
        auto bytes = std::make_unique<std::vector<char>>(h().world.script_reply->begin(),
                                                         h().world.script_reply->end());
        bytes->push_back('\0');
        *result = reinterpret_cast<host::memory_handle>(bytes.get());
        h().memory_made.push_back({"script result", bytes->size()});
        h().memory.emplace(*result, std::move(bytes));
    }
    return host::no_error;
}
host::error_code get_active_layer(host::layer_handle* layer) {
    if (h().active_layer_throws)
        throw std::runtime_error("the layer query failed");
    *layer = handle_of<host::layer_handle>(h().world.active_layer);
    return host::no_error;
}
host::error_code get_object_type(host::layer_handle layer, std::int32_t* type) {
    *type = h().world.layers.at(static_cast<std::size_t>(index_of(layer))).object_type;
    return host::no_error;
}
host::error_code get_layer_name(host::plugin_id, host::layer_handle layer, char* name, char*) {
    copy_name(name, host::layer_name_size,
              h().world.layers.at(static_cast<std::size_t>(index_of(layer))).name);
    return host::no_error;
}
host::error_code get_source_item(host::layer_handle layer, host::item_handle* item) {
    *item = handle_of<host::item_handle>(
        h().world.layers.at(static_cast<std::size_t>(index_of(layer))).source_item);
    return host::no_error;
}
host::error_code get_parent_comp(host::layer_handle layer, host::comp_handle* comp) {
    *comp = handle_of<host::comp_handle>(
        h().world.layers.at(static_cast<std::size_t>(index_of(layer))).comp);
    return host::no_error;
}
host::error_code get_active_item(host::item_handle* item) {
    *item = handle_of<host::item_handle>(h().world.active_item);
    return host::no_error;
}
host::error_code get_item_type(host::item_handle item, std::int32_t* type) {
    *type = h().world.items.at(static_cast<std::size_t>(index_of(item))).type;
    return host::no_error;
}
host::error_code get_item_name(host::plugin_id, host::item_handle item, char* name) {
    copy_name(name, host::item_name_size,
              h().world.items.at(static_cast<std::size_t>(index_of(item))).name);
    return host::no_error;
}
host::error_code get_comp_from_item(host::item_handle item, host::comp_handle* comp) {
    auto const& comps = h().world.comps;
    auto const found = std::find(comps.begin(), comps.end(), index_of(item));
    *comp = found == comps.end()
                ? nullptr
                : handle_of<host::comp_handle>(static_cast<int>(found - comps.begin()));
    return host::no_error;
}
host::error_code get_item_from_comp(host::comp_handle comp, host::item_handle* item) {
    *item =
        handle_of<host::item_handle>(h().world.comps.at(static_cast<std::size_t>(index_of(comp))));
    return host::no_error;
}
host::error_code get_project_by_index(std::int32_t index, host::project_handle* project) {
    if (index != 0 || !h().world.project)
        return refused;
    *project = handle_of<host::project_handle>(0);
    return host::no_error;
}
host::error_code get_project_name(host::project_handle, char* name) {
    copy_name(name, host::project_name_size, *h().world.project);
    return host::no_error;
}
host::error_code get_project_bit_depth(host::project_handle, std::int32_t* depth) {
    *depth = h().world.bit_depth;
    return host::no_error;
}
host::error_code new_mem_handle(host::plugin_id, char const* what, std::uint64_t size, std::int32_t,
                                host::memory_handle* handle) {
    auto bytes = std::make_unique<std::vector<char>>(size);
    *handle = reinterpret_cast<host::memory_handle>(bytes.get());
    h().memory_made.push_back({what, size});
    h().memory.emplace(*handle, std::move(bytes));
    return host::no_error;
}
host::error_code lock_mem_handle(host::memory_handle handle, void** bytes) {
    auto const found = h().memory.find(handle);
    if (found == h().memory.end())
        return refused;
    *bytes = found->second->data();
    return host::no_error;
}
host::error_code free_mem_handle(host::memory_handle handle) {
    return h().memory.erase(handle) == 1 ? host::no_error : refused;
}
host::error_code dispose_effect(host::effect_ref_handle) {
    ++h().disposed;
    return host::no_error;
}
host::error_code apply_effect(host::plugin_id, host::layer_handle layer,
                              host::installed_effect_key key, host::effect_ref_handle* effect) {
    h().applied.push_back({index_of(layer), key});
    *effect = handle_of<host::effect_ref_handle>(h().next_effect_ref++);
    return host::no_error;
}
int* volatile null_pointer = nullptr;

host::error_code get_num_installed_effects(std::int32_t* count) {
    if (h().effect_count_faults > 0) {
        --h().effect_count_faults;
        *null_pointer = 1;
    }
    if (h().effect_count_throws != 0) {
        if (h().effect_count_throws > 0)
            --h().effect_count_throws;
        throw std::runtime_error("the effect list is not ready");
    }
    *count = static_cast<std::int32_t>(h().world.effects.size());
    return host::no_error;
}
host::error_code get_next_installed_effect(host::installed_effect_key key,
                                           host::installed_effect_key* next) {
    auto const& effects = h().world.effects;
    std::size_t at = 0;
    if (key != host::no_effect_key) {
        while (at < effects.size() && effects[at].key != key)
            ++at;
        ++at;
    }
    if (at >= effects.size())
        return refused;
    *next = effects[at].key;
    return host::no_error;
}
host::error_code get_effect_name(host::installed_effect_key key, char* name) {
    copy_name(name, host::effect_name_size, effect_of(key)->name);
    return host::no_error;
}
host::error_code get_effect_category(host::installed_effect_key key, char* category) {
    copy_name(category, host::effect_category_size, effect_of(key)->category);
    return host::no_error;
}

host::error_code get_layer_time(host::layer_handle, std::int32_t, host::time_value* time) {
    *time = {1, 24};
    return host::no_error;
}
host::error_code get_item_time(host::item_handle, host::time_value* time) {
    *time = {2, 24};
    return host::no_error;
}
host::error_code get_pixel_aspect_ratio(host::item_handle, host::ratio* aspect) {
    *aspect = {1, 1};
    return host::no_error;
}
host::error_code new_render_options(host::plugin_id, host::item_handle,
                                    host::render_options_handle* options) {
    *options = handle_of<host::render_options_handle>(0);
    return host::no_error;
}
host::error_code set_render_time(host::render_options_handle, host::time_value) {
    return host::no_error;
}
host::error_code set_world_type(host::render_options_handle, std::int32_t) {
    return host::no_error;
}
host::error_code set_downsample_factor(host::render_options_handle, std::int16_t, std::int16_t) {
    return host::no_error;
}
host::error_code render_frame(host::render_options_handle, host::render_cancel_fn, void*,
                              host::frame_receipt_handle* receipt) {
    ++h().renders;
    ++h().live_frames;
    h().frame_pixels.assign(static_cast<std::size_t>(h().world.frame_width) *
                                static_cast<std::size_t>(h().world.frame_height) * 4,
                            0x80);
    *receipt = handle_of<host::frame_receipt_handle>(0);
    return host::no_error;
}
host::error_code checkin_frame(host::frame_receipt_handle) {
    --h().live_frames;
    return host::no_error;
}
host::error_code get_receipt_world(host::frame_receipt_handle, host::world_handle* world) {
    *world = handle_of<host::world_handle>(0);
    return host::no_error;
}
host::error_code get_world_info(host::world_handle, void** base, std::uint64_t* row_bytes,
                                std::int32_t* width, std::int32_t* height) {
    *base = h().frame_pixels.data();
    *row_bytes = static_cast<std::uint64_t>(h().world.frame_width) * 4;
    *width = h().world.frame_width;
    *height = h().world.frame_height;
    return host::no_error;
}

template <class Suite>
Suite make_table(void (*fill)(Suite&)) {
    Suite table{};
    fill(table);
    return table;
}

host::register_suite_6 const register_table = make_table<host::register_suite_6>([](auto& t) {
    t.register_idle_hook = register_idle;
    t.register_death_hook = register_death;
});
host::utility_suite_11 const utility_11 =
    make_table<host::utility_suite_11>([](auto& t) { t.get_main_window = get_main_window; });
host::utility_suite_10 const utility_10 =
    make_table<host::utility_suite_10>([](auto& t) { t.execute_script = execute_script; });
host::layer_suite_14 const layer_14 = make_table<host::layer_suite_14>([](auto& t) {
    t.get_active_layer = get_active_layer;
    t.get_object_type = get_object_type;
});
host::layer_suite_5 const layer_5 =
    make_table<host::layer_suite_5>([](auto& t) { t.get_layer_name = get_layer_name; });
host::layer_suite_11 const layer_11 = make_table<host::layer_suite_11>([](auto& t) {
    t.get_source_item = get_source_item;
    t.get_parent_comp = get_parent_comp;
    t.get_current_time = get_layer_time;
});
host::item_suite_10 const item_10 = make_table<host::item_suite_10>([](auto& t) {
    t.get_active_item = get_active_item;
    t.get_item_type = get_item_type;
    t.get_item_name = get_item_name;
    t.get_item_current_time = get_item_time;
});
host::item_suite_13 const item_13 = make_table<host::item_suite_13>(
    [](auto& t) { t.get_pixel_aspect_ratio = get_pixel_aspect_ratio; });
host::comp_suite_9 const comp_9 =
    make_table<host::comp_suite_9>([](auto& t) { t.get_comp_from_item = get_comp_from_item; });
host::comp_suite_15 const comp_15 =
    make_table<host::comp_suite_15>([](auto& t) { t.get_item_from_comp = get_item_from_comp; });
host::project_suite_8 const project_8 = make_table<host::project_suite_8>([](auto& t) {
    t.get_project_by_index = get_project_by_index;
    t.get_project_name = get_project_name;
    t.get_project_bit_depth = get_project_bit_depth;
});
host::memory_suite_1 const memory_1 = make_table<host::memory_suite_1>([](auto& t) {
    t.new_mem_handle = new_mem_handle;
    t.lock_mem_handle = lock_mem_handle;
    t.free_mem_handle = free_mem_handle;
});
host::effect_suite_3 const effect_3 = make_table<host::effect_suite_3>([](auto& t) {
    t.dispose_effect = dispose_effect;
    t.apply_effect = apply_effect;
    t.get_num_installed_effects = get_num_installed_effects;
    t.get_next_installed_effect = get_next_installed_effect;
    t.get_effect_name = get_effect_name;
    t.get_effect_category = get_effect_category;
});

host::render_options_suite_3 const render_options_3 =
    make_table<host::render_options_suite_3>([](auto& t) {
        t.new_from_item = new_render_options;
        t.set_time = set_render_time;
        t.set_world_type = set_world_type;
        t.set_downsample_factor = set_downsample_factor;
    });
host::render_suite_3 const render_3 = make_table<host::render_suite_3>([](auto& t) {
    t.render_and_checkout_frame = render_frame;
    t.checkin_frame = checkin_frame;
    t.get_receipt_world = get_receipt_world;
});
host::world_suite_2 const world_2 =
    make_table<host::world_suite_2>([](auto& t) { t.get_world_info = get_world_info; });

template <class Suite>
bool offer(char const* name, std::int32_t version, Suite const& table, void const** suite) {
    if (std::strcmp(name, Suite::name) != 0 || version != Suite::version)
        return false;
    *suite = &table;
    return true;
}

host::error_code acquire(char const* name, std::int32_t version, void const** suite) {
    bool const found =
        offer(name, version, register_table, suite) || offer(name, version, utility_11, suite) ||
        offer(name, version, utility_10, suite) || offer(name, version, layer_14, suite) ||
        offer(name, version, layer_5, suite) || offer(name, version, layer_11, suite) ||
        offer(name, version, item_10, suite) || offer(name, version, comp_9, suite) ||
        offer(name, version, comp_15, suite) || offer(name, version, project_8, suite) ||
        offer(name, version, memory_1, suite) || offer(name, version, effect_3, suite) ||
        offer(name, version, item_13, suite) || offer(name, version, render_options_3, suite) ||
        offer(name, version, render_3, suite) || offer(name, version, world_2, suite);
    if (!found)
        return refused;
    ++h().acquired[{name, version}];
    return host::no_error;
}

host::error_code release(char const* name, std::int32_t version) {
    --h().acquired[{name, version}];
    return host::no_error;
}

} // namespace

fake_host::fake_host(scene scene_in) : world(std::move(scene_in)) {
    basic_table.acquire_suite = acquire;
    basic_table.release_suite = release;
    instance = this;
}

fake_host::~fake_host() {
    if (instance == this)
        instance = nullptr;
}

int fake_host::outstanding() const {
    int count = 0;
    for (auto const& [suite, held] : acquired)
        count += held < 0 ? -held : held;
    return count;
}

} // namespace test_support
