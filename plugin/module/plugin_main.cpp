// The module's entry points: what the host calls by name or through the hooks the plug-in
// object registers. Nothing thrown inside them reaches the host.

#include <memory>
#include <type_traits>

#include "plugin/crash_dump_guard.h"
#include "plugin/error_box.h"
#include "plugin/host_api.h"
#include "plugin/host_version.h"
#include "plugin/quorvel.h"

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
