// A plug-in of the tests' own for the stand-in host: it registers its hooks, acquires and
// releases suites and calls a few slots, and misbehaves as the environment variable
// STANDIN_TEST_PLUGIN asks (comma-separated):
//   no_hooks        the entry registers neither hook, so no idle call and no death hook
//   leak            the first idle call keeps a suite acquired
//   trap            the first idle call calls a slot the host does not answer
//   read_memory     the first idle call locks a new memory handle and reads its first byte
//   read_past       the first idle call reads the byte after a new memory handle's four
//   box             the first idle call shows a Yes/No box and reports the answer
//   hang            the first idle call shows a window "Stuck Window" and never returns
//   menu=CAT/NAME   the first idle call finds the item NAME of the category CAT in the
//                   host's effect menu and posts its command to the host's main window
//   save_dialog     the first idle call shows the shell's save dialog and reports the
//                   path chosen ("saved to PATH") or "save cancelled"
//   popup_menu      the first idle call opens a popup menu of three items (ids 11, 12,
//                   13) and reports "menu chose ID" (0: dismissed)
//   show_window     idle call 2 shows a window "Probe Popup", idle call 4 hides it and
//                   idle call 6 shows it again
//   write_file=PATH the first idle call writes a small file at PATH (last in the list)
//   cursor          every idle call reports "cursor at X,Y" when the cursor moved
//   chord           every idle call reports "chord at idle N, in front: yes|no" when
//                   Space went down while left Ctrl was held
// It reports through the host's script slot ("entry MAJOR MINOR", "box answered N").

#include <windows.h>

#include <shobjidl.h>
#include <wrl/client.h>

#include <cstdio>
#include <string>

#include "plugin/abi/host_api.h"

namespace {

host::basic_suite const* basic = nullptr;
host::plugin_id my_id = 0;
std::string modes;
int idle_calls = 0;
bool space_was_down = false;
HWND probe_popup = nullptr;
POINT last_cursor{-1, -1};

bool has_mode(char const* mode) {
    std::string const list = "," + modes + ",";
    return list.find("," + std::string(mode) + ",") != std::string::npos;
}

template <class Suite>
Suite const* acquire() {
    void const* table = nullptr;
    if (basic->acquire_suite(Suite::name, Suite::version, &table) != host::no_error)
        return nullptr;
    return static_cast<Suite const*>(table);
}

template <class Suite>
void release() {
    basic->release_suite(Suite::name, Suite::version);
}

void report(std::string const& text) {
    if (auto const* utility = acquire<host::utility_suite_10>()) {
        utility->execute_script(my_id, text.c_str(), 0, nullptr, nullptr);
        release<host::utility_suite_10>();
    }
}

HWND main_window() {
    void* window = nullptr;
    if (auto const* utility = acquire<host::utility_suite_11>()) {
        utility->get_main_window(&window);
        release<host::utility_suite_11>();
    }
    return static_cast<HWND>(window);
}

int find_item(HMENU menu, std::wstring const& text) {
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        wchar_t buffer[256] = {};
        GetMenuStringW(menu, static_cast<UINT>(i), buffer, 256, MF_BYPOSITION);
        if (lstrcmpiW(buffer, text.c_str()) == 0)
            return i;
    }
    return -1;
}

std::wstring wide(std::string const& text) {
    std::wstring out(text.size() + 1, L'\0');
    int const length =
        MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, out.data(), static_cast<int>(out.size()));
    out.resize(length > 0 ? static_cast<std::size_t>(length - 1) : 0);
    return out;
}

void post_menu_command(std::string const& path) {
    auto const slash = path.find('/');
    HWND const window = main_window();
    HMENU const bar = GetMenu(window);
    HMENU const effects = bar ? GetSubMenu(bar, 4) : nullptr;
    int const category = effects ? find_item(effects, wide(path.substr(0, slash))) : -1;
    HMENU const submenu = category < 0 ? nullptr : GetSubMenu(effects, category);
    int const item = submenu ? find_item(submenu, wide(path.substr(slash + 1))) : -1;
    if (item < 0) {
        report("menu item not found");
        return;
    }
    PostMessageW(window, WM_COMMAND, GetMenuItemID(submenu, item), 0);
}

void save_dialog() {
    bool const com = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    {
        Microsoft::WRL::ComPtr<IFileSaveDialog> dialog;
        std::string said = "save cancelled";
        if (SUCCEEDED(CoCreateInstance(CLSID_FileSaveDialog, nullptr, CLSCTX_INPROC_SERVER,
                                       IID_PPV_ARGS(&dialog)))) {
            dialog->SetTitle(L"Save Probe");
            Microsoft::WRL::ComPtr<IShellItem> item;
            wchar_t* path = nullptr;
            if (SUCCEEDED(dialog->Show(main_window())) && SUCCEEDED(dialog->GetResult(&item)) &&
                SUCCEEDED(item->GetDisplayName(SIGDN_FILESYSPATH, &path))) {
                char buffer[1024] = {};
                WideCharToMultiByte(CP_UTF8, 0, path, -1, buffer, sizeof(buffer), nullptr, nullptr);
                said = std::string("saved to ") + buffer;
                CoTaskMemFree(path);
            }
        }
        report(said);
    }
    if (com)
        CoUninitialize();
}

