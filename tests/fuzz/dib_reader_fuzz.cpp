// Any bytes as a clipboard bitmap: the reader never reads outside the block, and a layout
// it accepts always fits the block and converts into a buffer of exactly its pixel size.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "lxsdk/ui/dib_reader.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    // An exact-size copy, so that reading one byte past the block is caught.
    std::vector<std::uint8_t> const block(data, data + size);
    auto const layout = lxsdk::ui::dib_reader::read_layout(block.data(), block.size());
    if (!layout)
        return 0;
    auto const rows = static_cast<std::uint64_t>(layout->height);
    auto const width = static_cast<std::uint64_t>(layout->width);
    if (layout->width <= 0 || layout->height <= 0 ||
        layout->pixel_offset + rows * layout->row_bytes > block.size() ||
        layout->row_bytes < width * layout->bits / 8)
        std::abort();
    std::vector<std::uint8_t> pixels(width * rows * 4);
    lxsdk::ui::dib_reader::copy_pixels(*layout, block.data(), pixels.data(), width * 4);
    for (std::uint64_t i = 3; i < pixels.size(); i += 4)
        if (layout->alpha_ignored && pixels[i] != 255)
            std::abort();
    return 0;
}
