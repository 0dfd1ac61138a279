#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "lxsdk/base/handle_traits_win.h"
#include "lxsdk/base/non_copyable.h"
#include "plugin/abi/host_api.h"
#include "tools/standin_host/pipl.h"

namespace standin {

// The plug-in's module as the host sees it. Opening reads the property list from the file
// without running any of its code, and only a file whose list the host accepts is loaded;
// the entry point is the export the list names.
class plugin_module : lxsdk::non_copyable_non_moveable {
public:
    // Reads and checks the property list; a missing or refused list throws
    // std::runtime_error saying why. Nothing of the module runs.
    explicit plugin_module(std::wstring path);
    ~plugin_module();

    pipl const& properties() const { return list; }
    std::vector<std::uint8_t> const& property_bytes() const { return list_bytes; }
    // Every resource of the file: type, name and language of each.
    nlohmann::json const& resources() const { return resource_list; }

    // Loads the module and resolves the entry; throws std::runtime_error when either fails.
    host::plugin_main_fn load();
    // The names the loaded module exports.
    std::vector<std::string> exports() const;

    // Unloads the module. What stays behind (the module itself, windows of classes it
    // registered) is described in the result; empty when the unload was clean.
    std::vector<std::string> unload();

private:
    std::wstring path;
    pipl list;
    std::vector<std::uint8_t> list_bytes;
    nlohmann::json resource_list = nlohmann::json::array();
    lxsdk::utils::module_handle module;
};

} // namespace standin
