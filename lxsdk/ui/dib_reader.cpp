#include "lxsdk/ui/dib_reader.h"

#include <cstring>
#include <limits>

namespace lxsdk::ui::dib_reader {

namespace {

constexpr std::uint64_t info_header_size = 40; // BITMAPINFOHEADER
constexpr std::uint64_t mask_bytes = 12;       // red, green and blue masks
constexpr std::uint32_t bi_rgb = 0;
constexpr std::uint32_t bi_bitfields = 3;
constexpr std::uint32_t red_mask = 0x00FF0000, green_mask = 0x0000FF00, blue_mask = 0x000000FF;
// Colour tables of 24- and 32-bit bitmaps only list colours for palette devices; more
// entries than 2^24 distinct colours cannot be meant.
constexpr std::uint64_t max_colours = 1u << 24;

std::uint32_t read_u32(std::uint8_t const* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::uint16_t read_u16(std::uint8_t const* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

std::int32_t read_i32(std::uint8_t const* p) {
    std::uint32_t const u = read_u32(p);
    std::int32_t value;
    std::memcpy(&value, &u, sizeof value);
    return value;
}

bool plain_masks(std::uint8_t const* masks) {
    return read_u32(masks) == red_mask && read_u32(masks + 4) == green_mask &&
           read_u32(masks + 8) == blue_mask;
}

bool alpha_all_zero(dib_layout const& layout, std::uint8_t const* block) {
    for (std::int32_t row = 0; row < layout.height; ++row) {
        std::uint8_t const* p =
            block + layout.pixel_offset + static_cast<std::uint64_t>(row) * layout.row_bytes;
        for (std::int32_t x = 0; x < layout.width; ++x, p += 4)
            if (p[3] != 0)
                return false;
    }
    return true;
}

} // namespace

std::optional<dib_layout> read_layout(std::uint8_t const* block, std::uint64_t size) {
    if (!block || size < info_header_size)
        return std::nullopt;
    std::uint64_t const header = read_u32(block);
    if (header < info_header_size || header > size)
        return std::nullopt;

    dib_layout layout;
    layout.width = read_i32(block + 4);
    std::int32_t const height = read_i32(block + 8);
    std::uint16_t const planes = read_u16(block + 12);
    layout.bits = read_u16(block + 14);
    std::uint32_t const compression = read_u32(block + 16);
    std::uint64_t const colours = read_u32(block + 32);
    if (layout.width <= 0 || height == 0 || height == std::numeric_limits<std::int32_t>::min() ||
        planes != 1 || (layout.bits != 24 && layout.bits != 32) || colours > max_colours)
        return std::nullopt;
    layout.top_down = height < 0;
    layout.height = layout.top_down ? -height : height;

    std::uint64_t offset = header;
    if (compression == bi_bitfields) {
        if (layout.bits != 32)
            return std::nullopt;
        // Later headers carry the masks themselves; the 40-byte one is followed by them.
        if (header >= info_header_size + mask_bytes) {
            if (!plain_masks(block + info_header_size))
                return std::nullopt;
        } else {
            if (size - offset < mask_bytes || !plain_masks(block + offset))
                return std::nullopt;
            offset += mask_bytes;
        }
    } else if (compression != bi_rgb) {
        return std::nullopt;
    }
    if (size - offset < colours * 4)
        return std::nullopt;
    offset += colours * 4;

    auto const width = static_cast<std::uint64_t>(layout.width);
    auto const rows = static_cast<std::uint64_t>(layout.height);
    layout.row_bytes = (width * layout.bits + 31) / 32 * 4;
    // Divisions rather than products: width and height may each be near 2^31.
    if (rows > (size - offset) / layout.row_bytes)
        return std::nullopt;
    if (rows > std::numeric_limits<std::uint32_t>::max() / (width * 4))
        return std::nullopt;
    layout.pixel_offset = offset;
    layout.alpha_ignored = layout.bits == 24 || alpha_all_zero(layout, block);
    return layout;
}

void copy_pixels(dib_layout const& layout, std::uint8_t const* block, std::uint8_t* destination,
                 std::uint64_t stride) {
    auto const rows = static_cast<std::uint64_t>(layout.height);
    std::uint64_t const source_step = layout.bits / 8;
    for (std::uint64_t row = 0; row < rows; ++row) {
        // Rows are stored bottom-up unless the header's height was negative.
        std::uint64_t const source_row = layout.top_down ? row : rows - 1 - row;
        std::uint8_t const* from = block + layout.pixel_offset + source_row * layout.row_bytes;
        std::uint8_t* to = destination + row * stride;
        for (std::int32_t x = 0; x < layout.width; ++x, from += source_step, to += 4) {
            to[0] = from[0];
            to[1] = from[1];
            to[2] = from[2];
            to[3] = layout.alpha_ignored ? 255 : from[3];
        }
    }
}

} // namespace lxsdk::ui::dib_reader
