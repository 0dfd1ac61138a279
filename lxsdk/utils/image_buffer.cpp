#include "lxsdk/utils/image_buffer.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace lxsdk::utils {

namespace {

constexpr std::uint64_t channels = 4;
// Multiplied, not divided: the factors are the single-precision values 0.003921569 and
// 3.0518509e-05, so a 16-bit 32768 (the host's full value) lands slightly above 1.
constexpr float byte_scale = 1.0f / 255.0f;
constexpr float word_scale = 1.0f / 32767.0f;
// Adding and subtracting 1.5 * 2^23 leaves a value below 2^22 without its fraction,
// rounded the way the processor rounds by default: to nearest, ties to even.
constexpr float round_magic = 12582912.0f;

std::int32_t non_negative(std::int32_t value) {
    return value < 0 ? 0 : value;
}

// In 64 bits: at 16 bytes a pixel, 32-bit sizes would wrap from 16384 x 16384 pixels on.
std::size_t float_count(image_buffer::extent size) {
    return static_cast<std::size_t>(static_cast<std::uint64_t>(size.x) *
                                    static_cast<std::uint64_t>(size.y) * channels);
}

std::uint8_t to_byte(float value) {
    float scaled = value * 255.0f;
    scaled = scaled > 0.0f ? scaled : 0.0f; // also turns NaN into 0
    scaled = std::min(scaled, 255.0f);
    float const rounded = (scaled + round_magic) - round_magic;
    return static_cast<std::uint8_t>(static_cast<std::int32_t>(rounded));
}

// Converts one row: four pixels at a time where the processor allows, then one value at a
// time, with the same result.
void row_to_bytes(float const* in, std::uint8_t* out, std::uint64_t values) {
    std::uint64_t i = 0;
#if defined(__SSE2__)
    __m128 const zero = _mm_setzero_ps();
    __m128 const top = _mm_set1_ps(255.0f);
    // Clamped first: the conversion would turn NaN, infinities and huge values into
    // 0x80000000. max_ps answers its second operand for NaN. The conversion rounds the
    // default way, to nearest with ties to even, and the packs only narrow.
    auto const convert = [&](std::uint64_t at) {
        __m128 const scaled = _mm_mul_ps(_mm_loadu_ps(in + at), top);
        return _mm_cvtps_epi32(_mm_min_ps(_mm_max_ps(scaled, zero), top));
    };
    for (; i + 16 <= values; i += 16) {
        __m128i const low = _mm_packs_epi32(convert(i), convert(i + 4));
        __m128i const high = _mm_packs_epi32(convert(i + 8), convert(i + 12));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(low, high));
    }
#endif
    for (; i < values; ++i)
        out[i] = to_byte(in[i]);
}

} // namespace

image_buffer::image_buffer(extent size)
    : dimensions(non_negative(size.x), non_negative(size.y)),
      data(std::make_unique<float[]>(float_count(dimensions))) {}

image_buffer::image_buffer(void const* source, extent size, std::uint64_t source_row_bytes,
                           std::uint32_t bytes_per_channel)
    : image_buffer(source, size, source_row_bytes, bytes_per_channel, thread_pool::instance()) {}

image_buffer::image_buffer(void const* source, extent size, std::uint64_t source_row_bytes,
                           std::uint32_t bytes_per_channel, thread_pool& pool)
    : dimensions(non_negative(size.x), non_negative(size.y)) {
    if (bytes_per_channel != 1 && bytes_per_channel != 2 && bytes_per_channel != 4) {
        data = std::make_unique<float[]>(float_count(dimensions));
        return;
    }
    // Every value is written below, so the zero fill would only cost a pass over memory.
    data = std::make_unique_for_overwrite<float[]>(float_count(dimensions));

    auto const* const from = static_cast<unsigned char const*>(source);
    float* const to = data.get();
    std::uint64_t const row_floats = static_cast<std::uint64_t>(dimensions.x) * channels;
    std::uint64_t const row_bytes = row_floats * sizeof(float);

    thread_pool::job_type convert;
    switch (bytes_per_channel) {
    case 1:
        convert = [&](thread_worker_data const& slice) {
            for (std::uint64_t y = slice.begin; y < slice.end; ++y) {
                unsigned char const* in = from + y * source_row_bytes;
                float* out = to + y * row_floats;
                for (std::uint64_t i = 0; i < row_floats; ++i)
                    out[i] = static_cast<float>(in[i]) * byte_scale;
            }
        };
        break;
    case 2:
        convert = [&](thread_worker_data const& slice) {
            for (std::uint64_t y = slice.begin; y < slice.end; ++y) {
                unsigned char const* in = from + y * source_row_bytes;
                float* out = to + y * row_floats;
                for (std::uint64_t i = 0; i < row_floats; ++i) {
                    // The host's rows need not keep 16-bit alignment.
                    std::uint16_t value;
                    std::memcpy(&value, in + i * 2, sizeof value);
                    out[i] = static_cast<float>(value) * word_scale;
                }
            }
        };
        break;
    default:
        convert = [&](thread_worker_data const& slice) {
            std::uint64_t const first = slice.begin;
            std::uint64_t const rows = slice.end - slice.begin;
            if (source_row_bytes == row_bytes) {
                if (rows != 0)
                    std::memcpy(to + first * row_floats, from + first * row_bytes,
                                rows * row_bytes);
                return;
            }
            for (std::uint64_t y = first; y < slice.end; ++y)
                std::memcpy(to + y * row_floats, from + y * source_row_bytes, row_bytes);
        };
        break;
    }

    pool.job = std::move(convert);
    pool.count = static_cast<std::uint32_t>(dimensions.y);
    pool.run();
}

thread_pool::job_type image_buffer::to_rgba8(std::uint8_t* destination) const {
    return [this, destination](thread_worker_data const& slice) {
        std::uint64_t const row_values = static_cast<std::uint64_t>(dimensions.x) * channels;
        for (std::uint64_t y = slice.begin; y < slice.end; ++y) {
            row_to_bytes(data.get() + y * row_values, destination + y * row_values, row_values);
        }
    };
}

} // namespace lxsdk::utils
