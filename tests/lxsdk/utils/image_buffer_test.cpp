#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <vector>

#include "lxsdk/utils/image_buffer.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/mman.h>
#endif

using lxsdk::utils::image_buffer;
using lxsdk::utils::thread_pool;

namespace {

std::vector<std::uint8_t> to_rgba8(image_buffer const& image) {
    auto const size = image.size();
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size.x) *
                                    static_cast<std::size_t>(size.y) * 4);
    thread_pool& pool = thread_pool::instance();
    pool.job = image.to_rgba8(bytes.data());
    pool.count = static_cast<std::uint32_t>(size.y);
    pool.run();
    return bytes;
}

std::vector<float> floats_of(image_buffer const& image) {
    auto const size = image.size();
    return std::vector<float>(image.pixels(), image.pixels() + size.x * size.y * 4);
}

TEST(ImageBuffer, ConversionReadsEveryRowOfTheSource) {
    // Rows are read at source + y * row bytes: padding between rows (odd on purpose, so
    // 16-bit and float rows lose their alignment) must be skipped, never converted.
    constexpr int width = 3;
    constexpr int height = 9;
    constexpr std::uint8_t padding_byte = 0xEE;
    struct {
        char const* why;
        std::uint32_t bytes_per_channel;
        std::uint64_t padding;
    } const cases[] = {
        {"8-bit, tight rows", 1, 0},   {"8-bit, padded rows", 1, 5},
        {"16-bit, tight rows", 2, 0},  {"16-bit, padded rows", 2, 5},
        {"float, copied whole", 4, 0}, {"float, copied row by row", 4, 5},
    };
    for (auto const& c : cases) {
        std::uint64_t const row_bytes = width * 4 * c.bytes_per_channel + c.padding;
        std::vector<std::uint8_t> source(row_bytes * height, padding_byte);
        std::vector<float> expected;
        for (std::uint64_t y = 0; y < height; ++y) {
            for (std::uint32_t i = 0; i < width * 4; ++i) {
                std::uint8_t* at = source.data() + y * row_bytes + i * c.bytes_per_channel;
                auto const n = static_cast<unsigned>(y * width * 4 + i);
                if (c.bytes_per_channel == 1) {
                    auto const value = static_cast<std::uint8_t>(n * 7);
                    *at = value;
                    expected.push_back(value * 0.003921569f);
                } else if (c.bytes_per_channel == 2) {
                    auto const value = static_cast<std::uint16_t>(n * 1021);
                    std::memcpy(at, &value, 2);
                    expected.push_back(value * 3.0518509e-05f);
                } else {
                    float const value = static_cast<float>(n) * 0.25f - 3.0f;
                    std::memcpy(at, &value, 4);
                    expected.push_back(value);
                }
            }
        }
        image_buffer const image(source.data(), {width, height}, row_bytes, c.bytes_per_channel);
        EXPECT_EQ(image.size(), (image_buffer::extent{width, height})) << c.why;
        EXPECT_EQ(floats_of(image), expected) << c.why;
    }
}

TEST(ImageBuffer, EightBitPixelSurvivesTheRoundTrip) {
    std::uint8_t const pixel[] = {0x00, 0x80, 0xFF, 0x40};
    image_buffer const image(pixel, {1, 1}, 4, 1);
    float const* f = image.pixels();
    EXPECT_FLOAT_EQ(f[0], 0.0f);
    EXPECT_NEAR(f[1], 0.50196f, 1e-5);
    EXPECT_FLOAT_EQ(f[2], 1.0f);
    EXPECT_NEAR(f[3], 0.25098f, 1e-5);
    EXPECT_EQ(to_rgba8(image), (std::vector<std::uint8_t>{0x00, 0x80, 0xFF, 0x40}));
}

TEST(ImageBuffer, SixteenBitFullValueReachesTheTop) {
    // The host's 16-bit full value is 32768, converted with 1/32767 like every value.
    std::uint16_t const pixel[] = {32768, 16384, 32767, 0};
    image_buffer const image(pixel, {1, 1}, 8, 2);
    EXPECT_GT(image.pixels()[0], 1.0f);
    EXPECT_EQ(to_rgba8(image), (std::vector<std::uint8_t>{255, 128, 255, 0}));
}

