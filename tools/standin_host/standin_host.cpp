#include "tools/standin_host/standin_host.h"

#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "lxsdk/base/text.h"
#include "tools/standin_host/host_session.h"
#include "tools/standin_host/host_window.h"
#include "tools/standin_host/paint_watch.h"
#include "tools/standin_host/plugin_module.h"
#include "tools/standin_host/scene.h"
#include "tools/standin_host/script_runner.h"
#include "tools/standin_host/watchdog.h"

namespace standin {

namespace {

// What the crash filter and the watchdog's timeout reach: they run where no object of the
// run can be handed to them.
run_log* crash_log = nullptr;
std::wstring crash_log_path;

std::string module_of(void const* address) {
    HMODULE module = nullptr;
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            static_cast<LPCWSTR>(address), &module))
        return {};
    wchar_t name[MAX_PATH] = {};
    GetModuleFileNameW(module, name, MAX_PATH);
    std::wstring const path = name;
    return lxsdk::utils::to_utf8_lenient(path.substr(path.find_last_of(L"\\/") + 1));
}

// A fault nobody handled: the run ends, but with a log that says where.
LONG WINAPI on_crash(EXCEPTION_POINTERS* pointers) {
    if (crash_log != nullptr) {
        auto const* record = pointers->ExceptionRecord;
        char code[16];
        std::snprintf(code, sizeof(code), "0x%08lX", record->ExceptionCode);
        crash_log->set("crash", {{"code", code}, {"module", module_of(record->ExceptionAddress)}});
        crash_log->fail(std::string("the process crashed with ") + code);
        crash_log->write(crash_log_path);
    }
    TerminateProcess(GetCurrentProcess(), standin_host::crashed);
    return EXCEPTION_EXECUTE_HANDLER;
}

std::string read_text(std::wstring const& path) {
    std::ifstream file(std::filesystem::path(path), std::ios::binary);
    if (!file)
        throw std::runtime_error("cannot read " + lxsdk::utils::to_utf8_lenient(path));
    std::ostringstream text;
    text << file.rdbuf();
    return std::move(text).str();
}

// A desktop of the run's own, entered before any window exists: a neighbour's windows
// cannot take the foreground, the keys or the cursor. Under Wine the desktop is made a
// virtual one (a size under the Explorer's desktops in the registry): its windows stay off
// the X server, where, with no window manager, destroying a shown window waits seconds for
// a withdrawal nobody confirms. Elsewhere the registry value means nothing.
class own_desktop {
public:
    own_desktop() {
        LARGE_INTEGER start{};
        QueryPerformanceCounter(&start);
        wchar_t buffer[96];
        std::swprintf(buffer, std::size(buffer), L"standin-host-%lu-%llx", GetCurrentProcessId(),
                      static_cast<unsigned long long>(start.QuadPart));
        name = buffer;
        std::wstring const size = L"1280x1024";
        RegSetKeyValueW(HKEY_CURRENT_USER, desktops_key, name.c_str(), REG_SZ, size.c_str(),
                        static_cast<DWORD>((size.size() + 1) * sizeof(wchar_t)));
        HDESK const desktop =
            CreateDesktopW(name.c_str(), nullptr, nullptr, 0, GENERIC_ALL, nullptr);
        // The handle stays open for the life of the process: the thread uses the desktop.
        if (desktop == nullptr || !SetThreadDesktop(desktop))
            throw std::runtime_error("cannot enter a desktop of the run's own");
    }
    ~own_desktop() { forget_size(); }
    // Once the desktop's first window exists the desktop is made and its size read, so
    // the value can go: a run that is ended from outside leaves nothing in the registry.
    void forget_size() const { RegDeleteKeyValueW(HKEY_CURRENT_USER, desktops_key, name.c_str()); }
    own_desktop(own_desktop const&) = delete;
    own_desktop& operator=(own_desktop const&) = delete;

private:
    static constexpr wchar_t desktops_key[] = L"Software\\Wine\\Explorer\\Desktops";
    std::wstring name;
};

