#include "tools/standin_host/standin_host.h"

#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>

#include "lxsdk/base/text.h"
#include "tools/standin_host/host_session.h"
#include "tools/standin_host/host_window.h"
#include "tools/standin_host/own_desktop.h"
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

// No script is a script without actions.
nlohmann::json read_script(std::wstring const& path) {
    return path.empty() ? nlohmann::json::array() : nlohmann::json::parse(read_text(path));
}

// A run watched on the desktop it started on has no desktop of its own.
std::optional<own_desktop> own_desktop_unless(bool shared) {
    if (shared)
        return std::nullopt;
    return std::optional<own_desktop>(std::in_place, L"standin-host");
}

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

// What a run puts up for the plug-in and holds until the plug-in is unloaded: the desktop,
// the session, the host's windows, the paint watch, the watchdog and the script, made in
// that order and torn down in the reverse. Each phase of the run is one member function, and
// the log gets the phase's name and time when it ends.
class standin_host::stage {
public:
    // The first phase: everything up to the plug-in's file.
    stage(standin_host& host, scene& world, nlohmann::json script,
          std::chrono::steady_clock::time_point began);
    stage(stage const&) = delete;
    stage& operator=(stage const&) = delete;

    void call_entry(plugin_module& module, std::pair<std::int32_t, std::int32_t> version);
    void play_script();
    void call_death_hook();
    void unload(plugin_module& module);

private:
    void phase(char const* name);
    void idle_once();
    void on_menu_command(unsigned command);

    // A call into the plug-in: nothing it throws goes further, and what it acquired it must
    // have released again.
    template <class Body>
    void call(char const* what, Body&& body) {
        try {
            body();
        } catch (...) {
            log.fail(std::string("an exception left ") + what);
        }
        session.check_balance(what);
    }

    run_log& log;
    options const& settings;
    scene& world;
    std::chrono::steady_clock::time_point const began;
    std::optional<own_desktop> const desktop;
    host_session session;
    std::uint64_t idle_calls = 0;
    host_window const main_window;
    host_window const other_window;
    // Made once the windows have settled.
    std::optional<paint_watch> paints;
    std::optional<watchdog> dog;
    std::optional<script_runner> runner;
    void* global_refcon = nullptr;
};

standin_host::stage::stage(standin_host& host, scene& world_in, nlohmann::json script,
                           std::chrono::steady_clock::time_point began_in)
    : log(host.log), settings(host.settings), world(world_in), began(began_in),
      desktop(own_desktop_unless(settings.shared_desktop)), session(world, log, settings.switches),
      main_window(L"Stand-in Host", 40, 40, 900, 600, host_window::make_menu_bar(world),
                  [this](unsigned command) { on_menu_command(command); }),
      other_window(L"Other Window", 980, 40, 280, 200, {}, [this](unsigned command) {
          log.add("commands", {{"id", command}, {"idle", idle_calls}, {"window", "other"}});
      }) {
    if (desktop)
        desktop->forget_size();
    session.set_main_window(main_window.handle());
    settle();
    paints.emplace(log, idle_calls, std::set<HWND>{main_window.handle(), other_window.handle()});
    SetForegroundWindow(main_window.handle());
    dog.emplace(log, settings.time_limit, [&host] {
        host.write_log();
        TerminateProcess(GetCurrentProcess(), timed_out);
    });
    runner.emplace(std::move(script),
                   script_runner::context{
                       world, log, *dog, main_window.handle(), other_window.handle(),
                       std::filesystem::path(settings.log).parent_path().wstring(), settings.plugin,
                       [this](char const* what) { session.check_balance(what); }});
    phase("windows made");
}

void standin_host::stage::phase(char const* name) {
    auto const ms = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - began);
    log.add("phases", {{"phase", name}, {"ms", ms.count()}});
}

void standin_host::stage::on_menu_command(unsigned command) {
    log.add("commands", {{"id", command}, {"idle", idle_calls}});
    auto const index = command - host_window::first_effect_command;
    if (command >= host_window::first_effect_command && index < world.effects.size()) {
        auto const& effect = world.effects[index];
        session.record_apply(
            "menu", {{"effect", effect.name}, {"category", effect.category}, {"command", command}},
            world.active_layer);
    }
}

void standin_host::stage::call_entry(plugin_module& module,
                                     std::pair<std::int32_t, std::int32_t> version) {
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
    call("PluginMain", [&] {
        log.set("entry_result", entry(session.basic(), version.first, version.second,
                                      host_session::id, &global_refcon));
    });
    phase("entry called");
}

void standin_host::stage::idle_once() {
    if (session.idle_hook() == nullptr)
        return;
    ++idle_calls;
    std::int32_t max_sleep = static_cast<std::int32_t>(settings.idle_interval.count());
    call("an idle call",
         [&] { session.idle_hook()(global_refcon, session.idle_refcon(), &max_sleep); });
    // The plug-in builds everything it shows in its first idle call.
    if (idle_calls == 1)
        phase("first idle call done");
}

void standin_host::stage::play_script() {
    // A run without actions still gives the plug-in one idle call, unless it is
    // single-stepped: then the death hook can come before any idle call.
    if (runner->done() && !settings.step_idle)
        idle_once();
    auto next_idle = std::chrono::steady_clock::now();
    while (true) {
        pump_messages();
        runner->advance(idle_calls);
        if (runner->done())
            break;
        auto wait = runner->wait_hint();
        if (settings.step_idle) {
            if (runner->wants_idle(idle_calls)) {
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
}

void standin_host::stage::call_death_hook() {
    if (session.death_hook() != nullptr)
        call("the death hook",
             [&] { session.death_hook()(global_refcon, session.death_refcon()); });
    else
        log.fail("the plug-in registered no death hook");
    phase("death hook called");
}

void standin_host::stage::unload(plugin_module& module) {
    auto const left = module.unload();
    phase("unloaded");
    session.check_balance("the unload"); // static destructors may call the host too
    log.set("unload", {{"clean", left.empty()}, {"left", left}});
    for (auto const& what : left)
        log.fail("unload: " + what);
    session.check_leaks();
}

void standin_host::play() {
    auto const began = std::chrono::steady_clock::now();
    auto const version = parse_version(settings.version);
    log.set("host_version", {{"major", version.first}, {"minor", version.second}});
    scene world = scene::from_file(settings.scene);
    stage run(*this, world, read_script(settings.script), began);
    plugin_module module(settings.plugin);
    run.call_entry(module, version);
    run.play_script();
    run.call_death_hook();
    run.unload(module);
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
