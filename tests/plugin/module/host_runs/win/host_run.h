#pragma once

#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "lxsdk/filesystem/file_path.h"

namespace test_support {

// One run of Quorvel.aex in the stand-in host, with the machine's data folder emptied and
// filled with the given files first, and what the host logged.
class host_run {
public:
    struct result {
        DWORD exit_code = 99;
        nlohmann::json log;

        nlohmann::json section(char const* name) const {
            return log.value(name, nlohmann::json::array());
        }
        std::string failures() const { return section("failures").dump(); }
        // The records of a section that name the popup ("title": "Quorvel").
        std::vector<nlohmann::json> popup_records(char const* name) const;
    };

    static std::filesystem::path known_folder(KNOWNFOLDERID const& id);
    // The per-machine data folder the plug-in reads and writes.
    static std::filesystem::path data_folder();

    nlohmann::json scene;
    nlohmann::json script = nlohmann::json::array();
    // More options for the host; for the script object, the call's arguments.
    std::vector<std::wstring> arguments;
    // Files of the data folder by name, and their text.
    std::map<std::string, std::string> data_files;
    // The chord the settings file names; none: no settings file unless a setting below
    // asks for one.
    std::optional<std::int32_t> shortcut;
    // The capture folder and the full-resolution switch of the settings file.
    std::optional<std::string> save_location;
    bool full_resolution = false;
    // The host's program; empty: the one the build made.
    std::filesystem::path program;

    result run() const;
    // The module loaded only as the script engine's external object, in a host process
    // without the plug-in's entry: one call of "execute" with `arguments` (each a JSON
    // number, null or string, other text a string). The data folder is prepared as for run.
    result call_script_object() const;

private:
    void prepare_data_folder() const;
    static result run_command(std::wstring command, lxsdk::filesystem::file_path const& log_file);
};

} // namespace test_support
