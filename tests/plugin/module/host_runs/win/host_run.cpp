#include "tests/plugin/module/host_runs/win/host_run.h"

#include <gtest/gtest.h>

#include "lxsdk/base/handle_traits_win.h"
#include "lxsdk/base/text.h"
#include "plugin/data/effects_settings.h"
#include "tests/support/temp_folder.h"

namespace test_support {

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

// Keeps a path with blanks in one argument. Nothing is escaped, so the text must hold no quotation
// mark and must not end in a backslash, which would take the closing mark with it.
std::wstring quoted(std::wstring const& text) {
    return L"\"" + text + L"\"";
}

} // namespace

std::vector<json> host_run::result::popup_records(char const* name) const {
    std::vector<json> out;
    for (auto const& record : section(name))
        if (record.value("title", "") == "Quorvel")
            out.push_back(record);
    return out;
}

fs::path host_run::known_folder(KNOWNFOLDERID const& id) {
    wchar_t* path = nullptr;
    fs::path found;
    if (SUCCEEDED(SHGetKnownFolderPath(id, 0, nullptr, &path)))
        found = path;
    // The shell's buffer has to be released by the caller whether or not the call succeeded;
    // releasing null does nothing.
    CoTaskMemFree(path);
    return found;
}

fs::path host_run::data_folder() {
    return known_folder(FOLDERID_ProgramData) / "Lumivex";
}

void host_run::prepare_data_folder() const {
    std::error_code ignored;
    // Whatever the folder held is deleted, on each run, so that nothing an earlier run stored can
    // affect this one.
    fs::remove_all(data_folder(), ignored);
    // The settings file is written only if a test sets something. Otherwise it is left out, and
    // with no data files either, the folder itself is not made.
    bool const settings_file = shortcut || save_location || full_resolution;
    if (!data_files.empty() || settings_file)
        fs::create_directories(data_folder());
    for (auto const& [name, text] : data_files)
        lxsdk::filesystem::testing::write_file(
            lxsdk::filesystem::file_path((data_folder() / name).native()), text);
    if (settings_file) {
        // Starts from the defaults, so fields the test left unset keep them.
        EffectsSettings settings;
        if (shortcut)
            settings.shortcut = *shortcut;
        if (save_location)
            settings.save_location = *save_location;
        settings.full_resolution = full_resolution;
        EXPECT_TRUE(settings.save(
            lxsdk::filesystem::file_path((data_folder() / "effects_settings").native())));
    }
}

host_run::result host_run::run() const {
    prepare_data_folder();
    lxsdk::filesystem::testing::temp_folder const folder;
    auto const scene_file = folder / "scene.json";
    auto const script_file = folder / "script.json";
    auto const log_file = folder / "log.json";
    lxsdk::filesystem::testing::write_file(scene_file, scene.dump());
    lxsdk::filesystem::testing::write_file(script_file, script.dump());
    std::wstring const host =
        program.empty() ? lxsdk::utils::to_wstring(STANDIN_HOST) : program.wstring();
    std::wstring command = quoted(host) + L" --plugin " +
                           quoted(lxsdk::utils::to_wstring(QUORVEL_MODULE)) + L" --scene " +
                           quoted(scene_file.native()) + L" --log " + quoted(log_file.native()) +
                           L" --watch-folder " + quoted(data_folder().wstring());
    if (!script.empty())
        command += L" --script " + quoted(script_file.native());
    for (auto const& argument : arguments)
        command += L" " + quoted(argument);
    // The log is read inside this call, before the temporary folder is destroyed at the end of the
    // function.
    return run_command(std::move(command), log_file);
}

host_run::result host_run::call_script_object() const {
    prepare_data_folder();
    lxsdk::filesystem::testing::temp_folder const folder;
    auto const log_file = folder / "log.json";
    std::wstring command = quoted(lxsdk::utils::to_wstring(STANDIN_HOST)) + L" --script-object " +
                           quoted(lxsdk::utils::to_wstring(QUORVEL_MODULE)) + L" --log " +
                           quoted(log_file.native());
    for (auto const& argument : arguments)
        command += L" " + quoted(argument);
    return run_command(std::move(command), log_file);
}

host_run::result host_run::run_command(std::wstring command,
                                       lxsdk::filesystem::file_path const& log_file) {
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    result out;
    // CreateProcessW may write to the command line, so it gets the buffer of a string this
    // function owns, not a constant.
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        ADD_FAILURE() << "the host does not start: " << GetLastError();
        return out;
    }
    lxsdk::utils::kernel_handle const process_handle(process.hProcess);
    lxsdk::utils::kernel_handle const thread_handle(process.hThread);
    if (WaitForSingleObject(process.hProcess, 120000) != WAIT_OBJECT_0) {
        TerminateProcess(process.hProcess, 99);
        // The failure does not end the function, so the log is still read and returned.
        ADD_FAILURE() << "the host did not end within two minutes";
    }
    GetExitCodeProcess(process.hProcess, &out.exit_code);
    auto const text = lxsdk::filesystem::testing::read_file(log_file);
    // Parsing an empty text would throw; an empty object lets lookups with defaults go on and the
    // test report its own failures.
    out.log = text.empty() ? json::object() : json::parse(text);
    return out;
}

} // namespace test_support