TEST(ImageBuffer, ToRgba8RoundsToNearestEvenAndClamps) {
    float const nan = std::numeric_limits<float>::quiet_NaN();
    float const inf = std::numeric_limits<float>::infinity();
    struct {
        char const* why;
        float value;
        std::uint8_t expected;
    } const cases[] = {
        {"above 1 clamps", 1.5f, 255},
        {"below 0 clamps", -0.2f, 0},
        {"127.5 is a tie: to the even 128", 0.5f, 128},
        {"just below the tie rounds down", 0.4999999f, 127},
        {"2.5 is a tie: to the even 2", 2.5f / 255.0f, 2},
        {"0.5 is a tie: to the even 0", 0.5f / 255.0f, 0},
        {"zero", 0.0f, 0},
        {"one", 1.0f, 255},
        {"NaN becomes 0", nan, 0},
        {"negative NaN becomes 0", -nan, 0},
        {"infinity clamps", inf, 255},
        {"minus infinity clamps", -inf, 0},
        {"64/255", 64.0f / 255.0f, 64},
        {"254.6 rounds up", 254.6f / 255.0f, 255},
    };
    // One row per case, the value in every channel of five pixels: four go through the
    // groups of four pixels, the fifth through the single-pixel path.
    constexpr int width = 5;
    constexpr int values_per_row = width * 4;
    constexpr int rows = static_cast<int>(std::size(cases));
    image_buffer image({width, rows});
    for (int y = 0; y < rows; ++y)
        std::fill_n(image.pixels() + y * values_per_row, values_per_row, cases[y].value);
    auto const bytes = to_rgba8(image);
    for (int y = 0; y < rows; ++y) {
        auto const row = bytes.begin() + y * values_per_row;
        EXPECT_EQ(std::vector<std::uint8_t>(row, row + values_per_row),
                  std::vector<std::uint8_t>(values_per_row, cases[y].expected))
            << cases[y].why;
    }
}

TEST(ImageBuffer, ToRgba8KeepsChannelOrderAndRowLayout) {
    // Seven pixels a row leave a tail after the groups of four and two.
    constexpr int width = 7;
    constexpr int height = 5;
    image_buffer image({width, height});
    std::vector<std::uint8_t> expected;
    for (int i = 0; i < width * height * 4; ++i) {
        auto const value = static_cast<std::uint8_t>(i * 13 + 1);
        image.pixels()[i] = static_cast<float>(value) / 255.0f;
        expected.push_back(value);
    }
    EXPECT_EQ(to_rgba8(image), expected);
}

TEST(ImageBuffer, UnsupportedChannelSizeLeavesZeros) {
    std::vector<std::uint8_t> const source(2 * 3 * 4 * 8, 0x5A);
    for (std::uint32_t const bytes_per_channel : {0u, 3u, 8u}) {
        image_buffer const image(source.data(), {2, 3}, 2 * 4 * 8, bytes_per_channel);
        EXPECT_EQ(floats_of(image), std::vector<float>(2 * 3 * 4, 0.0f)) << bytes_per_channel;
    }
    image_buffer const fresh({4, 2});
    EXPECT_EQ(floats_of(fresh), std::vector<float>(4 * 2 * 4, 0.0f));
    EXPECT_EQ(image_buffer({-3, 2}).size(), (image_buffer::extent{0, 2}));
}

// Address space for a source whose rows lie more than 4 GiB apart; only the two pages
// that hold pixels are ever touched.
class sparse_source {
public:
    static constexpr std::uint64_t row_bytes = (std::uint64_t{1} << 32) + 16;
    static constexpr std::uint64_t size = 2 * row_bytes;

#ifdef _WIN32
    sparse_source()
        : base(static_cast<std::uint8_t*>(
              VirtualAlloc(nullptr, size, MEM_RESERVE, PAGE_READWRITE))) {
        if (base) {
            VirtualAlloc(base, 4096, MEM_COMMIT, PAGE_READWRITE);
            VirtualAlloc(base + row_bytes, 4096, MEM_COMMIT, PAGE_READWRITE);
        }
    }
    ~sparse_source() {
        if (base)
            VirtualFree(base, 0, MEM_RELEASE);
    }
#else
    sparse_source() {
        void* const p = mmap(nullptr, size, PROT_READ | PROT_WRITE,
                             MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        base = p == MAP_FAILED ? nullptr : static_cast<std::uint8_t*>(p);
    }
    ~sparse_source() {
        if (base)
            munmap(base, size);
    }
#endif
    sparse_source(sparse_source const&) = delete;
    sparse_source& operator=(sparse_source const&) = delete;

    std::uint8_t* base = nullptr;
};

TEST(ImageBuffer, RowOffsetsBeyondFourGigabytesDoNotWrap) {
    sparse_source source;
    ASSERT_NE(source.base, nullptr);
    std::uint8_t const first_row[] = {1, 2, 3, 4};
    std::uint8_t const second_row[] = {5, 6, 7, 8};
    std::uint8_t const wrapped[] = {9, 9, 9, 9};
    std::memcpy(source.base, first_row, 4);
    std::memcpy(source.base + sparse_source::row_bytes, second_row, 4);
    // Where the second row would be read if y * row bytes were cut to 32 bits.
    std::memcpy(source.base + 16, wrapped, 4);

    image_buffer const image(source.base, {1, 2}, sparse_source::row_bytes, 1);
    EXPECT_EQ(to_rgba8(image), (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
}

} // namespace
