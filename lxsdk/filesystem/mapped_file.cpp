#include "lxsdk/filesystem/mapped_file.h"

namespace lxsdk::filesystem {

mapped_file::mapped_file(file_path const& path, int open_mode, std::uint64_t size, bool defer_map,
                         bool truncate)
    : mode(open_mode) {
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
