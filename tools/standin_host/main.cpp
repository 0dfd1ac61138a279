// The stand-in host's command line:
//   standin_host --plugin FILE --scene FILE --log FILE [--script FILE] [--version 113.4]
//                [--step-idle] [--shared-desktop] [--time-limit-ms N] [--idle-ms N]
//                [--fail "Suite Name:version:slot=code"]... [--fault "Suite Name:version:slot"]...
//                [--watch-folder FOLDER]...
//   standin_host --script-object FILE [--log FILE] [--out FILE] ARGUMENT...
//     loads FILE only as the script engine's external object, without the plug-in's entry,
//     and calls "execute" once; each ARGUMENT is a JSON number, null or string, any other
//     text a string. --out takes the text of the result, --log the record of the call.

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "lxsdk/base/text.h"
#include "tools/standin_host/run_log.h"
#include "tools/standin_host/script_object.h"
#include "tools/standin_host/standin_host.h"

namespace {

// Returns the exit code besides printing, so a caller can end with it directly.
int usage(char const* why) {
    std::fprintf(
        stderr,
        "standin_host: %s\n"
        "usage: standin_host --plugin FILE --scene FILE --log FILE [--script FILE] [--version V]\n"
        "       [--step-idle] [--shared-desktop] [--time-limit-ms N] [--idle-ms N] [--fail "
        "S:V:SLOT=CODE] [--fault "
        "S:V:SLOT]\n"
        "       standin_host --script-object FILE [--log FILE] [--out FILE] ARGUMENT...\n",
        why);
    return standin::standin_host::bad_usage;
}

// Parses without exceptions: text that is not JSON gives a discarded value and is passed on as
// typed. So 12 becomes a number and null a null, while true, [1] and abc become strings.
nlohmann::json argument_of(std::string const& text) {
    auto const value = nlohmann::json::parse(text, nullptr, false);
    if (!value.is_discarded() && (value.is_number() || value.is_null() || value.is_string()))
        return value;
    return text;
}

// Makes one call of the script object and gathers what goes wrong in the log, whose state then
// decides the exit code.
int call_script_object(int argc, wchar_t** argv) {
    std::wstring plugin = argv[2];
    std::wstring log_file;
    std::wstring out_file;
    nlohmann::json arguments = nlohmann::json::array();
    for (int i = 3; i < argc; ++i) {
        std::wstring const name = argv[i];
        // Either name in last place has no value to take, so it becomes an ordinary argument, as
        // does an option this mode does not know.
        if ((name == L"--log" || name == L"--out") && i + 1 < argc)
            (name == L"--log" ? log_file : out_file) = argv[++i];
        else
            arguments.push_back(argument_of(lxsdk::utils::to_utf8(name)));
    }
    standin::run_log log;
    try {
        // The object lives only inside the try block, so it is destroyed before the log is
        // completed and written.
        standin::script_object object(plugin);
        log.set("functions", object.functions());
        log.set("version", object.version());
        auto const record = object.call(arguments, log);
        if (!out_file.empty()) {
            // Binary mode writes the text's line ends just as the script returned them.
            std::ofstream out(std::filesystem::path(out_file), std::ios::binary);
            if (!record.contains("value") || !record["value"].is_string())
                log.fail("the result holds no text to write");
            else if (!(out << record["value"].get<std::string>()))
                log.fail("cannot write the result's text");
        }
    } catch (std::exception const& error) {
        // The exception becomes a failure in the log instead of ending the process, so whatever
        // was recorded before it is still written out.
        log.fail(error.what());
    }
    // This stores the state of this moment, so it must follow every step above that can record a
    // failure.
    log.set("passed", !log.failed());
    if (!log_file.empty() && !log.write(log_file))
        std::fprintf(stderr, "standin_host: cannot write the log\n");
    if (log_file.empty())
        std::printf("%s\n", log.snapshot().dump(2).c_str());
    return log.failed() ? standin::standin_host::failed : standin::standin_host::passed;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    try {
        // This mode is recognised only as the first argument and with a file after it; anywhere
        // else the name goes through the option loop and ends in the usage message.
        if (argc >= 3 && std::wstring(argv[1]) == L"--script-object")
            return call_script_object(argc, argv);
        standin::standin_host::options options;
        for (int i = 1; i < argc; ++i) {
            std::wstring const name = argv[i];
            // These two stand alone, so they must be handled before the check that a value
            // follows.
            if (name == L"--step-idle" || name == L"--shared-desktop") {
                (name == L"--step-idle" ? options.step_idle : options.shared_desktop) = true;
                continue;
            }
            if (i + 1 >= argc)
                return usage("an option lacks its value");
            // The next argument is taken as the value even if it looks like an option: "--plugin
            // --scene" sets the plug-in to the text "--scene".
            std::wstring const value = argv[++i];
            auto const utf8 = lxsdk::utils::to_utf8(value);
            // A repeated single option keeps its last value, while each --watch-folder adds one.
            // std::stoi throws on text with no leading number, which the catch below turns into
            // the usage message.
            if (name == L"--plugin")
                options.plugin = value;
            else if (name == L"--scene")
                options.scene = value;
            else if (name == L"--script")
                options.script = value;
            else if (name == L"--log")
                options.log = value;
            else if (name == L"--version")
                options.version = utf8;
            else if (name == L"--time-limit-ms")
                options.time_limit = std::chrono::milliseconds(std::stoi(utf8));
            else if (name == L"--idle-ms")
                options.idle_interval = std::chrono::milliseconds(std::stoi(utf8));
            else if (name == L"--fail")
                options.switches.add_fail(utf8);
            else if (name == L"--watch-folder")
                options.watched_folders.push_back(value);
            else if (name == L"--fault")
                options.switches.add_fault(utf8);
            else
                return usage("unknown option");
        }
        // Checked after the loop so that the options may come in any order. The script is not
        // required.
        if (options.plugin.empty() || options.scene.empty() || options.log.empty())
            return usage("--plugin, --scene and --log are needed");
        // The result is dropped: the call is here so that a version it throws on ends in the usage
        // message before a host is made.
        standin::standin_host::parse_version(options.version);
        return standin::standin_host(std::move(options)).run();
    } catch (std::exception const& error) {
        return usage(error.what());
    }
}
