#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "lxsdk/filesystem/mapped_file.h"

namespace lxsdk::filesystem {

bool mapped_file::open_file(file_path const& path, bool truncate) {
    int const flags = mode == mode_read ? O_RDONLY
                      : exclusive       ? O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW
                                        : O_RDWR | O_CREAT;
    // Opening a FIFO for reading waits for a writer, for ever if none comes, and a device
    // cannot be mapped as a file: without blocking, the kind is asked of what was opened.
    file.reset(::open(path.native().c_str(), flags | O_CLOEXEC | O_NONBLOCK, 0666));
    struct stat info {};
    if (!file || fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    return !truncate || ftruncate(file.get(), 0) == 0;
}

std::optional<std::uint64_t> mapped_file::current_file_size() const {
    struct stat info {};
    if (fstat(file.get(), &info) != 0 || info.st_size < 0)
        return std::nullopt;
    return static_cast<std::uint64_t>(info.st_size);
}

bool mapped_file::create_mapping(std::uint64_t size) {
    // There is no mapping object here; what the Windows mapping does on creation is to
    // grow the file to the mapping's size, and to refuse a read-only mapping beyond the
    // end of the file (touching such pages would raise SIGBUS).
    auto const current = current_file_size();
    if (!current)
        return false;
    if (*current >= size)
        return true;
    if (mode == mode_read)
        return false;
    return reserve(*current, size);
}

// Grows the file with its blocks allocated now. A file grown sparse fails only when a page
// is first written, and through a mapping that failure (a full disk) arrives as SIGBUS in
// the middle of the host instead of as an answer here.
bool mapped_file::reserve(std::uint64_t from, std::uint64_t to) {
    auto const fd = file.get();
#if defined(__APPLE__)
    fstore_t store{F_ALLOCATEALL, F_PEOFPOSMODE, 0, static_cast<off_t>(to - from), 0};
    if (fcntl(fd, F_PREALLOCATE, &store) == -1) {
        store.fst_flags = F_ALLOCATEALL;
        if (fcntl(fd, F_PREALLOCATE, &store) == -1)
            return false;
    }
    return ftruncate(fd, static_cast<off_t>(to)) == 0;
#else
    int const result = posix_fallocate(fd, static_cast<off_t>(from), static_cast<off_t>(to - from));
    if (result == 0)
        return true;
    // File systems without allocation support only leave the sparse way.
    if (result != EOPNOTSUPP && result != EINVAL)
        return false;
    return ftruncate(fd, static_cast<off_t>(to)) == 0;
#endif
}

std::byte* mapped_file::map_view(std::uint64_t offset, std::uint64_t length) {
    // Here, unlike on Windows, another process can cut the file while it is mapped; a view
    // past the file's real end would raise SIGBUS at its first touch, not fail here.
    auto const current = current_file_size();
    if (!current || *current < offset || *current - offset < length)
        return nullptr;
    int const protection = mode == mode_read ? PROT_READ : PROT_READ | PROT_WRITE;
    void* const mapped = mmap(nullptr, static_cast<std::size_t>(length), protection, MAP_SHARED,
                              file.get(), static_cast<off_t>(offset));
    return mapped == MAP_FAILED ? nullptr : static_cast<std::byte*>(mapped);
}

void mapped_file::release_view() {
    if (view_start)
        munmap(view_start, static_cast<std::size_t>(view_bytes));
    view_start = nullptr;
    view_from = 0;
    view_bytes = 0;
}

void mapped_file::release_mapping() {}

std::uint64_t mapped_file::allocation_granularity() {
    return static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
}

bool mapped_file::flush() {
    if (!opened)
        return false;
    if (mode == mode_read)
        return true;
    bool const view_written =
        !view_start || msync(view_start, static_cast<std::size_t>(view_bytes), MS_SYNC) == 0;
    bool const file_written = fsync(file.get()) == 0;
    return view_written && file_written;
}

} // namespace lxsdk::filesystem
