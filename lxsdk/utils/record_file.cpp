#include "lxsdk/utils/record_file.h"

#include <cstring>
#include <utility>

#include "lxsdk/filesystem/files.h"

namespace lxsdk::utils {

namespace {

constexpr std::byte header_bytes[8] = {std::byte{'L'}, std::byte{'X'}, std::byte{'C'},
                                       std::byte{'F'}, std::byte{'H'}, std::byte{0},
                                       std::byte{0},   std::byte{1}};
constexpr std::uint64_t header_size = sizeof(header_bytes);
constexpr std::uint64_t record_head_size = 8;

std::uint32_t load_u32(std::byte const* at) {
    std::uint32_t value;
    std::memcpy(&value, at, sizeof(value));
    return value;
}

void store_u32(std::byte* at, std::uint32_t value) {
    std::memcpy(at, &value, sizeof(value));
}

} // namespace

record_file::record_file(filesystem::file_path file_path, std::int32_t open_mode)
    : path(std::move(file_path)), mode(open_mode) {
    if (mode == mode_read) {
        file = std::make_unique<filesystem::mapped_file>(path, filesystem::mapped_file::mode_read);
        return;
    }
    temporary = path.add_extension("tmp");
    file = filesystem::mapped_file::create_new(temporary, header_size);
}

record_file::~record_file() {
    if (mode == mode_write && !finished)
        discard_temporary();
}

void record_file::discard_temporary() {
    // The mapping and the handle go first: an open file cannot be deleted on Windows.
    file.reset();
    base = nullptr;
    size = 0;
    valid = false;
    filesystem::remove_file(temporary);
}

bool record_file::run_header_step() {
    data = nullptr;
    length = 0;
    position = 0;
    header_done = true;
    if (!file || !file->view() || file->size() < header_size)
        return false;
    base = file->view();
    size = file->size();
    if (mode == mode_read) {
        if (std::memcmp(base, header_bytes, header_size) != 0)
            return false;
    } else {
        std::memcpy(base, header_bytes, header_size);
    }
    position = header_size;
    valid = true;
    return true;
}

std::uint32_t record_file::next() {
    if (!header_done)
        run_header_step();
    data = nullptr;
    length = 0;
    if (!valid || mode != mode_read || position >= size)
        return 0;
    std::uint64_t const remaining = size - position;
    if (remaining < record_head_size)
        return 0;
    std::uint32_t const tag = load_u32(base + position);
    std::uint32_t const record_length = load_u32(base + position + 4);
    // Tag 0 marks the end, and a record cut short by the end of the file is no record.
    if (tag == 0 || record_length > remaining - record_head_size) {
        position = size;
        return 0;
    }
    data = base + position + record_head_size;
    length = record_length;
    position += record_head_size + record_length;
    return tag;
}

bool record_file::write(std::uint32_t tag, void const* bytes, std::uint32_t byte_count) {
    if (mode != mode_write || finished)
        return false;
    if (!header_done)
        run_header_step();
    if (!valid || tag == 0 || (!bytes && byte_count != 0)) {
        failed = true;
        return false;
    }
    std::uint64_t const new_size = size + record_head_size + byte_count;
    if (!file->resize(new_size) || !file->view() || file->size() != new_size) {
        // Every later record is dropped as well: the content is no longer whole.
        valid = false;
        failed = true;
        base = nullptr;
        size = 0;
        return false;
    }
    base = file->view();
    size = new_size;
    store_u32(base + position, tag);
    store_u32(base + position + 4, byte_count);
    if (byte_count != 0)
        std::memcpy(base + position + record_head_size, bytes, byte_count);
    position += record_head_size + byte_count;
    return true;
}

bool record_file::commit() {
    if (mode != mode_write || finished)
        return false;
    finished = true;
    if (!header_done)
        run_header_step();
    bool const stored = valid && !failed && file->flush();
    // Closed before the move: a mapped or open file cannot be renamed on Windows.
    file.reset();
    base = nullptr;
    size = 0;
    valid = false;
    if (stored && filesystem::replace_file(temporary, path))
        return true;
    filesystem::remove_file(temporary);
    return false;
}

} // namespace lxsdk::utils
