#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "lxsdk/utils/png_writer.h"
#include "tests/support/png_row_filter.h"

namespace {

using lxsdk::utils::png_writer;
using lxsdk::utils::thread_pool;

std::uint32_t big_endian(std::vector<std::uint8_t> const& bytes, std::size_t at) {
    return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 |
           std::uint32_t{bytes[at + 2]} << 8 | std::uint32_t{bytes[at + 3]};
}

struct decoded {
    std::string error;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> rgba;
};

decoded failure(std::string why) {
    decoded out;
    out.error = std::move(why);
    return out;
}

// A decoder of 8-bit RGBA files, written from the format alone: every chunk's checksum, the
// header, one zlib stream over all IDAT chunks that ends exactly where they do, and any of
// the five row filters.
decoded decode(std::vector<std::uint8_t> const& file) {
    decoded out;
    constexpr std::uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (file.size() < 8 || !std::equal(std::begin(signature), std::end(signature), file.begin()))
        return failure("no signature");
    std::vector<std::uint8_t> stream;
    bool ended = false;
    for (std::size_t at = 8; at < file.size();) {
        if (ended)
            return failure("bytes after IEND");
        if (at + 12 > file.size())
            return failure("a cut chunk");
        std::uint32_t const length = big_endian(file, at);
        if (at + 12 + length > file.size())
            return failure("a chunk longer than the file");
        std::string const type(file.begin() + static_cast<std::ptrdiff_t>(at + 4),
                               file.begin() + static_cast<std::ptrdiff_t>(at + 8));
        auto const crc = crc32(0, file.data() + at + 4, length + 4);
        if (crc != big_endian(file, at + 8 + length))
            return failure("a bad checksum in " + type);
        std::uint8_t const* data = file.data() + at + 8;
        if (type == "IHDR") {
            if (length != 13 || at != 8)
                return failure("a bad header");
            std::vector<std::uint8_t> const header(data, data + 13);
            out.width = big_endian(header, 0);
            out.height = big_endian(header, 4);
            if (header[8] != 8 || header[9] != 6 || header[10] != 0 || header[11] != 0 ||
                header[12] != 0)
                return failure("not 8-bit RGBA without interlace");
        } else if (type == "IDAT") {
            stream.insert(stream.end(), data, data + length);
        } else if (type == "IEND") {
            ended = true;
        }
        at += 12 + length;
    }
    if (!ended)
        return failure("no IEND");
    std::size_t const row = std::size_t{out.width} * 4;
    std::vector<std::uint8_t> filtered((row + 1) * out.height + 1);
    z_stream z{};
    inflateInit(&z);
    z.next_in = stream.data();
    z.avail_in = static_cast<uInt>(stream.size());
    z.next_out = filtered.data();
    z.avail_out = static_cast<uInt>(filtered.size());
    int const status = inflate(&z, Z_FINISH);
    inflateEnd(&z);
    if (status != Z_STREAM_END)
        return failure("the zlib stream is broken: " + std::to_string(status));
    if (z.avail_in != 0)
        return failure("data after the zlib stream");
    if (z.avail_out != 1)
        return failure("the stream holds " + std::to_string(filtered.size() - 1 - z.avail_out) +
                       " bytes, not " + std::to_string(filtered.size() - 1));
    out.rgba.assign(row * out.height, 0);
    for (std::size_t y = 0; y < out.height; ++y) {
        std::uint8_t const filter = filtered[y * (row + 1)];
        if (filter > 4)
            return failure("a bad filter");
        for (std::size_t i = 0; i < row; ++i) {
            int const a = i >= 4 ? out.rgba[y * row + i - 4] : 0;
            int const b = y > 0 ? out.rgba[(y - 1) * row + i] : 0;
            int const c = i >= 4 && y > 0 ? out.rgba[(y - 1) * row + i - 4] : 0;
            int const predicted = test_support::png_predicted(filter, a, b, c);
            out.rgba[y * row + i] =
                static_cast<std::uint8_t>(filtered[y * (row + 1) + 1 + i] + predicted);
        }
    }
    return out;
}

// Rows `stride` bytes apart with a different value in the padding after each, smooth parts
// that compress and noise that does not.
std::vector<std::uint8_t> pixels_of(int width, int height, std::size_t stride) {
    std::vector<std::uint8_t> pixels(stride * static_cast<std::size_t>(height), 0xA5);
    std::uint32_t noise = 12345;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            noise = noise * 1103515245u + 12345u;
            std::uint8_t* p = pixels.data() + static_cast<std::size_t>(y) * stride +
                              static_cast<std::size_t>(x) * 4;
            p[0] = static_cast<std::uint8_t>(x * 3 + y);
            p[1] = static_cast<std::uint8_t>(y * 5);
            p[2] = static_cast<std::uint8_t>(noise >> 24);
            p[3] = static_cast<std::uint8_t>(x % 7 == 0 ? 0 : 255 - y);
        }
    }
    return pixels;
}

