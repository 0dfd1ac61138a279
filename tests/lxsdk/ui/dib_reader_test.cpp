#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include "lxsdk/ui/dib_reader.h"

namespace lxsdk::ui::dib_reader {
namespace {

// A CF_DIB block: header fields, then optional masks and colour table, then the rows.
struct dib_block {
    std::uint32_t header_size = 40;
    std::int32_t width = 1;
    std::int32_t height = 1;
    std::uint16_t planes = 1;
    std::uint16_t bits = 32;
    std::uint32_t compression = 0;
    std::uint32_t colours = 0;
    std::vector<std::uint32_t> masks; // written after a 40-byte header, or inside a later one
    bool write_table = true;          // false: the header claims a table the block does not hold
    std::vector<std::uint8_t> pixels;

    std::vector<std::uint8_t> bytes() const {
        // Room for every field even when the header claims to be smaller.
        std::vector<std::uint8_t> out(std::max<std::uint32_t>(header_size, 40), 0);
        auto put = [&out](std::size_t at, auto value) {
            std::memcpy(out.data() + at, &value, sizeof value);
        };
        put(0, header_size);
        put(4, width);
        put(8, height);
        put(12, planes);
        put(14, bits);
        put(16, compression);
        put(32, colours);
        for (std::size_t i = 0; i < masks.size(); ++i) {
            if (header_size > 40) {
                put(40 + 4 * i, masks[i]);
            } else {
                out.resize(out.size() + 4);
                put(out.size() - 4, masks[i]);
            }
        }
        if (write_table)
            out.resize(out.size() + colours * 4u, 0x77);
        out.insert(out.end(), pixels.begin(), pixels.end());
        return out;
    }
};

std::optional<dib_layout> layout_of(dib_block const& block) {
    std::vector<std::uint8_t> const b = block.bytes();
    return read_layout(b.data(), b.size());
}

std::vector<std::uint8_t> copy_of(dib_block const& block, std::uint64_t stride) {
    std::vector<std::uint8_t> const b = block.bytes();
    auto const layout = read_layout(b.data(), b.size());
    EXPECT_TRUE(layout.has_value());
    if (!layout)
        return {};
    std::vector<std::uint8_t> out(stride * static_cast<std::uint64_t>(layout->height), 0xEE);
    copy_pixels(*layout, b.data(), out.data(), stride);
    return out;
}

std::vector<std::uint32_t> const plain_masks = {0x00FF0000, 0x0000FF00, 0x000000FF};

TEST(DibReader, TwentyFourBitRowsArePaddedAndStoredBottomUp) {
    dib_block block;
    block.bits = 24;
    block.width = 3;
    block.height = 2;
    // Rows of 12 bytes: 9 of pixels and 3 of alignment. The bottom row comes first.
    block.pixels = {1,  2,  3,  4,  5,  6,  7,  8,  9,  0xAA, 0xAA, 0xAA,
                    11, 12, 13, 14, 15, 16, 17, 18, 19, 0xAA, 0xAA, 0xAA};
    auto const layout = layout_of(block);
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->row_bytes, 12u);
    EXPECT_EQ(layout->pixel_offset, 40u);
    EXPECT_FALSE(layout->top_down);
    EXPECT_TRUE(layout->alpha_ignored);
    std::vector<std::uint8_t> const expected = {
        11, 12, 13, 255, 14, 15, 16, 255, 17, 18, 19, 255, 0xEE, 0xEE, // top row, stride 14
        1,  2,  3,  255, 4,  5,  6,  255, 7,  8,  9,  255, 0xEE, 0xEE};
    EXPECT_EQ(copy_of(block, 14), expected);
}

TEST(DibReader, ThirtyTwoBitAlphaIsKeptUnlessAllZero) {
    dib_block block;
    block.width = 2;
    block.height = -2; // top-down
    block.pixels = {1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 10, 11, 12, 0};
    EXPECT_EQ(copy_of(block, 8), (std::vector<std::uint8_t>{1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9,
                                                            255, 10, 11, 12, 255}))
        << "all-zero alpha means the source had no alpha: opaque";

    block.pixels[7] = 128; // one real alpha value: every alpha counts as it is
    EXPECT_EQ(copy_of(block, 8),
              (std::vector<std::uint8_t>{1, 2, 3, 0, 4, 5, 6, 128, 7, 8, 9, 0, 10, 11, 12, 0}));
}

TEST(DibReader, PixelsFollowMasksAndColourTables) {
    struct row {
        dib_block block;
        std::uint64_t offset;
        char const* why;
    };
    dib_block masked;
    masked.compression = 3;
    masked.masks = plain_masks;
    masked.pixels = {1, 2, 3, 4};
    dib_block v5 = masked;
    v5.header_size = 124;
    dib_block table;
    table.colours = 2;
    table.pixels = {1, 2, 3, 4};
    row const rows[] = {
        {masked, 52, "bit fields after a 40-byte header"},
        {v5, 124, "bit fields inside a version 5 header"},
        {table, 48, "a colour table of two entries"},
    };
    for (row const& r : rows) {
        auto const layout = layout_of(r.block);
        ASSERT_TRUE(layout) << r.why;
        EXPECT_EQ(layout->pixel_offset, r.offset) << r.why;
        EXPECT_EQ(copy_of(r.block, 4), (std::vector<std::uint8_t>{1, 2, 3, 4})) << r.why;
    }
}

TEST(DibReader, RejectsWhatDoesNotFitOrIsNotPlainPixels) {
    dib_block good;
    good.width = 2;
    good.height = 2;
    good.pixels.assign(16, 9);
    ASSERT_TRUE(layout_of(good)) << "the base case must be valid";

    struct row {
        void (*change)(dib_block&);
        char const* why;
    };
    row const rows[] = {
        {[](dib_block& b) { b.header_size = 12; }, "an old core header"},
        {[](dib_block& b) { b.width = 0; }, "no width"},
        {[](dib_block& b) { b.width = -2; }, "negative width"},
        {[](dib_block& b) { b.height = 0; }, "no height"},
        {[](dib_block& b) { b.height = INT_MIN; }, "a height whose size cannot be negated"},
        {[](dib_block& b) { b.planes = 2; }, "more than one plane"},
        {[](dib_block& b) { b.bits = 8; }, "a palette image"},
        {[](dib_block& b) { b.bits = 16; }, "16 bits per pixel"},
        {[](dib_block& b) { b.compression = 1; }, "run-length compressed"},
        {[](dib_block& b) { b.compression = 3; }, "bit fields without masks"},
        {[](dib_block& b) {
             b.compression = 3;
             b.masks = {0x000000FF, 0x0000FF00, 0x00FF0000};
         },
         "bit fields in another channel order"},
        {[](dib_block& b) {
             b.bits = 24;
             b.compression = 3;
             b.masks = plain_masks;
         },
         "bit fields on 24 bits"},
        {[](dib_block& b) { b.pixels.pop_back(); }, "one byte of pixels missing"},
        {[](dib_block& b) {
             b.colours = 1;
             b.write_table = false;
         },
         "a colour table that eats into the pixels"},
        {[](dib_block& b) {
             b.colours = 0xFFFFFFFF;
             b.write_table = false;
         },
         "a colour table larger than any block"},
        {[](dib_block& b) { b.height = 3; }, "more rows than the block holds"},
        {[](dib_block& b) {
             b.width = INT_MAX;
             b.height = INT_MAX;
         },
         "sizes whose product overflows 32 and 64 bits"},
    };
    for (row const& r : rows) {
        dib_block block = good;
        r.change(block);
        EXPECT_FALSE(layout_of(block)) << r.why;
    }
}

TEST(DibReader, RejectsHeadersLargerThanTheBlock) {
    std::vector<std::uint8_t> bytes = dib_block{}.bytes();
    std::uint32_t const too_large = static_cast<std::uint32_t>(bytes.size() + 1);
    std::memcpy(bytes.data(), &too_large, 4);
    EXPECT_FALSE(read_layout(bytes.data(), bytes.size()));
    EXPECT_FALSE(read_layout(bytes.data(), 39)) << "shorter than the smallest header";
    EXPECT_FALSE(read_layout(nullptr, 100));
}

} // namespace
} // namespace lxsdk::ui::dib_reader
