#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "lxsdk/base/handle_traits_win.h"
#include "lxsdk/base/non_copyable.h"
#include "plugin/abi/script_value.h"

namespace standin {

class run_log;

// A plug-in module as the host's script engine uses it when a script creates an external
// object from the file: loaded (again, if the host holds it already), asked what it offers,
// one call of "execute", then terminated and released.
class script_object : lxsdk::non_copyable_non_moveable {
public:
    // Loads the module and resolves the five functions of the interface; throws
    // std::runtime_error when the file cannot be loaded or lacks one of them.
    explicit script_object(std::wstring const& path);
    // ESTerminate, then the module's reference is released.
    ~script_object();

    std::string const& functions() const { return offered; }
    std::int32_t version() const { return object_version; }

    // Calls "execute" with one value per argument (JSON null: undefined, a number with a
    // fraction: double, any other number: integer, a string: text) and logs the call in
    // "script_calls": the arguments, the code and what the result record holds. A text
    // result (script or string) is copied and handed back through ESFreeMem, as the engine
    // does; the run fails when that left the text's memory allocated. Answers the record.
    nlohmann::json call(nlohmann::json const& arguments, run_log& log);

private:
    lxsdk::utils::module_handle module;
    script_api::initialize_fn initialize = nullptr;
    script_api::get_version_fn get_version = nullptr;
    script_api::terminate_fn terminate = nullptr;
    script_api::free_mem_fn free_mem = nullptr;
    script_api::function_fn execute = nullptr;
    std::string offered;
    std::int32_t object_version = 0;
};

} // namespace standin
