#include "lxsdk/utils/png_writer.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <new>
#include <stdexcept>
#include <utility>

namespace lxsdk::utils {

namespace {

// On a full-size frame level 2 takes about a tenth of the time of the default level with
// adaptive filters, for a file about a seventh larger; level 1 saves little time more.
constexpr int level = 2;
constexpr std::uint8_t filter_up = 2;
// Keeps every strip's data within one chunk and every length within zlib's offsets.
constexpr std::uint64_t largest_filtered_bytes = std::uint64_t{1} << 30;

constexpr std::uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

void put_u32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value >> 24));
    out.push_back(static_cast<std::uint8_t>(value >> 16));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
    out.push_back(static_cast<std::uint8_t>(value));
}

std::uint32_t crc_of(std::uint32_t crc, std::uint8_t const* data, std::size_t size) {
    return static_cast<std::uint32_t>(crc32(crc, data, static_cast<uInt>(size)));
}

void put_chunk(std::vector<std::uint8_t>& out, char const (&type)[5],
               std::vector<std::uint8_t> const& data) {
    put_u32(out, static_cast<std::uint32_t>(data.size()));
    std::size_t const start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    put_u32(out, crc_of(0, out.data() + start, out.size() - start));
}

// The two bytes that open a zlib stream: deflate with a 32 KiB window, the level's class
// and the check that makes the pair a multiple of 31.
std::vector<std::uint8_t> zlib_header() {
    std::uint32_t const method = 0x78;
    std::uint32_t flags = (level >= 7 ? 3u : level == 6 ? 2u : level >= 2 ? 1u : 0u) << 6;
    flags += 31 - (method * 256 + flags) % 31;
    return {static_cast<std::uint8_t>(method), static_cast<std::uint8_t>(flags)};
}

// One strip's rows as an IDAT chunk: filtered, deflated and ended on a byte boundary with
// a full flush, or finished when it holds the last row. The last strip's chunk stays open
// for the stream's checksum, which needs every strip.
struct strip {
    std::uint32_t begin = 0;
    std::uint32_t end = 0;
    std::vector<std::uint8_t> chunk;
    std::uint32_t crc = 0;
    std::uint32_t adler = 0;
    std::uint64_t filtered_bytes = 0;
};

