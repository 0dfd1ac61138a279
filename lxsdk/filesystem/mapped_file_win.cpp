#include <windows.h>

#include "lxsdk/filesystem/mapped_file.h"

namespace lxsdk::filesystem {

namespace {

DWORD low_part(std::uint64_t value) {
    return static_cast<DWORD>(value & 0xFFFF'FFFFu);
}
DWORD high_part(std::uint64_t value) {
    return static_cast<DWORD>(value >> 32);
}

} // namespace

bool mapped_file::open_file(file_path const& path, bool truncate) {
    bool const read_only = mode == mode_read;
    DWORD const disposition = read_only ? OPEN_EXISTING : exclusive ? CREATE_NEW : OPEN_ALWAYS;
    // A reparse point at the name is opened as itself, so that CREATE_NEW fails on it
    // instead of creating whatever it points to.
    DWORD const flags = FILE_ATTRIBUTE_NORMAL | (exclusive ? FILE_FLAG_OPEN_REPARSE_POINT : 0);
    file.reset(CreateFileW(path.native().c_str(),
                           read_only ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ,
                           nullptr, disposition, flags, nullptr));
    if (!file)
        return false;
    // A pipe or a device opened by name cannot be mapped as a file.
    if (GetFileType(file.get()) != FILE_TYPE_DISK)
        return false;
    BY_HANDLE_FILE_INFORMATION information{};
    if (exclusive && (!GetFileInformationByHandle(file.get(), &information) ||
                      (information.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0))
        return false;
    if (truncate) {
        LARGE_INTEGER zero{};
        if (!SetFilePointerEx(file.get(), zero, nullptr, FILE_BEGIN) || !SetEndOfFile(file.get()))
            return false;
    }
    return true;
}

std::optional<std::uint64_t> mapped_file::current_file_size() const {
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.get(), &size))
        return std::nullopt;
    return static_cast<std::uint64_t>(size.QuadPart);
}

bool mapped_file::create_mapping(std::uint64_t size) {
    // A read-write mapping larger than the file grows the file to its size.
    mapping.reset(CreateFileMappingW(file.get(), nullptr,
                                     mode == mode_read ? PAGE_READONLY : PAGE_READWRITE,
                                     high_part(size), low_part(size), nullptr));
    return static_cast<bool>(mapping);
}

std::byte* mapped_file::map_view(std::uint64_t offset, std::uint64_t length) {
    DWORD const access = mode == mode_read    ? FILE_MAP_READ
                         : mode == mode_write ? FILE_MAP_WRITE
                                              : FILE_MAP_ALL_ACCESS;
    void* const mapped = MapViewOfFile(mapping.get(), access, high_part(offset), low_part(offset),
                                       static_cast<SIZE_T>(length));
    return static_cast<std::byte*>(mapped);
}

void mapped_file::release_view() {
    if (view_start)
        UnmapViewOfFile(view_start);
    view_start = nullptr;
    view_from = 0;
    view_bytes = 0;
}

void mapped_file::release_mapping() {
    mapping.reset();
}

std::uint64_t mapped_file::allocation_granularity() {
    SYSTEM_INFO info{};
    GetSystemInfo(&info);
    return info.dwAllocationGranularity;
}

bool mapped_file::flush() {
    if (!opened)
        return false;
    if (mode == mode_read)
        return true;
    bool const view_written =
        !view_start || FlushViewOfFile(view_start, static_cast<SIZE_T>(view_bytes));
    // FlushViewOfFile only hands the pages to the system; FlushFileBuffers waits for the disk.
    bool const file_written = FlushFileBuffers(file.get());
    return view_written && file_written;
}

} // namespace lxsdk::filesystem