void popup_menu() {
    HMENU const menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING, 11, L"First");
    AppendMenuW(menu, MF_STRING, 12, L"Second");
    AppendMenuW(menu, MF_STRING, 13, L"Third");
    HWND const owner = main_window();
    SetForegroundWindow(owner);
    auto const chosen =
        TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY, 100, 100, 0, owner, nullptr);
    DestroyMenu(menu);
    report("menu chose " + std::to_string(chosen));
}

void first_idle() {
    if (has_mode("leak"))
        acquire<host::item_suite_10>();
    if (has_mode("trap")) {
        if (auto const* utility = acquire<host::utility_suite_11>()) {
            reinterpret_cast<host::error_code (*)()>(utility->slot_0_to_8[3])();
            release<host::utility_suite_11>();
        }
    }
    if (has_mode("read_memory")) {
        if (auto const* memory = acquire<host::memory_suite_1>()) {
            host::memory_handle handle = nullptr;
            memory->new_mem_handle(my_id, "probe", 4, host::memory_flag_clear, &handle);
            void* bytes = nullptr;
            memory->lock_mem_handle(handle, &bytes);
            report("memory starts with " +
                   std::to_string(*static_cast<unsigned char volatile*>(bytes)));
            memory->free_mem_handle(handle);
            release<host::memory_suite_1>();
        }
    }
    if (has_mode("read_past")) {
        if (auto const* memory = acquire<host::memory_suite_1>()) {
            host::memory_handle handle = nullptr;
            memory->new_mem_handle(my_id, "probe", 4, host::memory_flag_clear, &handle);
            void* bytes = nullptr;
            memory->lock_mem_handle(handle, &bytes);
            report("after the handle: " +
                   std::to_string(static_cast<unsigned char volatile*>(bytes)[4]));
            memory->free_mem_handle(handle);
            release<host::memory_suite_1>();
        }
    }
    if (has_mode("box")) {
        int const answer =
            MessageBoxW(main_window(), L"Apply the effect?", L"Test Plug-in", MB_YESNO);
        report("box answered " + std::to_string(answer));
    }
    auto const menu = modes.find("menu=");
    if (menu != std::string::npos)
        post_menu_command(modes.substr(menu + 5, modes.find(',', menu) - menu - 5));
    auto const file = modes.find("write_file=");
    if (file != std::string::npos) {
        HANDLE const handle = CreateFileW(wide(modes.substr(file + 11)).c_str(), GENERIC_WRITE, 0,
                                          nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        DWORD written = 0;
        WriteFile(handle, "probe", 5, &written, nullptr);
        CloseHandle(handle);
    }
    if (has_mode("popup_menu"))
        popup_menu();
    if (has_mode("save_dialog"))
        save_dialog();
    if (has_mode("hang")) {
        CreateWindowExW(0, L"STATIC", L"Stuck Window", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200,
                        100, nullptr, nullptr, nullptr, nullptr);
        for (;;)
            Sleep(10);
    }
}

host::error_code idle_hook(void*, void*, std::int32_t*) {
    if (++idle_calls == 1)
        first_idle();
    if (has_mode("show_window")) {
        if (idle_calls == 2)
            probe_popup = CreateWindowExW(0, L"STATIC", L"Probe Popup", WS_POPUP | WS_VISIBLE, 10,
                                          10, 100, 50, nullptr, nullptr, nullptr, nullptr);
        if (idle_calls == 4)
            ShowWindow(probe_popup, SW_HIDE);
        if (idle_calls == 6)
            ShowWindow(probe_popup, SW_SHOWNA);
    }
    POINT cursor{};
    if (has_mode("cursor") && GetCursorPos(&cursor) &&
        (cursor.x != last_cursor.x || cursor.y != last_cursor.y)) {
        last_cursor = cursor;
        report("cursor at " + std::to_string(cursor.x) + "," + std::to_string(cursor.y));
    }
    if (has_mode("chord")) {
        bool const space_down = (GetAsyncKeyState(VK_SPACE) & 0x8000) != 0;
        if (space_down && !space_was_down && (GetAsyncKeyState(VK_LCONTROL) & 0x8000) != 0) {
            report("chord at idle " + std::to_string(idle_calls) +
                   ", in front: " + (GetForegroundWindow() == main_window() ? "yes" : "no"));
        }
        space_was_down = space_down;
    }
    if (auto const* layers = acquire<host::layer_suite_14>()) {
        host::layer_handle layer = nullptr;
        layers->get_active_layer(&layer);
        std::int32_t type = 0;
        if (layer != nullptr)
            layers->get_object_type(layer, &type);
        release<host::layer_suite_14>();
    }
    return host::no_error;
}

host::error_code death_hook(void*, void*) {
    if (probe_popup != nullptr)
        DestroyWindow(probe_popup);
    probe_popup = nullptr;
    return host::no_error;
}

} // namespace

extern "C" host::error_code PluginMain(host::basic_suite const* suite, std::int32_t major,
                                       std::int32_t minor, host::plugin_id id, void**) {
    basic = suite;
    my_id = id;
    char buffer[512] = {};
    DWORD const length = GetEnvironmentVariableA("STANDIN_TEST_PLUGIN", buffer, sizeof(buffer));
    modes = length < sizeof(buffer) ? std::string(buffer, length) : std::string();
    if (auto const* reg = has_mode("no_hooks") ? nullptr : acquire<host::register_suite_6>()) {
        reg->register_idle_hook(id, &idle_hook, nullptr);
        reg->register_death_hook(id, &death_hook, nullptr);
        release<host::register_suite_6>();
    }
    report("entry " + std::to_string(major) + " " + std::to_string(minor));
    return host::no_error;
}