// Copies row y of rows `stride` bytes apart.
png_writer::row_reader rows_of(std::vector<std::uint8_t> const& pixels, int width,
                               std::size_t stride) {
    return [&pixels, width, stride](std::uint32_t y, std::uint8_t* out) {
        std::memcpy(out, pixels.data() + y * stride, static_cast<std::size_t>(width) * 4);
    };
}

TEST(PngWriter, AnyDecoderReadsBackEveryPixelWhateverTheStrips) {
    struct {
        int width;
        int height;
        std::size_t padding;
        std::uint32_t workers;
        char const* why;
    } const cases[] = {
        {1, 1, 0, 1, "one pixel, one strip"},
        {1, 1, 0, 4, "one pixel, and more workers than rows"},
        {7, 5, 0, 3, "an odd width and rows that do not divide into the strips"},
        {33, 2, 12, 8, "more strips than rows, and padding after each row"},
        {64, 64, 0, 1, "one strip of many rows"},
        {255, 97, 4, 6, "uneven strips of a larger image"},
        {1024, 300, 0, 4, "strips larger than the deflate window"},
    };
    for (auto const& c : cases) {
        std::size_t const stride = static_cast<std::size_t>(c.width) * 4 + c.padding;
        auto const pixels = pixels_of(c.width, c.height, stride);
        thread_pool pool(c.workers);
        png_writer writer(pool);
        decoded const got =
            decode(writer.encode(c.width, c.height, rows_of(pixels, c.width, stride)));
        ASSERT_EQ(got.error, "") << c.why;
        EXPECT_EQ(got.width, static_cast<std::uint32_t>(c.width)) << c.why;
        EXPECT_EQ(got.height, static_cast<std::uint32_t>(c.height)) << c.why;
        std::string first_difference;
        for (int y = 0; y < c.height && first_difference.empty(); ++y)
            for (std::size_t i = 0; i < static_cast<std::size_t>(c.width) * 4; ++i)
                if (got.rgba[static_cast<std::size_t>(y * c.width) * 4 + i] !=
                    pixels[static_cast<std::size_t>(y) * stride + i]) {
                    first_difference = "row " + std::to_string(y) + ", byte " + std::to_string(i);
                    break;
                }
        EXPECT_EQ(first_difference, "") << c.why;
        EXPECT_EQ(pool.job, nullptr) << c.why << ": the pool is left without the job";
    }
}

TEST(PngWriter, AnImageItCannotWriteGivesNoBytes) {
    auto const never_read = [](std::uint32_t, std::uint8_t*) { FAIL() << "a row was read"; };
    struct {
        std::int32_t width;
        std::int32_t height;
        png_writer::row_reader read;
        char const* why;
    } const cases[] = {
        {0, 1, never_read, "no width"},
        {1, 0, never_read, "no height"},
        {-1, 1, never_read, "a negative width"},
        {1, 1, nullptr, "no rows to read"},
        {32768, 32768, never_read, "more than a gibibyte of rows"},
    };
    thread_pool pool(2);
    png_writer writer(pool);
    for (auto const& c : cases)
        EXPECT_TRUE(writer.encode(c.width, c.height, c.read).empty()) << c.why;
}

TEST(PngWriter, ARowThatCannotBeReadFailsTheEncodingAndLeavesThePoolUsable) {
    thread_pool pool(4);
    png_writer writer(pool);
    auto const pixels = pixels_of(5, 40, 20);
    auto const failing = [](std::uint32_t y, std::uint8_t* out) {
        if (y == 30)
            throw std::runtime_error("the frame is gone");
        std::memset(out, 0, 20);
    };
    EXPECT_THROW(writer.encode(5, 40, failing), std::runtime_error);
    EXPECT_EQ(pool.job, nullptr);
    decoded const got = decode(writer.encode(5, 40, rows_of(pixels, 5, 20)));
    ASSERT_EQ(got.error, "");
    EXPECT_EQ(got.rgba, pixels);
}

TEST(PngWriter, AStoppedPoolEncodesOnTheCallersThread) {
    thread_pool pool(4);
    pool.stop();
    auto const pixels = pixels_of(9, 9, 36);
    png_writer writer(pool);
    decoded const got = decode(writer.encode(9, 9, rows_of(pixels, 9, 36)));
    ASSERT_EQ(got.error, "");
    EXPECT_EQ(got.rgba, pixels);
}

} // namespace
