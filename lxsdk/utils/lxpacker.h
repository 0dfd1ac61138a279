#pragma once

#include <cstdint>

#include "lxsdk/filesystem/file_path.h"

namespace lxsdk::utils::lxpacker {

// Results of unpack_files. The Windows installer adds 100 to a non-zero result to form a
// slot's status, so the values are part of the installers' contract.
enum result : int {
    ok = 0,
    package_open_failed = 10, // file reader only
    bad_magic = 11,
    file_entry_outside = 12,
    output_open_failed = 20,
    package_read_failed = 21, // file reader only
    inflate_failed = 22,
    output_write_failed = 23,
    packed_data_ended = 24,
    folder_entry_outside = 30,
    folder_create_failed = 31,
    inflate_init_failed = 100,
};

// Unpacks a package held in memory (the Windows installer's resource) under destination:
// first every listed folder, then every file, in the stored order. Never reads outside
// [data, data + size) and never throws. A package whose table is damaged or names a place
// outside the destination writes nothing at all; a failure while a file's data is
// unpacked leaves what was written before it.
int unpack_files(void const* data, std::uint64_t size, filesystem::file_path const& destination);

#ifndef _WIN32
// The same for a package file (the macOS installer's payload), streamed from disk.
int unpack_files(filesystem::file_path const& package, filesystem::file_path const& destination);
#endif

// Stamps an existing file's creation and modification times (Unix seconds); the last
// access time is left alone. A time the platform cannot represent is left unset, and no
// failure is reported: the times are cosmetic. Where the system cannot set a creation
// time (Linux), only the modification time is set.
void set_file_dates(filesystem::file_path const& path, std::int64_t creation,
                    std::int64_t modification);

} // namespace lxsdk::utils::lxpacker
