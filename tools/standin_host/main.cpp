// The stand-in host's command line:
//   standin_host --plugin FILE --scene FILE --log FILE [--script FILE] [--version 113.4]
//                [--step-idle] [--shared-desktop] [--time-limit-ms N] [--idle-ms N]
//                [--fail "Suite Name:version:slot=code"]... [--fault "Suite Name:version:slot"]...
//                [--watch-folder FOLDER]...

#include <cstdio>
#include <exception>
#include <string>

#include "lxsdk/base/text.h"
#include "tools/standin_host/standin_host.h"

namespace {

int usage(char const* why) {
    std::fprintf(
        stderr,
        "standin_host: %s\n"
        "usage: standin_host --plugin FILE --scene FILE --log FILE [--script FILE] [--version V]\n"
        "       [--step-idle] [--shared-desktop] [--time-limit-ms N] [--idle-ms N] [--fail "
        "S:V:SLOT=CODE] [--fault "
        "S:V:SLOT]\n",
        why);
    return standin::standin_host::bad_usage;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    try {
        standin::standin_host::options options;
        for (int i = 1; i < argc; ++i) {
            std::wstring const name = argv[i];
            if (name == L"--step-idle" || name == L"--shared-desktop") {
                (name == L"--step-idle" ? options.step_idle : options.shared_desktop) = true;
                continue;
            }
            if (i + 1 >= argc)
                return usage("an option lacks its value");
            std::wstring const value = argv[++i];
            auto const utf8 = lxsdk::utils::to_utf8(value);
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
        if (options.plugin.empty() || options.scene.empty() || options.log.empty())
            return usage("--plugin, --scene and --log are needed");
        standin::standin_host::parse_version(options.version);
        return standin::standin_host(std::move(options)).run();
    } catch (std::exception const& error) {
        return usage(error.what());
    }
}
