#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "lxsdk/base/non_copyable.h"
#include "lxsdk/filesystem/file_path.h"
#include "lxsdk/filesystem/mapped_file.h"

namespace lxsdk::utils {

// A small binary file of tagged records: an 8-byte header, then records of a 32-bit tag, a
// 32-bit length and that many bytes, up to the end of the file (little-endian, unaligned).
//
// Reading maps the whole file and walks it record by record. Writing builds the new content
// in "<name>.tmp", created anew and never through a link found there, and puts it in place
// of the file only on commit(), so the file always holds either its old or its complete new
// content.
class record_file : non_copyable_non_moveable {
public:
    enum : std::int32_t { mode_read = 0, mode_write = 1 };

    record_file(filesystem::file_path file, std::int32_t open_mode);
    // A writer that was not committed leaves the file as it was and removes its .tmp.
    ~record_file();

    // Tag of the next record, or 0 at the end (also for a damaged or foreign file and in
    // write mode); the record's bytes are then at get_data() for get_length() bytes.
    std::uint32_t next();
    std::byte const* get_data() const { return data; }
    std::uint32_t get_length() const { return length; }

    // Appends one record. false when nothing was stored: read mode, tag 0, no bytes for a
    // non-zero length, a file that could not be created or grown, or after commit. Every
    // failure but read mode also makes commit() fail.
    bool write(std::uint32_t tag, void const* bytes, std::uint32_t byte_count);

    // Puts the written content in place of the file. true only when every record was
    // stored and the file was replaced; otherwise the old file stays untouched. The writer
    // takes no records afterwards.
    bool commit();

private:
    bool run_header_step();
    void discard_temporary();

    filesystem::file_path path;
    std::int32_t mode;
    bool valid = false;
    bool header_done = false;
    std::byte* base = nullptr;
    std::byte const* data = nullptr;
    std::uint64_t size = 0;
    std::uint64_t position = 0;
    std::uint32_t length = 0;
    std::unique_ptr<filesystem::mapped_file> file;

    // Write mode: where the new content is built, and whether any record was lost.
    filesystem::file_path temporary;
    bool failed = false;
    bool finished = false;
};

} // namespace lxsdk::utils
