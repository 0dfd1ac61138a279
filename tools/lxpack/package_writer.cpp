/*
 * Queues folders and files in memory and serialises them in one go. Adding checks nothing, so size
 * and compression errors surface in bytes(), which leaves the queues untouched and can be called
 * again. Integers go out low byte first, and a count, size or stream offset beyond 32 bits throws
 * instead of wrapping.
 */
#include "tools/lxpack/package_writer.h"

#include <zlib.h>

#include <limits>
#include <stdexcept>
#include <utility>

namespace lxpack {

namespace {

constexpr std::uint64_t u32_limit = std::numeric_limits<std::uint32_t>::max();

// Takes 64 bits so that the range check sees the whole value before it is cut to four bytes; 258
// becomes 02 01 00 00.
void put_u32(std::string& out, std::uint64_t value) {
    if (value > u32_limit)
        throw std::length_error("lxpack: a size or offset does not fit 32 bits");
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

void put_i64(std::string& out, std::int64_t value) {
    auto const bits = static_cast<std::uint64_t>(value);
    for (int shift = 0; shift < 64; shift += 8)
        out.push_back(static_cast<char>((bits >> shift) & 0xFF));
}

void put_name(std::string& out, std::string const& name) {
    put_u32(out, name.size());
    out += name;
}

std::string deflate_stream(std::string const& content) {
    // Checked before the casts below, since zlib's uLong is only 32 bits wide on some platforms.
    if (content.size() > u32_limit)
        throw std::length_error("lxpack: a file does not fit 32 bits");
    uLongf packed_size = compressBound(static_cast<uLong>(content.size()));
    std::string packed(packed_size, '\0');
    int const status = compress2(reinterpret_cast<Bytef*>(packed.data()), &packed_size,
                                 reinterpret_cast<Bytef const*>(content.data()),
                                 static_cast<uLong>(content.size()), Z_BEST_COMPRESSION);
    if (status != Z_OK)
        throw std::runtime_error("lxpack: compressing failed");
    packed.resize(packed_size);
    return packed;
}

} // namespace

void package_writer::add_folder(std::string name) {
    folders.push_back(std::move(name));
}

void package_writer::add_file(std::string name, std::string content, std::int64_t creation_time,
                              std::int64_t modification_time) {
    files.push_back({std::move(name), std::move(content), creation_time, modification_time});
}

std::string package_writer::bytes() const {
    std::string out = {'l', 'x', '^', '\x1A'};
    put_u32(out, folders.size());
    for (auto const& folder : folders)
        put_name(out, folder);
    put_u32(out, files.size());

    std::uint64_t data_offset = out.size();
    // Must match the fields the next loop writes: 32 bytes plus the name. With no folders and one
    // file named a.txt, 12 + 37 puts the first stream at 49.
    for (auto const& file : files)
        data_offset += 4 + file.name.size() + 4 + 4 + 4 + 8 + 8;

    std::vector<std::string> streams;
    for (auto const& file : files) {
        std::string stream = file.content.empty() ? std::string() : deflate_stream(file.content);
        put_name(out, file.name);
        put_u32(out, file.content.size());
        put_u32(out, stream.size());
        // An empty file has no stream, so its offset is 0 and data_offset stays put for the next
        // file.
        put_u32(out, stream.empty() ? 0 : data_offset);
        put_i64(out, file.creation_time);
        put_i64(out, file.modification_time);
        data_offset += stream.size();
        streams.push_back(std::move(stream));
    }
    for (auto const& stream : streams)
        out += stream;
    return out;
}

} // namespace lxpack
