// A 3840 x 2160 landscape (sky, clouds, textured hills, grain) encoded as a capture PNG on
// the worker pool, against the encoding a system's PNG encoder makes at its defaults: the
// same frame on one thread, each row given whichever of the five filters leaves the
// smallest sum of absolute differences, deflated at zlib's default level. Both report the
// size of what they made; the capture's also its size as a share of the baseline's.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "lxsdk/utils/png_writer.h"
#include "tests/support/png_row_filter.h"
#include "tools/standin_host/frame_pattern.h"

using lxsdk::utils::png_writer;
using lxsdk::utils::thread_pool;

namespace {

constexpr std::int32_t frame_width = 3840;
constexpr std::int32_t frame_height = 2160;
constexpr std::size_t row_bytes = std::size_t{frame_width} * 4;

std::vector<std::uint8_t> const& rgba_frame() {
    static std::vector<std::uint8_t> const frame = [] {
        std::vector<std::uint8_t> pixels(row_bytes * frame_height);
        for (std::int32_t y = 0; y < frame_height; ++y) {
            for (std::int32_t x = 0; x < frame_width; ++x) {
                auto const argb = standin::landscape_pixel(x, y, frame_height);
                std::uint8_t* out = pixels.data() + static_cast<std::size_t>(y) * row_bytes +
                                    static_cast<std::size_t>(x) * 4;
                out[0] = argb[1];
                out[1] = argb[2];
                out[2] = argb[3];
                out[3] = argb[0];
            }
        }
        return pixels;
    }();
    return frame;
}

// The filtered rows with the per-row choice, deflated at the default level: the file's
// data but for its few bytes of chunks.
std::vector<std::uint8_t> adaptive_default_level(std::vector<std::uint8_t> const& pixels) {
    std::vector<std::uint8_t> filtered((row_bytes + 1) * frame_height);
    std::vector<std::uint8_t> const zero_row(row_bytes, 0);
    std::array<std::vector<std::uint8_t>, 5> tried;
    for (auto& t : tried)
        t.resize(row_bytes);
    for (std::size_t y = 0; y < frame_height; ++y) {
        std::uint8_t const* row = pixels.data() + y * row_bytes;
        std::uint8_t const* above = y > 0 ? row - row_bytes : zero_row.data();
        std::size_t best = 0;
        std::uint64_t best_sum = ~std::uint64_t{0};
        for (std::uint8_t filter = 0; filter < 5; ++filter) {
            std::uint64_t sum = 0;
            for (std::size_t i = 0; i < row_bytes; ++i) {
                int const a = i >= 4 ? row[i - 4] : 0;
                int const b = above[i];
                int const c = i >= 4 ? above[i - 4] : 0;
                int const predicted = test_support::png_predicted(filter, a, b, c);
                auto const value = static_cast<std::uint8_t>(row[i] - predicted);
                tried[filter][i] = value;
                sum += value < 128 ? value : 256u - value;
            }
            if (sum < best_sum) {
                best_sum = sum;
                best = filter;
            }
        }
        std::uint8_t* out = filtered.data() + y * (row_bytes + 1);
        out[0] = static_cast<std::uint8_t>(best);
        std::memcpy(out + 1, tried[best].data(), row_bytes);
    }
    uLongf size = compressBound(static_cast<uLong>(filtered.size()));
    std::vector<std::uint8_t> out(size);
    compress2(out.data(), &size, filtered.data(), static_cast<uLong>(filtered.size()),
              Z_DEFAULT_COMPRESSION);
    out.resize(size);
    return out;
}

void BM_png_capture(benchmark::State& state) {
    auto const& frame = rgba_frame();
    png_writer writer(thread_pool::instance());
    auto const read_row = [&frame](std::uint32_t y, std::uint8_t* out) {
        std::memcpy(out, frame.data() + y * row_bytes, row_bytes);
    };
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto const file = writer.encode(frame_width, frame_height, read_row);
        bytes = file.size();
        benchmark::DoNotOptimize(file.data());
    }
    state.counters["file_bytes"] = static_cast<double>(bytes);
    state.counters["size_vs_baseline"] =
        static_cast<double>(bytes) / static_cast<double>(adaptive_default_level(frame).size());
}
// Wall-clock time, since the work runs on the pool's threads.
BENCHMARK(BM_png_capture)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_png_capture_baseline(benchmark::State& state) {
    auto const& frame = rgba_frame();
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto const data = adaptive_default_level(frame);
        bytes = data.size();
        benchmark::DoNotOptimize(data.data());
    }
    state.counters["file_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_png_capture_baseline)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
