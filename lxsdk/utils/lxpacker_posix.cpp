#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "lxsdk/base/handle_traits_posix.h"
#include "lxsdk/filesystem/files.h"
#include "lxsdk/utils/lxpacker.h"
#include "lxsdk/utils/package_format.h"

namespace lxsdk::utils::lxpacker {

namespace detail {

namespace {

using filesystem::file_path;

// The package stream with its read position. The position is counted here rather than
// asked from the stream, so that a name length can be compared with what is left of the
// file before anything is allocated for it.
class stream_package {
public:
    stream_package(std::istream& source, std::uint64_t length) : in(source), size(length) {}

    std::uint64_t position() const { return at; }
    std::uint64_t length() const { return size; }
    std::istream& stream() { return in; }

    bool read(void* buffer, std::uint64_t length) {
        in.read(static_cast<char*>(buffer), static_cast<std::streamsize>(length));
        at += static_cast<std::uint64_t>(in.gcount());
        return !in.fail();
    }

    bool read_u32(std::uint32_t& value) {
        unsigned char bytes[4];
        if (!read(bytes, sizeof bytes))
            return false;
        value = get_u32(bytes);
        return true;
    }

    bool read_name(std::string& name) {
        std::uint32_t length = 0;
        if (!read_u32(length) || length > max_name_length || length > size - at)
            return false;
        try {
            name.assign(length, '\0');
        } catch (...) {
            return false;
        }
        return read(name.data(), length);
    }

    // A failed or short read leaves the stream failed; the state is cleared first so that
    // the seek itself can work.
    bool seek(std::uint64_t offset) {
        in.clear();
        in.seekg(static_cast<std::streamoff>(offset));
        if (in.fail())
            return false;
        at = offset;
        return true;
    }

private:
    std::istream& in;
    std::uint64_t size;
    std::uint64_t at = 0;
};

// A file's packed bytes, reached by seeking away from the table on the first read; the
// table walk seeks back afterwards.
class stream_range : public packed_range {
public:
    stream_range(stream_package& from, std::uint32_t start) : package(from), offset(start) {}

    std::int64_t read(unsigned char* buffer, std::uint32_t wanted) override {
        if (!started) {
            started = true;
            if (offset >= package.length())
                return 0;
            if (!package.seek(offset))
                return -1;
        }
        std::istream& in = package.stream();
        in.read(reinterpret_cast<char*>(buffer), wanted);
        if (in.bad())
            return -1;
        return in.gcount();
    }

private:
    stream_package& package;
    std::uint32_t offset;
    bool started = false;
};

} // namespace

bool is_link(file_path const& path) {
    struct stat status {};
    return lstat(path.native().c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

namespace {

class descriptor_output final : public output_file {
public:
    // O_NOFOLLOW refuses a link at the name itself (ELOOP), a dangling one included.
    explicit descriptor_output(file_path const& path)
        : file(::open(path.native().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC,
                      0666)) {}

    bool is_open() const { return static_cast<bool>(file); }

    bool write(unsigned char const* bytes, std::size_t count) override {
        return filesystem::detail::write_all(file.get(), bytes, count);
    }

    bool close() override { return ::close(file.release()) == 0; }

private:
    descriptor file;
};

} // namespace

std::unique_ptr<output_file> open_output_file(file_path const& path) {
    auto out = std::make_unique<descriptor_output>(path);
    if (!out->is_open())
        return nullptr;
    return out;
}

namespace {

// One walk over the table from just after the magic; without buffers it only checks the
// table (see the memory reader), with buffers it unpacks.
int walk(stream_package& package, file_path const& destination, step_buffers* buffers) {
    std::string name;
    std::string relative;

    std::uint32_t folder_count = 0;
    if (!package.read_u32(folder_count))
        return folder_entry_outside;
    for (std::uint32_t i = 0; i < folder_count; ++i) {
        if (!package.read_name(name))
            return folder_entry_outside;
        if (int const result =
                check_entry_name(name, relative, folder_entry_outside, folder_create_failed);
            result != ok)
            return result;
        if (buffers && !create_folder(destination, relative))
            return folder_create_failed;
    }

    std::uint32_t file_count = 0;
    if (!package.read_u32(file_count))
        return file_entry_outside;
    for (std::uint32_t i = 0; i < file_count; ++i) {
        unsigned char field_bytes[file_fields_size];
        if (!package.read_name(name) || !package.read(field_bytes, sizeof field_bytes))
            return file_entry_outside;
        file_fields const fields = get_file_fields(field_bytes);
        if (int const result =
                check_entry_name(name, relative, file_entry_outside, output_open_failed);
            result != ok)
            return result;
        if (!data_inside(fields, package.length()))
            return file_entry_outside;
        if (!buffers)
            continue;
        std::uint64_t const table_position = package.position();
        stream_range packed(package, fields.data_offset);
        int result = ok;
        try {
            if (leads_through_link(destination, relative))
                return output_open_failed;
            result = write_file(destination.append(file_path(relative)), fields, *buffers, packed);
        } catch (...) {
            // Only building the path or opening the file allocates.
            result = output_open_failed;
        }
        if (result != ok)
            return result;
        if (fields.packed_size != 0 && !package.seek(table_position))
            return package_read_failed;
    }
    return ok;
}

} // namespace

int unpack_stream(std::istream& in, std::uint64_t size, file_path const& destination) {
    stream_package package(in, size);
    std::array<unsigned char, magic.size()> head{};
    if (!package.seek(0) || !package.read(head.data(), head.size()) || head != magic)
        return bad_magic;
    if (int const result = walk(package, destination, nullptr); result != ok)
        return result;

    std::unique_ptr<step_buffers> buffers;
    try {
        buffers = std::make_unique<step_buffers>();
    } catch (...) {
        return inflate_init_failed;
    }
    if (!package.seek(magic.size()))
        return package_read_failed;
    return walk(package, destination, buffers.get());
}

} // namespace detail

int unpack_files(filesystem::file_path const& package, filesystem::file_path const& destination) {
    try {
        // Only a regular file: a pipe would block the installer and a folder reads as
        // nothing.
        struct stat status {};
        if (stat(package.native().c_str(), &status) != 0 || !S_ISREG(status.st_mode))
            return package_open_failed;
        std::ifstream in(std::filesystem::path(package.native()), std::ios::binary);
        if (!in.is_open())
            return package_open_failed;
        return detail::unpack_stream(in, static_cast<std::uint64_t>(status.st_size), destination);
    } catch (...) {
        return package_open_failed;
    }
}

} // namespace lxsdk::utils::lxpacker
