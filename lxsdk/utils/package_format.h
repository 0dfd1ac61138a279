#pragma once

// What both package readers share: the layout's constants, the rules a stored name must
// follow, the time conversion and the writing of one file from its zlib stream. Keeping
// them in one place is what makes the memory reader and the file reader accept exactly
// the same packages.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "lxsdk/filesystem/file_path.h"

#ifndef _WIN32
#include <istream>
#endif

namespace lxsdk::utils::lxpacker::detail {

inline constexpr std::array<unsigned char, 4> magic = {'l', 'x', '^', 0x1A};

// inflate gets its input and hands out its output in steps of this many bytes, so memory
// use never depends on the size of a file.
inline constexpr std::uint32_t step_size = 16384;

// A file entry after its name: size, packed_size, data_offset, creation_time,
// modification_time.
inline constexpr std::uint32_t file_fields_size = 4 + 4 + 4 + 8 + 8;

// The file reader allocates a name only up to this length; no real name comes close.
inline constexpr std::uint32_t max_name_length = 64 * 1024;

struct step_buffers {
    std::array<unsigned char, step_size> input;
    std::array<unsigned char, step_size> output;
};

struct file_fields {
    std::uint32_t size = 0; // not used: the file gets what its stream inflates to
    std::uint32_t packed_size = 0;
    std::uint32_t data_offset = 0;
    std::int64_t creation_time = 0;
    std::int64_t modification_time = 0;
};

std::uint32_t get_u32(unsigned char const* bytes);
// Decodes file_fields_size bytes.
file_fields get_file_fields(unsigned char const* bytes);

// Whether the entry's packed bytes lie wholly inside a package of package_size bytes (an
// entry without packed bytes always does).
bool data_inside(file_fields const& fields, std::uint64_t package_size);

enum class name_check { ok, not_utf8, unsafe };

// Turns a stored name (UTF-8 up to its first zero byte, levels separated by '\' or '/')
// into a path relative to the destination, written to relative with '/' between levels.
// unsafe: the name could leave the destination or name a device, so it is never used:
// it is empty, starts at a root, a drive or a share, holds a ':', or has a level that ends
// in a dot or a space (Windows drops those from the last level only, so "a." would name
// "a" there and "a." above it, and "..." would act like "..") or is a reserved device name
// (NUL, CON, COM1, ...).
name_check relative_path(std::string_view stored, std::string& relative);

// The result code of one table entry's name: ok, `not_utf8` for a name that is not UTF-8,
// `unsafe` for one that relative_path refuses. The relative path is written as there.
int check_entry_name(std::string_view stored, std::string& relative, int not_utf8, int unsafe);

// Makes the folder entry `relative` under the destination; false when it cannot be made or
// when it leads through a link.
bool create_folder(filesystem::file_path const& destination, std::string const& relative);

// Whether a level of `relative` below the destination, the last one included, is a link or
// a reparse point. Anyone who could write a folder there could have planted one to send an
// elevated installer's writes elsewhere, so nothing is written through it.
bool leads_through_link(filesystem::file_path const& destination, std::string const& relative);
// Whether path itself (not what it leads to) is a link or a reparse point; by each platform.
bool is_link(filesystem::file_path const& path);

// The FILETIME value (100 ns units since 1601) of a Unix time, or nothing when it does not
// fit the range the system accepts (0 to 2^63 - 1).
std::optional<std::uint64_t> filetime_from_unix(std::int64_t seconds);

// Where a file's packed bytes come from, step by step.
class packed_range {
public:
    virtual ~packed_range() = default;
    // Copies up to wanted bytes (wanted > 0) of the range into buffer and answers how many;
    // 0 when the package ended, -1 when reading the package failed.
    virtual std::int64_t read(unsigned char* buffer, std::uint32_t wanted) = 0;
};

// The file one entry is written to, opened by each platform.
class output_file {
public:
    virtual ~output_file() = default;
    // Writes all count bytes; false when the system refused them.
    virtual bool write(unsigned char const* bytes, std::size_t count) = 0;
    // Closes the file; false when the close reports a failure (a full disk can show only here).
    virtual bool close() = 0;
};

// Creates the file at path, or truncates the regular file there, without following a link or
// reparse point at the name: the check for links in the destination runs before the file is
// opened, and a link planted at the name in between must not redirect the write. Null when
// the file cannot be opened or the name is a link.
std::unique_ptr<output_file> open_output_file(filesystem::file_path const& path);

// Writes one file entry to path (truncating an existing file): an empty file when
// packed_size is 0, otherwise what the zlib stream inflates to, followed by the entry's
// times. Answers a result code.
int write_file(filesystem::file_path const& path, file_fields const& fields, step_buffers& buffers,
               packed_range& packed);

#ifndef _WIN32
// The file reader's work on an open package stream of the given size; separate from
// opening the file so that read failures can be tested.
int unpack_stream(std::istream& package, std::uint64_t size,
                  filesystem::file_path const& destination);
#endif

} // namespace lxsdk::utils::lxpacker::detail
