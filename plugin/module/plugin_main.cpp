// The module's entry points: what the host calls by name or through the hooks the plug-in
// object registers. Nothing thrown inside them reaches the host.

#include <memory>
#include <type_traits>

#include "plugin/abi/host_api.h"
#include "plugin/abi/script_value.h"
#include "plugin/host/crash_dump_guard.h"
#include "plugin/host/error_box.h"
#include "plugin/host/host_version.h"
#include "plugin/host/quorvel.h"
#include "plugin/host/script_entry.h"

namespace {

// Destroyed by the exit list of the unload. By then the death hook has normally destroyed the
// windows, so the object's destructor needs nothing else of the module.
std::unique_ptr<Quorvel> plugin_instance;

host::error_code idle_hook(void*, void*, std::int32_t*) {
    if (plugin_instance)
        plugin_instance->idle();
    return host::no_error;
}

host::error_code death_hook(void*, void*) {
    if (plugin_instance)
        plugin_instance->death();
    return host::no_error;
}

// Runs one call of the script engine under the crash-dump guard; a failure, a processor fault
// among them, ends in the error box and the engine gets `failed`.
template <typename Result, typename Body>
Result script_call(Result failed, Body&& body) noexcept {
    host::basic_suite const* const basic = plugin_instance ? plugin_instance->basic_suite : nullptr;
    try {
        crash_dump_guard const guard;
        return body();
    } catch (std::exception const& error) {
        show_error(&error, basic);
    } catch (...) {
        show_error(nullptr, basic);
    }
    return failed;
}

} // namespace

extern "C" host::error_code PluginMain(host::basic_suite const* basic, std::int32_t major_version,
                                       std::int32_t minor_version, host::plugin_id id,
                                       void** /*global_refcon*/) {
    try {
        crash_dump_guard const guard;
        int const code = host_version_code(major_version, minor_version);
        plugin_instance = std::make_unique<Quorvel>(basic, id, code, &idle_hook, &death_hook);
    } catch (std::exception const& error) {
        show_error(&error, basic);
    } catch (...) {
        show_error(nullptr, basic);
    }
    return host::no_error;
}

static_assert(std::is_same_v<decltype(&PluginMain), host::plugin_main_fn>,
              "the entry point has the signature the host calls");

// The script engine's face of the module: it loads the same file as an external object,
// with or without the plug-in object, and calls these by name.

extern "C" char const* ESInitialize() {
    return script_call<char const*>("", [] { return ScriptEntry::functions; });
}

extern "C" std::int32_t ESGetVersion() {
    return script_call<std::int32_t>(0, [] { return ScriptEntry::version; });
}

extern "C" void ESTerminate() {}

extern "C" void ESFreeMem(void* memory) {
    script_call<int>(0, [memory] {
        ScriptEntry::free_result(memory);
        return 0;
    });
}

extern "C" std::int32_t execute(ScriptValue* arguments, std::int32_t count, ScriptValue* result) {
    return script_call<std::int32_t>(script_api::command_failed, [&] {
        return ScriptEntry(plugin_instance.get(), EffectsSettings::settings_file())
            .execute(arguments, count, result);
    });
}

static_assert(std::is_same_v<decltype(&ESInitialize), script_api::initialize_fn> &&
                  std::is_same_v<decltype(&ESGetVersion), script_api::get_version_fn> &&
                  std::is_same_v<decltype(&ESTerminate), script_api::terminate_fn> &&
                  std::is_same_v<decltype(&ESFreeMem), script_api::free_mem_fn> &&
                  std::is_same_v<decltype(&execute), script_api::function_fn>,
              "the script engine's functions have the signatures it calls");
