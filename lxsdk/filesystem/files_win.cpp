#include <windows.h>

#include <shlobj.h>

#include <algorithm>
#include <cwchar>
#include <iterator>
#include <vector>

#include "lxsdk/base/handle_traits_win.h"
#include "lxsdk/filesystem/files.h"

namespace lxsdk::filesystem::detail {

folder_level make_one_folder(file_path const& path) {
    wchar_t const* const text = path.native().c_str();
    if (CreateDirectoryW(text, nullptr))
        return folder_level::made;
    DWORD const error = GetLastError();
    if (error == ERROR_ALREADY_EXISTS) {
        DWORD const attributes = GetFileAttributesW(text);
        bool const folder =
            attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
        return folder ? folder_level::exists : folder_level::failed;
    }
    return error == ERROR_PATH_NOT_FOUND ? folder_level::parent_missing : folder_level::failed;
}

bool write_all(void* file, void const* bytes, std::size_t size) {
    auto const* next = static_cast<char const*>(bytes);
    while (size > 0) {
        // WriteFile takes a 32-bit count: larger writes go in pieces.
        DWORD const chunk = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
        DWORD written = 0;
        if (!WriteFile(file, next, chunk, &written, nullptr) || written == 0)
            return false;
        next += written;
        size -= written;
    }
    return true;
}

} // namespace lxsdk::filesystem::detail

namespace lxsdk::filesystem {

namespace {

using utils::file_handle;

bool copy_bytes(HANDLE from, HANDLE to) {
    std::vector<char> buffer(1 << 16);
    for (;;) {
        DWORD read = 0;
        if (!ReadFile(from, buffer.data(), static_cast<DWORD>(buffer.size()), &read, nullptr))
            return false;
        if (read == 0)
            return true;
        if (!detail::write_all(to, buffer.data(), read))
            return false;
    }
}

file_path known_folder(int csidl) {
    wchar_t folder[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, folder)))
        return {};
    return file_path(folder);
}

// The text of a REG_SZ value, or of a REG_EXPAND_SZ value with its variables expanded, in
// at most 500 bytes; empty when the value is missing, of another type or too long.
std::wstring registry_text(HKEY key, std::wstring const& name) {
    wchar_t buffer[250] = {};
    DWORD bytes = sizeof buffer;
    if (RegGetValueW(key, nullptr, name.empty() ? nullptr : name.c_str(), RRF_RT_REG_SZ, nullptr,
                     buffer, &bytes) != ERROR_SUCCESS)
        return {};
    // Stored strings need not end with a zero or may carry several; the text ends at the
    // first one and never reaches past the bytes the call reported.
    std::wstring text(buffer, std::min<std::size_t>(bytes / sizeof(wchar_t), std::size(buffer)));
    text.resize(std::wcslen(text.c_str()));
    return text;
}

} // namespace

bool remove_file(file_path const& path) {
    return DeleteFileW(path.native().c_str()) != 0;
}

bool copy_file(file_path const& from, file_path const& to) {
    file_handle source(CreateFileW(from.native().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                   OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!source)
        return false;
    // Not shared for writing, so copying a file onto itself fails here instead of
    // emptying it.
    file_handle target(CreateFileW(to.native().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                   FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!target)
        return false;
    bool const is_disk_file = GetFileType(target.get()) == FILE_TYPE_DISK;
    bool copied = copy_bytes(source.get(), target.get());
    // A failed close can mean the last bytes never reached the disk.
    copied = CloseHandle(target.release()) && copied;
    if (!copied && is_disk_file)
        DeleteFileW(to.native().c_str());
    return copied;
}

new_file create_file(file_path const& path, void const* bytes, std::size_t size) {
    // A reparse point at the name is opened as itself, so that CREATE_NEW fails on it
    // instead of creating whatever it points to.
    file_handle file(CreateFileW(path.native().c_str(), GENERIC_WRITE | DELETE, 0, nullptr,
                                 CREATE_NEW, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT,
                                 nullptr));
    if (!file) {
        DWORD const error = GetLastError();
        return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ? new_file::exists
                                                                           : new_file::failed;
    }
    // A device name (NUL, CON) opens the device: nothing was created, so nothing is removed.
    if (GetFileType(file.get()) != FILE_TYPE_DISK)
        return new_file::failed;
    if (detail::write_all(file.get(), bytes, size) && FlushFileBuffers(file.get())) {
        if (CloseHandle(file.release()))
            return new_file::created;
        DeleteFileW(path.native().c_str());
        return new_file::failed;
    }
    // Through the handle, so that only the file made here can go.
    FILE_DISPOSITION_INFO remove{TRUE};
    SetFileInformationByHandle(file.get(), FileDispositionInfo, &remove, sizeof remove);
    return new_file::failed;
}

bool replace_file(file_path const& from, file_path const& to) {
    return MoveFileExW(from.native().c_str(), to.native().c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

file_path get_common_app_data_folder() {
    return known_folder(CSIDL_COMMON_APPDATA);
}

file_path get_documents_folder() {
    return known_folder(CSIDL_PERSONAL);
}

file_path get_program_path() {
    // The buffer grows until the whole path fits: a path may be longer than MAX_PATH, and
    // a cut one names another file.
    std::vector<wchar_t> buffer(MAX_PATH);
    while (true) {
        DWORD const length =
            GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0)
            return {};
        if (length < buffer.size())
            return file_path(std::wstring(buffer.data(), length));
        if (buffer.size() >= 32768)
            return {};
        buffer.resize(buffer.size() * 2);
    }
}

file_path get_content_folder(utils::string_view registry_value, utils::string_view variable) {
    HKEY opened = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Lumivex", 0, KEY_READ | KEY_WOW64_64KEY,
                      &opened) == ERROR_SUCCESS) {
        utils::registry_key const key(opened);
        std::wstring text = registry_text(key.get(), utils::to_wstring(registry_value));
        if (!text.empty())
            return file_path(std::move(text));
    }
    std::wstring const name = utils::to_wstring(variable);
    if (!name.empty()) {
        wchar_t value[500] = {};
        DWORD const length = GetEnvironmentVariableW(name.c_str(), value, std::size(value));
        if (length > 0 && length < std::size(value))
            return file_path(std::wstring(value, length));
    }
    return get_documents_folder();
}

} // namespace lxsdk::filesystem
