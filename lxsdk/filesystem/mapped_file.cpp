#include "lxsdk/filesystem/mapped_file.h"

#include "lxsdk/filesystem/files.h"

namespace lxsdk::filesystem {

mapped_file::mapped_file(file_path const& path, int open_mode, std::uint64_t size, bool defer_map,
                         bool truncate)
    : mode(open_mode) {
    open(path, size, defer_map, truncate);
}

mapped_file::mapped_file(file_path const& path, std::uint64_t size, new_file)
    : mode(mode_write), exclusive(true) {
    open(path, size, false, false);
}

std::unique_ptr<mapped_file> mapped_file::create_new(file_path const& path, std::uint64_t size) {
    auto created = std::unique_ptr<mapped_file>(new mapped_file(path, size, new_file{}));
    // Most often a temporary file that a crash left behind.
    if (created->open_failed() && remove_file(path))
        created.reset(new mapped_file(path, size, new_file{}));
    return created;
}

void mapped_file::open(file_path const& path, std::uint64_t size, bool defer_map, bool truncate) {
    // Checked before opening, so that a refused size neither creates nor empties the file.
    if (size > max_size)
        return;
    if (!open_file(path, truncate && mode != mode_read)) {
        file.reset();
        not_opened = true;
        return;
    }
    opened = true;
    std::uint64_t wanted = size;
    if (wanted == 0) {
        auto const current = current_file_size();
        wanted = current ? *current : 0;
    }
    if (wanted == 0 || wanted > max_size || !create_mapping(wanted)) {
        close();
        return;
    }
    mapping_size = wanted;
    if (!defer_map)
        map(0, wanted);
}

mapped_file::~mapped_file() {
    close();
}

bool mapped_file::is_open() const {
    return opened;
}

std::optional<std::uint64_t> mapped_file::map(std::uint64_t offset, std::uint64_t length) {
    if (!opened || mapping_size == 0)
        return std::nullopt;
    release_view();
    if (length == 0 || offset >= mapping_size || length > mapping_size - offset) {
        close();
        return std::nullopt;
    }
    std::uint64_t const start = offset - offset % allocation_granularity();
    std::uint64_t const bytes = length + (offset - start);
    std::byte* const mapped = map_view(start, bytes);
    if (!mapped) {
        close();
        return std::nullopt;
    }
    view_start = mapped;
    view_from = start;
    view_bytes = bytes;
    return start;
}

bool mapped_file::resize(std::uint64_t new_size, bool defer_map) {
    if (!opened)
        return false;
    release_view();
    release_mapping();
    mapping_size = 0;
    if (new_size == 0 || new_size > max_size || !create_mapping(new_size)) {
        close();
        return false;
    }
    mapping_size = new_size;
    return defer_map || map(0, new_size).has_value();
}

void mapped_file::close() {
    release_view();
    release_mapping();
    file.reset();
    opened = false;
    mapping_size = 0;
}

} // namespace lxsdk::filesystem
