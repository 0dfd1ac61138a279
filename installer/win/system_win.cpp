#include "installer/win/system_win.h"

#include <windows.h>
// After windows.h, which they need.
#include <aclapi.h>
#include <shlwapi.h>

#include <algorithm>
#include <cstddef>
#include <cwchar>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "installer/system.h"
#include "lxsdk/base/handle_traits_win.h"
#include "lxsdk/filesystem/files.h"
#include "lxsdk/utils/lxpacker.h"

namespace installer {

namespace {

using lxsdk::filesystem::file_path;

constexpr int plugin_32bit_resource = 300; // not carried by this build
constexpr int plugin_64bit_resource = 400;
constexpr int package_resource = 500;

package_unpacker unpacker = &lxsdk::utils::lxpacker::unpack_files;
plugin_writer writer = &lxsdk::filesystem::write_new_file;

// The reader's code for an output it could not open, which the texts explain as a script
// file that could not be created.
constexpr int script_file_create_failed =
    package_reader_failed + int{lxsdk::utils::lxpacker::output_open_failed};

// The payload travels as resources of the program itself.
payload find_resource(int resource_id) {
    HMODULE const module = GetModuleHandleW(nullptr);
    HRSRC const resource = FindResourceW(module, MAKEINTRESOURCEW(resource_id), RT_RCDATA);
    if (!resource)
        return {};
    HGLOBAL const loaded = LoadResource(module, resource);
    void const* const bytes = loaded ? LockResource(loaded) : nullptr;
    if (!bytes)
        return {payload::unreadable};
    return {payload::found, bytes, SizeofResource(module, resource)};
}
payload_finder finder = &find_resource;

// Results of write_plugin_file; the installation multiplies them by ten for a slot's code.
enum resource_write : int {
    resource_written = 0,
    resource_file_create_failed = 4,
    resource_file_write_failed = 5,
};

struct local_free {
    void operator()(void* memory) const noexcept { LocalFree(memory); }
};
struct sid_free {
    void operator()(void* sid) const noexcept { FreeSid(sid); }
};

// The registry subkey of each detected slot; the other slots are never detected here.
struct detected_slot {
    std::wstring_view subkey;
    std::size_t slot;
};
constexpr detected_slot detected_slots[] = {{L"10.0", 2}, {L"10.5", 3}, {L"11", 4},  {L"12", 5},
                                            {L"13", 6},   {L"13.5", 7}, {L"13.8", 8}};

// A REG_SZ value of a subkey, empty when it is missing or of another type. The buffer grows
// to whatever the value holds, so a long folder is never cut short.
std::wstring registry_text(HKEY key, wchar_t const* subkey, wchar_t const* value) {
    std::wstring text(256, L'\0');
    for (int attempt = 0; attempt < 8; ++attempt) {
        auto bytes = static_cast<DWORD>(text.size() * sizeof(wchar_t));
        LSTATUS const result =
            SHRegGetValueW(key, subkey, value, SRRF_RT_REG_SZ, nullptr, text.data(), &bytes);
        if (result == ERROR_MORE_DATA) {
            text.resize(bytes / sizeof(wchar_t) + 1);
            continue;
        }
        if (result != ERROR_SUCCESS)
            return {};
        text.resize(std::min<std::size_t>(bytes / sizeof(wchar_t), text.size()));
        text.resize(std::wcslen(text.c_str()));
        return text;
    }
    return {};
}

int payload_resource(std::size_t slot, int use_64bit) {
    if (slot == custom_slot)
        return use_64bit ? plugin_64bit_resource : plugin_32bit_resource;
    return slot < 2 ? plugin_32bit_resource : plugin_64bit_resource;
}

// Opens folder itself, never what a link or reparse point there leads to, and only when it is
// a plain folder. Anyone who can write the folder above could have planted a link to send
// the elevated writes elsewhere. Held open without delete sharing, the folder can be neither
// removed nor renamed, so nothing can be swapped in while the installer writes into it.
lxsdk::utils::file_handle open_plain_folder(file_path const& folder) {
    lxsdk::utils::file_handle handle(CreateFileW(
        folder.native().c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    BY_HANDLE_FILE_INFORMATION information{};
    auto const plain = [](DWORD attributes) {
        return (attributes & FILE_ATTRIBUTE_DIRECTORY) &&
               !(attributes & FILE_ATTRIBUTE_REPARSE_POINT);
    };
    // The name is asked too, once the folder is held: Wine shows a link as one only there.
    DWORD const named = GetFileAttributesW(folder.native().c_str());
    if (handle &&
        (!GetFileInformationByHandle(handle.get(), &information) ||
         !plain(information.dwFileAttributes) || named == INVALID_FILE_ATTRIBUTES || !plain(named)))
        handle.reset();
    return handle;
}

// Makes folder unless it exists, then opens it as open_plain_folder does.
lxsdk::utils::file_handle make_plain_folder(file_path const& folder) {
    CreateDirectoryW(folder.native().c_str(), nullptr);
    return open_plain_folder(folder);
}

// Writes the plug-in beside target and moves it over target only when whole, so a failed
// write leaves the plug-in that was installed before, not a cut-off copy of the new one.
int write_plugin_file(file_path const& target, payload const& plugin) {
    file_path const partial(target.native() + L".partial");
    if (!writer(partial, plugin.bytes, static_cast<std::size_t>(plugin.size))) {
        lxsdk::filesystem::remove_file(partial);
        return resource_file_write_failed;
    }
    // The target in use (a host running the old plug-in) refuses the move as it would have
    // refused being created.
    if (!MoveFileExW(partial.native().c_str(), target.native().c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        lxsdk::filesystem::remove_file(partial);
        return resource_file_create_failed;
    }
    return resource_written;
}

// The plug-in half of a slot: installed, or the slot's error code.
int install_plugin(file_path const& plugin_dir, std::size_t slot, int use_64bit) {
    // An empty folder would put the maker folder at the root of the current drive, and a
    // relative one below the working directory, wherever that is.
    if (!is_full_path(plugin_dir))
        return plugin_file_create_failed;
    file_path const maker_folder = get_plugin_folder(plugin_dir);
    // A missing plug-in folder fails here too.
    lxsdk::utils::file_handle const held = make_plain_folder(maker_folder);
    if (!held)
        return plugin_file_create_failed;
    payload const plugin = finder(payload_resource(slot, use_64bit));
    if (plugin.state == payload::missing)
        return plugin_resource_missing;
    if (plugin.state != payload::found)
        return plugin_resource_load_failed;
    int const written =
        write_plugin_file(file_path(maker_folder.native() + L"\\Quorvel.aex"), plugin);
    return written == resource_written ? installed : written * 10;
}

// The script half of a slot: installed, or the slot's error code.
int install_scripts(file_path const& script_dir) {
    // An empty or relative folder would unpack into the working directory, wherever that is.
    if (!is_full_path(script_dir))
        return script_file_create_failed;
    // The package reader refuses links below the folder; the folder itself is refused here.
    lxsdk::utils::file_handle const held = make_plain_folder(script_dir);
    if (!held)
        return script_file_create_failed;
    payload const package = finder(package_resource);
    if (package.state != payload::found)
        return package_resource_failed;
    int const result = unpacker(package.bytes, package.size, script_dir);
    return result == lxsdk::utils::lxpacker::ok ? installed : package_reader_failed + result;
}

// Lets the built-in Users group change the plug-in's data files whoever installed it.
void grant_users_full_control(file_path const& folder) {
    lxsdk::utils::file_handle const handle(
        CreateFileW(folder.native().c_str(), WRITE_DAC | READ_CONTROL, 0, nullptr, OPEN_EXISTING,
                    FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!handle)
        return;
    PACL old_dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetSecurityInfo(handle.get(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr,
                        &old_dacl, nullptr, &descriptor) != ERROR_SUCCESS)
        return;
    // The old DACL lies inside the descriptor.
    std::unique_ptr<void, local_free> const descriptor_owner(descriptor);

    SID_IDENTIFIER_AUTHORITY nt_authority = SECURITY_NT_AUTHORITY;
    PSID users = nullptr;
    if (!AllocateAndInitializeSid(&nt_authority, 2, SECURITY_BUILTIN_DOMAIN_RID,
                                  DOMAIN_ALIAS_RID_USERS, 0, 0, 0, 0, 0, 0, &users))
        return;
    std::unique_ptr<void, sid_free> const users_owner(users);

    EXPLICIT_ACCESS_W access{};
    access.grfAccessPermissions = GENERIC_ALL;
    access.grfAccessMode = GRANT_ACCESS;
    access.grfInheritance = SUB_CONTAINERS_AND_OBJECTS_INHERIT;
    access.Trustee.TrusteeForm = TRUSTEE_IS_SID;
    access.Trustee.TrusteeType = TRUSTEE_IS_GROUP;
    access.Trustee.ptstrName = static_cast<LPWSTR>(users);
    PACL new_dacl = nullptr;
    if (SetEntriesInAclW(1, &access, old_dacl, &new_dacl) != ERROR_SUCCESS || !new_dacl)
        return;
    std::unique_ptr<void, local_free> const new_dacl_owner(new_dacl);
    SetSecurityInfo(handle.get(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr,
                    new_dacl, nullptr);
}

// The per-machine data folder after a fully successful run. Nothing here fails the run: the
// plug-in makes the folder itself when it is missing, only without the Users entry.
void create_data_folder() noexcept {
    try {
        file_path const base = lxsdk::filesystem::get_common_app_data_folder();
        if (base.empty())
            return;
        file_path const folder(base.native() + L"\\Lumivex\\");
        // An existing folder keeps the rights someone gave it.
        if (CreateDirectoryW(folder.native().c_str(), nullptr))
            grant_users_full_control(folder);
    } catch (...) {
    }
}

} // namespace

bool is_full_path(file_path const& folder) {
    std::wstring const& text = folder.native();
    bool const drive =
        text.size() >= 3 &&
        ((text[0] >= L'A' && text[0] <= L'Z') || (text[0] >= L'a' && text[0] <= L'z')) &&
        text[1] == L':' && text[2] == L'\\';
    bool const share = text.size() >= 3 && text[0] == L'\\' && text[1] == L'\\' && text[2] != L'\\';
    return drive || share;
}

file_path get_plugin_folder(file_path const& plugin_folder) {
    return file_path(plugin_folder.native() + L"\\Lumivex");
}

package_unpacker set_package_unpacker(package_unpacker replacement) {
    return std::exchange(unpacker, replacement);
}

payload_finder set_payload_finder(payload_finder replacement) {
    return std::exchange(finder, replacement);
}

plugin_writer set_plugin_writer(plugin_writer replacement) {
    return std::exchange(writer, replacement);
}

slot_paths System::get_plugin_paths() const {
    slot_paths paths;
    HKEY opened = nullptr;
    // This program is 64-bit, and the hosts register in the 64-bit view.
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Adobe\\After Effects", 0,
                      KEY_READ | KEY_WOW64_64KEY, &opened) != ERROR_SUCCESS)
        return paths;
    lxsdk::utils::registry_key const key(opened);
    DWORD subkeys = 0;
    if (RegQueryInfoKeyW(key.get(), nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, nullptr,
                         nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
        return paths;
    for (DWORD index = 0; index < subkeys; ++index) {
        wchar_t name[256] = {};
        DWORD length = static_cast<DWORD>(std::size(name));
        if (RegEnumKeyExW(key.get(), index, name, &length, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS)
            continue;
        for (detected_slot const& detected : detected_slots) {
            if (detected.subkey != std::wstring_view(name, length))
                continue;
            std::wstring folder = registry_text(key.get(), name, L"PluginInstallPath");
            if (!folder.empty())
                paths[detected.slot] = file_path(std::move(folder));
        }
    }
    return paths;
}

void System::install(slot_paths const& plugin_dirs, slot_paths const& script_dirs, int use_64bit) {
    done.store(false, std::memory_order_release);
    std::size_t current = slot_count;
    // The code a slot gets when something throws in the middle of its work.
    int failure = plugin_file_create_failed;
    try {
        for (std::size_t slot = 0; slot < slot_count; ++slot) {
            if (plugin_dirs[slot].empty() && script_dirs[slot].empty())
                continue;
            current = slot;
            failure = plugin_file_create_failed;
            set_status(slot, installing);
            int code = install_plugin(plugin_dirs[slot], slot, use_64bit);
            if (code == installed) {
                failure = script_file_create_failed;
                code = install_scripts(script_dirs[slot]);
            }
            set_status(slot, code);
            if (code != installed) {
                done.store(true, std::memory_order_release);
                return;
            }
        }
        current = slot_count;
        create_data_folder();
    } catch (...) {
        if (current < slot_count)
            set_status(current, failure);
    }
    done.store(true, std::memory_order_release);
}

} // namespace installer
