// installer_pictures OUTPUT_FOLDER
// Paints the installer wizard's pages and outcomes, offscreen, into PNG files in
// OUTPUT_FOLDER (which must exist), as docs/pictures shows them. It registers the host
// versions it shows in the machine's hosts key of the Wine prefix it runs in and removes
// the key again; the runs install into a temporary folder. The same build writes the same
// bytes on every run.

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "installer/installer_ui.h"
#include "installer/win/system_win.h"
#include "lxsdk/filesystem/files.h"
#include "lxsdk/ui/event_manager.h"
#include "lxsdk/ui/native_window.h"
#include "lxsdk/ui/widgets/message_popup.h"
#include "lxsdk/utils/lxpacker.h"
#include "tools/window_snapshot/window_snapshot.h"

namespace {

using lxsdk::filesystem::file_path;

wchar_t const hosts_key[] = L"SOFTWARE\\Adobe\\After Effects";
constexpr std::uint32_t popup_timer = 50;

struct host {
    wchar_t const* version;
    std::wstring folder;
};

void register_hosts(std::vector<host> const& hosts) {
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Adobe");
    for (host const& h : hosts) {
        HKEY key = nullptr;
        std::wstring const name = std::wstring(hosts_key) + L"\\" + h.version;
        if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, name.c_str(), 0, nullptr, 0,
                            KEY_WRITE | KEY_WOW64_64KEY, nullptr, &key, nullptr) != ERROR_SUCCESS)
            throw std::runtime_error("unable to register a host version");
        RegSetValueExW(key, L"PluginInstallPath", 0, REG_SZ,
                       reinterpret_cast<BYTE const*>(h.folder.c_str()),
                       static_cast<DWORD>((h.folder.size() + 1) * sizeof(wchar_t)));
        RegCloseKey(key);
    }
}

// Folders as a user's machine has them; nothing is installed into them.
std::wstring shown_host(wchar_t const* name) {
    return std::wstring(L"C:\\Program Files\\Adobe\\Adobe After Effects ") + name +
           L"\\Support Files\\Plug-ins";
}

std::vector<host> shown_hosts() {
    return {{L"12", shown_host(L"CC")},
            {L"13", shown_host(L"CC 2014")},
            {L"13.5", shown_host(L"CC 2015")}};
}

// Hosts with real folders under `root` for the runs, the second without its plug-in folder
// when it is to fail.
std::vector<host> run_hosts(std::filesystem::path const& root, bool second_fails) {
    std::vector<host> hosts;
    for (wchar_t const* version : {L"12", L"13", L"13.5"}) {
        std::filesystem::path const plugins =
            root / (std::wstring(L"AE ") + version) / L"Support Files" / L"Plug-ins";
        if (!second_fails || hosts.size() != 1)
            std::filesystem::create_directories(plugins);
        hosts.push_back({version, plugins.wstring()});
    }
    return hosts;
}

void snapshot(lxsdk::ui::window& w, std::wstring const& folder, wchar_t const* file) {
    std::wstring const path = folder + L"\\" + file;
    tools::save_window_snapshot(w, path);
    std::printf("installer_pictures: wrote %ls\n", path.c_str());
}

void tick_versions_custom(InstallerUI& wizard) {
    wizard.custom_plugin_path = file_path("D:\\Studio\\Plug-ins");
    wizard.custom_script_path = file_path("D:\\Studio\\Scripts");
    wizard.custom_plugin_label.set_text("Custom Plugin Path: D:\\Studio\\Plug-ins", false, false);
    wizard.custom_script_label.set_text("Custom Script Path: D:\\Studio\\Scripts", false, false);
    // As a click on the box: the folder buttons show, and Next sees the complete choice.
    lxsdk::ui::CheckBox& custom = wizard.version_boxes[installer::custom_slot];
    custom.set_selected(true);
    wizard.custom_option_changed({&custom, lxsdk::ui::event_type::value_changed, 0});
}

void pages(std::wstring const& folder) {
    register_hosts(shown_hosts());
    InstallerUI wizard;
    snapshot(wizard, folder, L"installer_welcome.png");
    wizard.set_page(InstallerUI::versions_page);
    tick_versions_custom(wizard);
    snapshot(wizard, folder, L"installer_versions.png");
    wizard.set_page(InstallerUI::summary_page);
    snapshot(wizard, folder, L"installer_summary.png");
}

// The package reader stand-in of the progress picture holds the second version's scripts
// until the picture is taken, then unpacks as the real one does.
std::atomic<int> unpacks{0};
std::atomic<bool> picture_taken{false};

int held_unpack(void const* data, std::uint64_t size, file_path const& destination) {
    if (++unpacks == 2) {
        while (!picture_taken)
            Sleep(1);
    }
    return lxsdk::utils::lxpacker::unpack_files(data, size, destination);
}

