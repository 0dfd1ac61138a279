#include "lxsdk/utils/lxpacker.h"

#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "lxsdk/utils/package_format.h"

namespace lxsdk::utils::lxpacker {

namespace {

using filesystem::file_path;

// A read position in the package. Every read is compared with what is left, in 64-bit
// arithmetic, before a byte is touched.
class memory_package {
public:
    memory_package(unsigned char const* start, std::uint64_t length) : bytes(start), size(length) {}

    bool has(std::uint64_t length) const { return size - position >= length; }

    unsigned char const* take(std::uint64_t length) {
        unsigned char const* const start = bytes + position;
        position += length;
        return start;
    }

    bool read_u32(std::uint32_t& value) {
        if (!has(4))
            return false;
        value = detail::get_u32(take(4));
        return true;
    }

    bool read_name(std::string_view& name) {
        std::uint32_t length = 0;
        if (!read_u32(length) || !has(length))
            return false;
        name = std::string_view(reinterpret_cast<char const*>(take(length)), length);
        return true;
    }

private:
    unsigned char const* bytes;
    std::uint64_t size;
    std::uint64_t position = 0;
};

// A packed range that the table walk has already found inside the package.
class memory_range : public detail::packed_range {
public:
    explicit memory_range(unsigned char const* start) : next(start) {}

    std::int64_t read(unsigned char* buffer, std::uint32_t wanted) override {
        std::memcpy(buffer, next, wanted);
        next += wanted;
        return wanted;
    }

private:
    unsigned char const* next;
};

// One walk over the table. Without buffers it only checks that every entry lies inside
// the package and names a place under the destination, so that a damaged or hostile
// package is refused before anything is created; with buffers it creates the folders and
// writes the files.
int walk(unsigned char const* bytes, std::uint64_t size, file_path const& destination,
         detail::step_buffers* buffers) {
    memory_package package(bytes, size);
    package.take(detail::magic.size());
    std::string relative;

    std::uint32_t folder_count = 0;
    if (!package.read_u32(folder_count))
        return folder_entry_outside;
    for (std::uint32_t i = 0; i < folder_count; ++i) {
        std::string_view name;
        if (!package.read_name(name))
            return folder_entry_outside;
        if (int const result = detail::check_entry_name(name, relative, folder_entry_outside,
                                                        folder_create_failed);
            result != ok)
            return result;
        if (buffers && !detail::create_folder(destination, relative))
            return folder_create_failed;
    }

    std::uint32_t file_count = 0;
    if (!package.read_u32(file_count))
        return file_entry_outside;
    for (std::uint32_t i = 0; i < file_count; ++i) {
        std::string_view name;
        if (!package.read_name(name) || !package.has(detail::file_fields_size))
            return file_entry_outside;
        detail::file_fields const fields =
            detail::get_file_fields(package.take(detail::file_fields_size));
        if (int const result =
                detail::check_entry_name(name, relative, file_entry_outside, output_open_failed);
            result != ok)
            return result;
        if (!detail::data_inside(fields, size))
            return file_entry_outside;
        if (!buffers)
            continue;
        memory_range packed(bytes + fields.data_offset);
        int result = ok;
        try {
            if (detail::leads_through_link(destination, relative))
                return output_open_failed;
            result = detail::write_file(destination.append(file_path(relative)), fields, *buffers,
                                        packed);
        } catch (...) {
            // Only building the path or opening the file allocates.
            result = output_open_failed;
        }
        if (result != ok)
            return result;
    }
    return ok;
}

} // namespace

int unpack_files(void const* data, std::uint64_t size, file_path const& destination) {
    auto const* const bytes = static_cast<unsigned char const*>(data);
    if (size < detail::magic.size() ||
        std::memcmp(bytes, detail::magic.data(), detail::magic.size()) != 0)
        return bad_magic;
    if (int const result = walk(bytes, size, destination, nullptr); result != ok)
        return result;

    std::unique_ptr<detail::step_buffers> buffers;
    try {
        buffers = std::make_unique<detail::step_buffers>();
    } catch (...) {
        return inflate_init_failed;
    }
    return walk(bytes, size, destination, buffers.get());
}

} // namespace lxsdk::utils::lxpacker
