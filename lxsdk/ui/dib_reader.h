#pragma once

#include <cstdint>
#include <optional>

// Reading a device-independent bitmap as the clipboard hands it over (CF_DIB: a
// BITMAPINFOHEADER or a later header, optional bit-field masks and colour table, then the
// pixel rows). Plain byte arithmetic, so the validation runs and is tested everywhere.
namespace lxsdk::ui::dib_reader {

// What the header says about the pixels, once every field has been checked against the
// block's real size.
struct dib_layout {
    std::int32_t width = 0;
    std::int32_t height = 0;        // rows, always positive
    bool top_down = false;          // a negative height in the header
    std::uint32_t bits = 0;         // 24 or 32
    std::uint64_t pixel_offset = 0; // from the start of the block
    std::uint64_t row_bytes = 0;    // rows are padded to 4 bytes
    bool alpha_ignored = false;     // 24 bits, or 32 bits whose alpha bytes are all 0
};

// The layout of a block of `size` bytes, or nothing when the block is not an uncompressed
// 24- or 32-bit bitmap that fits in it (32-bit bit fields only in the B, G, R order of
// plain data) or when its pixels would need more than 4 GiB as 32-bit BGRA.
std::optional<dib_layout> read_layout(std::uint8_t const* block, std::uint64_t size);

// The pixels as 32-bit BGRA rows from top to bottom, `stride` bytes apart in
// `destination`. Alpha is 255 where the layout ignores it.
void copy_pixels(dib_layout const& layout, std::uint8_t const* block, std::uint8_t* destination,
                 std::uint64_t stride);

} // namespace lxsdk::ui::dib_reader
