#pragma once

#include <windows.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>

#include "lxsdk/base/handle_traits_win.h"
#include "lxsdk/filesystem/file_path.h"

namespace lxsdk::filesystem::testing {

// A symbolic link planted at a name for the life of the object, then removed itself (never
// what it leads to). Under Wine it is a Unix link made and removed from the host side: Wine
// makes none itself (CreateSymbolicLinkW answers success and makes nothing) and cannot remove
// one, and the standard library's folder removal gives up on it. Wine shows a link to a
// folder as a reparse point, a link to a file as that file.
class planted_link {
public:
    planted_link(file_path at, file_path const& target, bool is_folder)
        : place(std::move(at)), folder(is_folder) {
        if (!unix_name()) {
            DWORD const flags = (folder ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0) |
                                SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE;
            planted = CreateSymbolicLinkW(place.native().c_str(), target.native().c_str(), flags) &&
                      present();
            return;
        }
        planted = run_on_host(L"Z:\\bin\\ln",
                              "ln -s \"" + unix_text(target) + "\" \"" + unix_link() + "\"") &&
                  wait_until(true);
    }
    ~planted_link() {
        if (!planted)
            return;
        if (!unix_name()) {
            if (folder)
                RemoveDirectoryW(place.native().c_str());
            else
                DeleteFileW(place.native().c_str());
            return;
        }
        if (run_on_host(L"Z:\\bin\\rm", "rm -f \"" + unix_link() + "\""))
            wait_until(false);
    }
    planted_link(planted_link const&) = delete;
    planted_link& operator=(planted_link const&) = delete;

    // Whether the link was made.
    explicit operator bool() const { return planted; }
    // Whether the system shows the name as a link or reparse point.
    bool shown_as_link() const {
        DWORD const attributes = GetFileAttributesW(place.native().c_str());
        return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
    }

private:
    using unix_name_function = char* (*)(wchar_t const*);
    static unix_name_function unix_name() {
        return reinterpret_cast<unix_name_function>(reinterpret_cast<void*>(
            GetProcAddress(GetModuleHandleW(L"kernel32"), "wine_get_unix_file_name")));
    }
    static std::string unix_text(file_path const& path) {
        char* const name = unix_name()(path.native().c_str());
        std::string text = name ? name : "";
        HeapFree(GetProcessHeap(), 0, name);
        return text;
    }
    // The link's own name, through its folder: the name may be dangling or missing.
    std::string unix_link() const {
        std::filesystem::path const name(place.native());
        return unix_text(file_path(name.parent_path().native())) + "/" + name.filename().string();
    }
    static bool run_on_host(wchar_t const* program, std::string const& line) {
        std::wstring command(line.begin(), line.end());
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process{};
        if (!CreateProcessW(program, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                            &startup, &process))
            return false;
        lxsdk::utils::kernel_handle const thread(process.hThread);
        lxsdk::utils::kernel_handle const started(process.hProcess);
        return true;
    }
    bool present() const {
        return GetFileAttributesW(place.native().c_str()) != INVALID_FILE_ATTRIBUTES;
    }
    // The handle Wine gives for a Unix program is signalled before the program has run, so
    // its work is seen only in the file system. A link to a missing name shows as nothing.
    bool wait_until(bool wanted) const {
        auto const deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            WIN32_FIND_DATAW found{};
            lxsdk::utils::find_handle const search(FindFirstFileW(place.native().c_str(), &found));
            if ((static_cast<bool>(search) || present()) == wanted)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    file_path place;
    bool folder;
    bool planted = false;
};

} // namespace lxsdk::filesystem::testing
