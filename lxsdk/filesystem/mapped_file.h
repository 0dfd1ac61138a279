#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "lxsdk/filesystem/file_path.h"
#include "lxsdk/utils/non_copyable.h"

namespace lxsdk::filesystem {

// A file mapped into memory, whole or one region at a time. Sizes of 4 GiB and more are
// refused. Every failure leaves the object closed (no view), never half open.
class mapped_file : non_copyable_non_moveable {
public:
    enum : int { mode_read = 0, mode_write = 1, mode_full = 2 };

    // Mode 0 opens an existing file read-only; any other mode opens it for reading and
    // writing, creating it when missing. size 0 means the file's current size; a larger
    // size grows the file. defer_map leaves the view to a later map().
    mapped_file(file_path const& path, int mode, std::uint64_t size = 0, bool defer_map = false,
                bool truncate = false);
    ~mapped_file();

    bool is_open() const;
    std::byte* view() const { return view_start; }
    // Size of the mapping (the file's size while open).
    std::uint64_t size() const { return mapping_size; }
    // File offset of the first byte of the current view, and its length.
    std::uint64_t view_offset() const { return view_from; }
    std::uint64_t view_length() const { return view_bytes; }

    // Maps [offset, offset + length) and answers the offset the view starts at (offset
    // rounded down to the allocation granularity); the byte at offset is at
    // view() + (offset - start). nullopt when nothing could be mapped; the file is then
    // closed.
    std::optional<std::uint64_t> map(std::uint64_t offset, std::uint64_t length);

    // Grows the file and its mapping to new_size bytes and maps it whole again (unless
    // defer_map). false when that fails; the file is then closed.
    bool resize(std::uint64_t new_size, bool defer_map = false);

    // Writes the mapped bytes and the file's metadata through to the disk.
    bool flush();

    void close();

private:
    // Platform parts, defined by mapped_file_win.cpp or mapped_file_posix.cpp.
    bool create_mapping(std::uint64_t size);
    void release_view();
    void release_mapping();

    std::byte* view_start = nullptr;
    std::uint64_t mapping_size = 0;
    std::uint64_t view_from = 0;
    std::uint64_t view_bytes = 0;
    int mode = mode_read;
    bool opened = false;
#ifdef _WIN32
    void* file = nullptr;    // HANDLE, INVALID_HANDLE_VALUE when closed
    void* mapping = nullptr; // HANDLE of the file mapping
#else
    int file = -1;
#endif
};

} // namespace lxsdk::filesystem
