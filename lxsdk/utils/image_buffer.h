#pragma once

#include <cstdint>
#include <memory>

#include "lxsdk/base/non_copyable.h"
#include "lxsdk/math/vec2.h"
#include "lxsdk/utils/thread_pool.h"

namespace lxsdk::utils {

// An image as four floats per pixel, rows top to bottom without gaps. The channels keep
// the order of the pixels it was made from.
class image_buffer : public non_copyable_non_moveable {
public:
    using extent = math::_vec2<std::int32_t>;

    // A zero-filled buffer; a negative width or height counts as 0.
    explicit image_buffer(extent size);

    // A buffer filled from `source` on the worker pool: row y starts at source + y *
    // source_row_bytes and holds size.x pixels of four channels of `bytes_per_channel`
    // bytes: 1 (unsigned, times 1/255), 2 (unsigned, times 1/32767) or 4 (float, copied).
    // Any other channel size leaves the buffer zero-filled.
    image_buffer(void const* source, extent size, std::uint64_t source_row_bytes,
                 std::uint32_t bytes_per_channel);
    // The same on the given pool, which is idle: what a measure of the pool's scaling needs.
    image_buffer(void const* source, extent size, std::uint64_t source_row_bytes,
                 std::uint32_t bytes_per_channel, thread_pool& pool);

    extent size() const { return dimensions; }
    // size().x * 4 floats per row.
    float* pixels() { return data.get(); }
    float const* pixels() const { return data.get(); }

    // The pool job that writes the buffer as 8 bits per channel into `destination`, which
    // holds size().y rows of size().x * 4 bytes: each value times 255, rounded to the
    // nearest integer (ties to even) and clamped to 0..255; NaN gives 0. The caller sets the
    // pool's count to size().y and runs it while the buffer and the destination live.
    thread_pool::job_type to_rgba8(std::uint8_t* destination) const;

private:
    extent dimensions;
    std::unique_ptr<float[]> data;
};

} // namespace lxsdk::utils
