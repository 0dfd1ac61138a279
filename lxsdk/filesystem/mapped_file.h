#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "lxsdk/base/non_copyable.h"
#include "lxsdk/base/unique_handle.h"
#include "lxsdk/filesystem/file_path.h"

#ifdef _WIN32
#include "lxsdk/base/handle_traits_win.h"
#else
#include "lxsdk/base/handle_traits_posix.h"
#endif

namespace lxsdk::filesystem {

// A file mapped into memory, whole or one region at a time. Sizes of 4 GiB and more are
// refused. Every failure leaves the object closed (no view), never half open.
class mapped_file : non_copyable_non_moveable {
public:
    enum : int { mode_read = 0, mode_write = 1, mode_full = 2 };
    // The largest mapping: sizes are 32-bit.
    static constexpr std::uint64_t max_size = 0xFFFF'FFFF;

    // Mode 0 opens an existing file read-only; any other mode opens it for reading and
    // writing, creating it when missing. Only a regular file is opened: a FIFO, a device or
    // a folder at path leaves the object closed at once. size 0 means the file's current
    // size; a larger size grows the file (not in mode 0, where it fails), a smaller one maps
    // only the start. truncate (not in mode 0) empties the file first. defer_map leaves the
    // view to a later map(). A size above max_size is refused before the file is touched.
    mapped_file(file_path const& path, int mode, std::uint64_t size = 0, bool defer_map = false,
                bool truncate = false);
    ~mapped_file();

    // Creates path as a new file of size bytes, open for writing and mapped whole: where a
    // file's new content is built before it replaces the file. What is at path already is
    // never written through, since anyone who can write the folder could have put a link or
    // a reparse point there: a file or a link left there is removed (the link itself) and
    // the file created anew; anything else makes the creation fail. Never null; check
    // view() or, for size 0, open_failed().
    static std::unique_ptr<mapped_file> create_new(file_path const& path, std::uint64_t size);

    bool is_open() const;
    // The file itself could not be opened or created, as opposed to opened and then closed
    // for want of a mapping (an empty file, say).
    bool open_failed() const { return not_opened; }
    std::byte* view() const { return view_start; }
    // Size of the mapping; 0 when closed.
    std::uint64_t size() const { return mapping_size; }
    // File offset of the first byte of the current view, and its length.
    std::uint64_t view_offset() const { return view_from; }
    std::uint64_t view_length() const { return view_bytes; }

    // Maps [offset, offset + length) and answers the offset the view starts at (offset
    // rounded down to the allocation granularity); the byte at offset is at
    // view() + (offset - start). nullopt when nothing could be mapped (also for length 0,
    // a range beyond size(), or one beyond the file's real end where another process has
    // cut the file since); the file is then closed.
    std::optional<std::uint64_t> map(std::uint64_t offset, std::uint64_t length);

    // Grows the file and its mapping to new_size bytes and maps it whole again (unless
    // defer_map); earlier views are gone. false when that fails; the file is then closed.
    bool resize(std::uint64_t new_size, bool defer_map = false);

    // Writes the mapped bytes of the current view and the file's metadata through to the
    // disk. false when closed or when the system reports a failure; true in mode 0.
    bool flush();

    void close();

private:
    struct new_file {};
    mapped_file(file_path const& path, std::uint64_t size, new_file);
    void open(file_path const& path, std::uint64_t size, bool defer_map, bool truncate);

    // Platform parts, defined by mapped_file_win.cpp or mapped_file_posix.cpp. open_file
    // creates the file exclusively, following no link, when exclusive is set.
    bool open_file(file_path const& path, bool truncate);
    std::optional<std::uint64_t> current_file_size() const;
    bool create_mapping(std::uint64_t size);
    std::byte* map_view(std::uint64_t offset, std::uint64_t length);
    void release_view();
    void release_mapping();
    static std::uint64_t allocation_granularity();
#ifndef _WIN32
    bool reserve(std::uint64_t from, std::uint64_t to);
#endif

    std::byte* view_start = nullptr;
    std::uint64_t mapping_size = 0;
    std::uint64_t view_from = 0;
    std::uint64_t view_bytes = 0;
    int mode = mode_read;
    bool opened = false;
    bool not_opened = false;
    bool exclusive = false;
#ifdef _WIN32
    utils::file_handle file;
    utils::kernel_handle mapping;
#else
    utils::descriptor file;
#endif
};

} // namespace lxsdk::filesystem
