#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "lxsdk/base/non_copyable.h"
#include "lxsdk/utils/thread_pool.h"

namespace lxsdk::utils {

// Encodes images as PNG files of 8-bit RGBA, fast enough for a full-size frame while the
// user waits: every row is filtered by its difference from the row above and compressed at
// a low zlib level, and the rows are cut into one strip per worker of the pool, each
// deflated on its own and ended on a byte boundary, so that the strips join into a single
// zlib stream. Any decoder reads the file; the cost is a file somewhat larger than the
// slowest settings give.
class png_writer : public non_copyable_non_moveable {
public:
    // Encodes on `pool`, which must be idle whenever `encode` is called.
    explicit png_writer(thread_pool& pool);

    // Writes row y of the image into `out`: width * 4 bytes of red, green, blue and alpha
    // with straight (not premultiplied) colour. Called on the pool's workers, several rows
    // at once, some rows twice, and never after `encode` returns.
    using row_reader = std::function<void(std::uint32_t y, std::uint8_t* out)>;

    // The whole file of an image `width` x `height` pixels; empty when it has none, or when
    // its rows add up to more than a gibibyte. Throws what `read_row` throws, and when zlib
    // cannot get its memory.
    std::vector<std::uint8_t> encode(std::int32_t width, std::int32_t height,
                                     row_reader const& read_row);

private:
    thread_pool& workers;
};

} // namespace lxsdk::utils