// A raw deflate stream (the zlib header and checksum are written once for all strips)
// appending to a chunk's bytes.
class deflater : public non_copyable_non_moveable {
public:
    explicit deflater(std::vector<std::uint8_t>& out) : bytes(out), used(bytes.size()) {
        if (deflateInit2(&stream, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
            throw std::bad_alloc();
    }
    ~deflater() { deflateEnd(&stream); }

    // Room for the whole of `size` bytes deflated in one piece, so that growing is rare.
    void expect(std::uint64_t size) {
        bytes.resize(
            used + static_cast<std::size_t>(deflateBound(&stream, static_cast<uLong>(size))) + 64);
    }

    void add(std::uint8_t const* data, std::size_t size, int flush) {
        stream.next_in = const_cast<Bytef*>(data);
        stream.avail_in = static_cast<uInt>(size);
        for (;;) {
            if (bytes.size() - used < 64)
                bytes.resize(bytes.size() * 2 + 4096);
            std::size_t const room =
                std::min<std::size_t>(bytes.size() - used, std::size_t{1} << 30);
            stream.next_out = bytes.data() + used;
            stream.avail_out = static_cast<uInt>(room);
            int const status = deflate(&stream, flush);
            used += room - stream.avail_out;
            if (status == Z_STREAM_ERROR)
                throw std::runtime_error("the deflate stream is broken");
            // A flush is complete only once it ended with output space to spare.
            if (stream.avail_in == 0 && (flush == Z_NO_FLUSH || status == Z_STREAM_END ||
                                         (flush == Z_FULL_FLUSH && stream.avail_out > 0)))
                return;
        }
    }

    // Cuts the bytes back to what was written.
    void close() { bytes.resize(used); }

private:
    std::vector<std::uint8_t>& bytes;
    std::size_t used;
    z_stream stream{};
};

struct image_rows {
    std::int32_t width;
    std::int32_t height;
    png_writer::row_reader const& read;
};

void encode_strip(image_rows const& image, strip& out) {
    std::size_t const row_bytes = static_cast<std::size_t>(image.width) * 4;
    // The row above the first one is zeros, which leaves the first row as it is.
    std::vector<std::uint8_t> above(row_bytes, 0);
    std::vector<std::uint8_t> row(row_bytes);
    std::vector<std::uint8_t> line(row_bytes + 1);
    line[0] = filter_up;
    if (out.begin > 0)
        image.read(out.begin - 1, above.data());
    out.filtered_bytes = static_cast<std::uint64_t>(out.end - out.begin) * line.size();
    out.chunk.resize(8);
    std::memcpy(out.chunk.data() + 4, "IDAT", 4);
    if (out.begin == 0) {
        auto const header = zlib_header();
        out.chunk.insert(out.chunk.end(), header.begin(), header.end());
    }
    bool const last = out.end == static_cast<std::uint32_t>(image.height);
    out.adler = static_cast<std::uint32_t>(adler32(0, nullptr, 0));
    deflater zip(out.chunk);
    zip.expect(out.filtered_bytes);
    for (std::uint32_t y = out.begin; y < out.end; ++y) {
        image.read(y, row.data());
        for (std::size_t i = 0; i < row_bytes; ++i)
            line[i + 1] = static_cast<std::uint8_t>(row[i] - above[i]);
        std::swap(row, above);
        out.adler = static_cast<std::uint32_t>(
            adler32(out.adler, line.data(), static_cast<uInt>(line.size())));
        int const flush = y + 1 < out.end ? Z_NO_FLUSH : last ? Z_FINISH : Z_FULL_FLUSH;
        zip.add(line.data(), line.size(), flush);
    }
    zip.close();
    std::size_t const data_bytes = out.chunk.size() - 8 + (last ? 4 : 0);
    for (std::size_t i = 0; i < 4; ++i)
        out.chunk[i] = static_cast<std::uint8_t>(data_bytes >> (24 - 8 * i));
    out.crc = crc_of(0, out.chunk.data() + 4, out.chunk.size() - 4);
    if (!last)
        put_u32(out.chunk, out.crc);
}

} // namespace

png_writer::png_writer(thread_pool& pool) : workers(pool) {}

std::vector<std::uint8_t> png_writer::encode(std::int32_t width, std::int32_t height,
                                             row_reader const& read_row) {
    if (!read_row || width <= 0 || height <= 0 ||
        (static_cast<std::uint64_t>(width) * 4 + 1) * static_cast<std::uint64_t>(height) >
            largest_filtered_bytes)
        return {};
    image_rows const image{width, height, read_row};

    // The pool's slices of the rows are the strips, kept in the order of their rows.
    std::vector<strip> strips;
    std::mutex strips_lock;
    workers.job = [&](thread_worker_data const& slice) {
        if (slice.begin == slice.end)
            return;
        strip made;
        made.begin = slice.begin;
        made.end = slice.end;
        encode_strip(image, made);
        std::lock_guard const hold(strips_lock);
        strips.push_back(std::move(made));
    };
    workers.count = static_cast<std::uint32_t>(image.height);
    try {
        workers.run();
    } catch (...) {
        workers.job = nullptr;
        throw;
    }
    workers.job = nullptr;
    std::sort(strips.begin(), strips.end(),
              [](strip const& a, strip const& b) { return a.begin < b.begin; });

    std::uint32_t adler = static_cast<std::uint32_t>(adler32(0, nullptr, 0));
    // The signature, the header's chunk, the stream's checksum with its chunk's own, the end.
    std::size_t total = sizeof signature + 25 + 8 + 12;
    for (auto const& s : strips) {
        adler = static_cast<std::uint32_t>(
            adler32_combine(adler, s.adler, static_cast<z_off_t>(s.filtered_bytes)));
        total += s.chunk.size();
    }
    std::vector<std::uint8_t> out;
    out.reserve(total);
    out.insert(out.end(), std::begin(signature), std::end(signature));
    std::vector<std::uint8_t> header;
    put_u32(header, static_cast<std::uint32_t>(image.width));
    put_u32(header, static_cast<std::uint32_t>(image.height));
    // 8 bits a channel of red, green, blue and alpha; deflate; the one filter method; no
    // interlace.
    header.insert(header.end(), {8, 6, 0, 0, 0});
    put_chunk(out, "IHDR", header);
    for (auto const& s : strips)
        out.insert(out.end(), s.chunk.begin(), s.chunk.end());
    std::vector<std::uint8_t> checksum;
    put_u32(checksum, adler);
    out.insert(out.end(), checksum.begin(), checksum.end());
    put_u32(out, crc_of(strips.back().crc, checksum.data(), checksum.size()));
    put_chunk(out, "IEND", {});
    return out;
}

} // namespace lxsdk::utils