template <class Condition>
void wait_for(Condition const& holds) {
    for (int waited = 0; !holds(); ++waited) {
        if (waited > 60'000)
            throw std::runtime_error("the install run never got there");
        Sleep(1);
    }
}

void success(std::wstring const& folder, std::filesystem::path const& root) {
    register_hosts(run_hosts(root / L"success", false));
    unpacks = 0;
    picture_taken = false;
    installer::package_unpacker const real = installer::set_package_unpacker(held_unpack);
    try {
        InstallerUI wizard;
        // The ticks are made here, one per picture, so that the dots are always the same.
        wizard.set_page(InstallerUI::progress_page);
        wait_for([&] { return unpacks == 2; });
        InstallerUI::progress_counter = 2;
        wizard.update_progress({});
        snapshot(wizard, folder, L"installer_progress.png");
        picture_taken = true;
        wait_for([&] { return wizard.system.done.load(); });
        wizard.update_progress({});
        snapshot(wizard, folder, L"installer_success.png");
    } catch (...) {
        picture_taken = true;
        installer::set_package_unpacker(real);
        throw;
    }
    installer::set_package_unpacker(real);
}

// The toolkit's message popup with the title among this thread's windows, if one is open.
lxsdk::ui::MessagePopup* find_popup(wchar_t const* wanted) {
    struct search {
        wchar_t const* title;
        lxsdk::ui::MessagePopup* found;
    } s{wanted, nullptr};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM p) -> BOOL {
            auto* state = reinterpret_cast<search*>(p);
            wchar_t title[64]{};
            InternalGetWindowText(window, title, 64);
            auto* native = reinterpret_cast<lxsdk::ui::native_window*>(
                GetWindowLongPtrW(window, GWLP_USERDATA));
            if (std::wstring(title) != state->title || !native)
                return TRUE;
            state->found = dynamic_cast<lxsdk::ui::MessagePopup*>(native->owner);
            return state->found ? FALSE : TRUE;
        },
        reinterpret_cast<LPARAM>(&s));
    return s.found;
}

void failure(std::wstring const& folder, std::filesystem::path const& root) {
    register_hosts(run_hosts(root / L"failure", true));
    InstallerUI wizard;
    wizard.set_page(InstallerUI::progress_page);
    wait_for([&] { return wizard.system.done.load(); });
    // The popup runs its own loop inside the tick; a timer of the wizard, which that loop
    // serves too, paints it and answers No.
    bool painted = false;
    lxsdk::ui::event_object owner;
    lxsdk::ui::event_manager::instance().add_event(
        &wizard.get_root_widget(), &owner, lxsdk::ui::event_type::timer,
        [&](lxsdk::ui::event_info const&) {
            lxsdk::ui::MessagePopup* const popup =
                painted ? nullptr : find_popup(L"Failed to install");
            if (!popup)
                return;
            painted = true;
            try {
                snapshot(*popup, folder, L"installer_failure_popup.png");
            } catch (std::exception const& e) {
                std::fprintf(stderr, "installer_pictures: the popup: %s\n", e.what());
            }
            popup->end_modal(0);
        });
    wizard.get_root_widget().add_timer(popup_timer, 20, false);
    InstallerUI::progress_counter = 0;
    wizard.update_progress({});
    if (!painted)
        throw std::runtime_error("the failure popup was not painted");
    snapshot(wizard, folder, L"installer_failure.png");
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fputs("usage: installer_pictures OUTPUT_FOLDER\n", stderr);
        return 2;
    }
    // The tool registers host versions of its own in the machine's registry and removes the
    // hosts' key again: only a throw-away Wine prefix may be treated so.
    if (!GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version")) {
        std::fputs("installer_pictures: runs only under Wine (tools/wine-run), since it "
                   "rewrites the registry's host versions\n",
                   stderr);
        return 2;
    }
    std::wstring const folder = argv[1];
    // Nothing may be hovered in a picture.
    SetCursorPos(0, 0);
    file_path const data_folder =
        lxsdk::filesystem::get_common_app_data_folder().append(file_path("Lumivex"));
    std::error_code ignored;
    bool const had_data_folder = std::filesystem::exists(data_folder.native(), ignored);
    std::filesystem::path const root =
        std::filesystem::temp_directory_path() /
        (L"installer_pictures-" + std::to_wstring(GetCurrentProcessId()));

    int failures = 0;
    using painter = void (*)(std::wstring const&, std::filesystem::path const&);
    painter const painters[] = {
        [](std::wstring const& out, std::filesystem::path const&) { pages(out); },
        success,
        failure,
    };
    for (painter paint : painters) {
        try {
            paint(folder, root);
        } catch (std::exception const& e) {
            std::fprintf(stderr, "installer_pictures: %s\n", e.what());
            ++failures;
        }
    }
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Adobe");
    std::filesystem::remove_all(root, ignored);
    if (!had_data_folder)
        std::filesystem::remove_all(data_folder.native(), ignored);
    return failures == 0 ? 0 : 1;
}