void pump_messages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// The window system's own answers to new windows (a new desktop's pointer position among
// them) arrive a moment later; a cursor the script sets before they land would be taken
// back.
void settle() {
    auto const until = std::chrono::steady_clock::now() + std::chrono::milliseconds(150);
    while (std::chrono::steady_clock::now() < until) {
        pump_messages();
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

std::string hex_of(std::vector<std::uint8_t> const& bytes) {
    static char const digits[] = "0123456789abcdef";
    std::string out;
    for (auto const byte : bytes) {
        out += digits[byte >> 4];
        out += digits[byte & 15];
    }
    return out;
}

} // namespace

std::pair<std::int32_t, std::int32_t> standin_host::parse_version(std::string const& text) {
    auto const number = [&text](std::string const& part) {
        if (part.empty() || part.size() > 6 ||
            part.find_first_not_of("0123456789") != std::string::npos)
            throw std::invalid_argument("version \"" + text + "\" is not major or major.minor");
        return static_cast<std::int32_t>(std::stoi(part));
    };
    auto const dot = text.find('.');
    if (dot == std::string::npos)
        return {number(text), 0};
    return {number(text.substr(0, dot)), number(text.substr(dot + 1))};
}

standin_host::standin_host(options options_in) : settings(std::move(options_in)) {}

void standin_host::write_log() const {
    if (!log.write(settings.log))
        std::fprintf(stderr, "standin_host: cannot write the log\n");
}

int standin_host::run() {
    crash_log = &log;
    crash_log_path = settings.log;
    SetUnhandledExceptionFilter(&on_crash);
    try {
        play();
    } catch (std::exception const& error) {
        log.fail(error.what());
    } catch (...) {
        log.fail("an unknown exception");
    }
    log.set("passed", !log.failed());
    write_log();
    crash_log = nullptr;
    return log.failed() ? failed : passed;
}

void standin_host::play() {
    auto const began = std::chrono::steady_clock::now();
    auto const phase = [&](char const* name) {
        auto const ms = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - began);
        log.add("phases", {{"phase", name}, {"ms", ms.count()}});
    };
    auto const [major, minor] = parse_version(settings.version);
    log.set("host_version", {{"major", major}, {"minor", minor}});
    scene world = scene::from_file(settings.scene);
    nlohmann::json script = nlohmann::json::array();
    if (!settings.script.empty())
        script = nlohmann::json::parse(read_text(settings.script));

    std::optional<own_desktop> desktop;
    if (!settings.shared_desktop)
        desktop.emplace();
    host_session session(world, log, settings.switches);
    std::uint64_t idle_calls = 0;
    auto const on_command = [&](unsigned command) {
        log.add("commands", {{"id", command}, {"idle", idle_calls}});
        auto const index = command - host_window::first_effect_command;
        if (command >= host_window::first_effect_command && index < world.effects.size()) {
            auto const& effect = world.effects[index];
            session.record_apply(
                "menu",
                {{"effect", effect.name}, {"category", effect.category}, {"command", command}},
                world.active_layer);
        }
    };
    host_window const main_window(L"Stand-in Host", 40, 40, 900, 600,
                                  host_window::make_menu_bar(world), on_command);
    host_window const other_window(L"Other Window", 980, 40, 280, 200, {}, [&](unsigned command) {
        log.add("commands", {{"id", command}, {"idle", idle_calls}, {"window", "other"}});
    });
    if (desktop)
        desktop->forget_size();
    session.set_main_window(main_window.handle());
    settle();
    paint_watch const paints(log, idle_calls, {main_window.handle(), other_window.handle()});
    SetForegroundWindow(main_window.handle());

    watchdog dog(log, settings.time_limit, [this] {
        write_log();
        TerminateProcess(GetCurrentProcess(), timed_out);
    });
    script_runner runner(std::move(script),
                         {world, log, dog, main_window.handle(), other_window.handle(),
                          std::filesystem::path(settings.log).parent_path().wstring(),
                          settings.plugin,
                          [&session](char const* what) { session.check_balance(what); }});

    phase("windows made");
    plugin_module module(settings.plugin);
    auto const& list = module.properties();
    log.set("pipl", {{"bytes", hex_of(module.property_bytes())},
                     {"kind", list.kind},
                     {"name", list.name},
                     {"category", list.category},
                     {"entry", list.entry},
                     {"version", list.version},
                     {"properties", list.property_count}});
    log.set("resources", module.resources());
    auto const entry = module.load();
    log.set("exports", module.exports());

    void* global_refcon = nullptr;
    auto const call = [&](char const* what, auto&& body) {
        try {
            body();
        } catch (...) {
            log.fail(std::string("an exception left ") + what);
        }
        session.check_balance(what);
    };
    call("PluginMain", [&] {
        log.set("entry_result",
                entry(session.basic(), major, minor, host_session::id, &global_refcon));
    });

    phase("entry called");
    auto const idle_once = [&] {
        if (session.idle_hook() == nullptr)
            return;
        ++idle_calls;
        std::int32_t max_sleep = static_cast<std::int32_t>(settings.idle_interval.count());
        call("an idle call",
             [&] { session.idle_hook()(global_refcon, session.idle_refcon(), &max_sleep); });
        // The plug-in builds everything it shows in its first idle call.
        if (idle_calls == 1)
            phase("first idle call done");
    };
    // A run without actions still gives the plug-in one idle call, unless it is
    // single-stepped: then the death hook can come before any idle call.
    if (runner.done() && !settings.step_idle)
        idle_once();
    auto next_idle = std::chrono::steady_clock::now();
    while (true) {
        pump_messages();
        runner.advance(idle_calls);
        if (runner.done())
            break;
        auto wait = runner.wait_hint();
        if (settings.step_idle) {
            if (runner.wants_idle(idle_calls)) {
                idle_once();
                wait = std::chrono::milliseconds(0);
            }
        } else {
            auto const now = std::chrono::steady_clock::now();
            if (now >= next_idle) {
                idle_once();
                next_idle = now + settings.idle_interval;
            }
            wait = std::min(wait,
                            std::chrono::duration_cast<std::chrono::milliseconds>(next_idle - now));
        }
        if (wait.count() > 0)
            MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(wait.count()),
                                      QS_ALLINPUT);
    }
    log.set("idle_calls", idle_calls);
    phase("script done");

    if (session.death_hook() != nullptr)
        call("the death hook",
             [&] { session.death_hook()(global_refcon, session.death_refcon()); });
    else
        log.fail("the plug-in registered no death hook");
    phase("death hook called");
    auto const left = module.unload();
    phase("unloaded");
    session.check_balance("the unload"); // static destructors may call the host too
    log.set("unload", {{"clean", left.empty()}, {"left", left}});
    for (auto const& what : left)
        log.fail("unload: " + what);
    session.check_leaks();
    log_files_written(began);
}

void standin_host::log_files_written(std::chrono::steady_clock::time_point began) const {
    // The file clock and the steady clock differ; the run's start on the file clock is the
    // file clock's now less the time the run took.
    auto const since = std::filesystem::file_time_type::clock::now() -
                       std::chrono::duration_cast<std::filesystem::file_time_type::duration>(
                           std::chrono::steady_clock::now() - began) -
                       std::chrono::seconds(2); // the coarsest file-time resolution
    for (auto const& folder : settings.watched_folders) {
        std::error_code error;
        std::filesystem::recursive_directory_iterator it(std::filesystem::path(folder), error);
        for (; !error && it != std::filesystem::recursive_directory_iterator();
             it.increment(error)) {
            std::error_code ignored;
            if (!it->is_regular_file(ignored) || it->last_write_time(ignored) < since)
                continue;
            log.add("files_written", {{"path", lxsdk::utils::to_utf8_lenient(it->path().wstring())},
                                      {"size", it->file_size(ignored)}});
        }
    }
}

} // namespace standin
