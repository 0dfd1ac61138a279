// A 3840 x 2160 frame with 16 bits per channel, as the host renders it, through both
// conversions of the frame capture. Each is compared with a plain copy of the bytes it
// reads, so the ratio says how far the conversion is from memory speed. A new float buffer
// is 132 MiB of fresh pages, and the system faults them in one by one as the workers
// first write them; a second pair converts into memory faulted in already, which shows
// what the conversion itself costs.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "lxsdk/utils/image_buffer.h"

using lxsdk::utils::image_buffer;
using lxsdk::utils::thread_pool;

namespace {

constexpr std::int32_t frame_width = 3840;
constexpr std::int32_t frame_height = 2160;
constexpr std::size_t frame_pixels = std::size_t{frame_width} * frame_height;
constexpr std::size_t argb16_row_bytes = std::size_t{frame_width} * 4 * 2;
constexpr std::size_t argb16_bytes = frame_pixels * 4 * 2;
constexpr std::size_t float_bytes = frame_pixels * 4 * sizeof(float);

std::vector<std::uint16_t> const& argb16_frame() {
    static std::vector<std::uint16_t> const frame = [] {
        std::vector<std::uint16_t> values(frame_pixels * 4);
        for (std::size_t i = 0; i < values.size(); ++i)
            values[i] = static_cast<std::uint16_t>((i * 2654435761u) % 32769);
        return values;
    }();
    return frame;
}

image_buffer const& float_frame() {
    static image_buffer const image(argb16_frame().data(), {frame_width, frame_height},
                                    argb16_row_bytes, 2);
    return image;
}

// The work runs on the pool's threads, so wall-clock time is what counts.
void BM_image_buffer_from_argb16(benchmark::State& state) {
    auto const& frame = argb16_frame();
    for (auto _ : state) {
        image_buffer const image(frame.data(), {frame_width, frame_height}, argb16_row_bytes, 2);
        benchmark::DoNotOptimize(image.pixels());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(argb16_bytes));
}
BENCHMARK(BM_image_buffer_from_argb16)->Unit(benchmark::kMillisecond)->UseRealTime();

void copy_argb16_frame(benchmark::State& state) {
    auto const& frame = argb16_frame();
    std::vector<std::uint8_t> copy(argb16_bytes);
    for (auto _ : state) {
        std::memcpy(copy.data(), frame.data(), argb16_bytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(argb16_bytes));
}

void BM_image_buffer_from_argb16_baseline(benchmark::State& state) {
    copy_argb16_frame(state);
}
BENCHMARK(BM_image_buffer_from_argb16_baseline)->Unit(benchmark::kMillisecond)->UseRealTime();

// The C library hands out blocks this large straight from the system and gives them back
// when they are freed, so every new buffer has to be faulted in. While this lives, freed
// memory stays with the allocator and every buffer after the first gets the pages of the
// one before. Afterwards that block is held aside, so that no later buffer of its size
// finds it faulted in.
class allocator_keeps_memory {
public:
    explicit allocator_keeps_memory(std::size_t block_size) : size(block_size) {
        std::free(held);
        held = nullptr;
        mallopt(M_MMAP_THRESHOLD, kept);
        mallopt(M_TRIM_THRESHOLD, kept);
    }
    ~allocator_keeps_memory() {
        mallopt(M_MMAP_THRESHOLD, library_default);
        mallopt(M_TRIM_THRESHOLD, library_default);
        held = std::malloc(size);
    }
    allocator_keeps_memory(allocator_keeps_memory const&) = delete;
    allocator_keeps_memory& operator=(allocator_keeps_memory const&) = delete;

private:
    static constexpr int kept = 1 << 30;
    static constexpr int library_default = 128 * 1024;
    static inline void* held = nullptr;
    std::size_t size;
};

void BM_image_buffer_from_argb16_faulted(benchmark::State& state) {
    allocator_keeps_memory const keeps(float_bytes);
    BM_image_buffer_from_argb16(state);
}
BENCHMARK(BM_image_buffer_from_argb16_faulted)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_image_buffer_from_argb16_faulted_baseline(benchmark::State& state) {
    copy_argb16_frame(state);
}
BENCHMARK(BM_image_buffer_from_argb16_faulted_baseline)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_to_rgba8(benchmark::State& state) {
    auto const& image = float_frame();
    std::vector<std::uint8_t> bytes(frame_pixels * 4);
    thread_pool& pool = thread_pool::instance();
    for (auto _ : state) {
        pool.job = image.to_rgba8(bytes.data());
        pool.count = frame_height;
        pool.run();
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(float_bytes));
}
BENCHMARK(BM_to_rgba8)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_to_rgba8_baseline(benchmark::State& state) {
    auto const& image = float_frame();
    std::vector<std::uint8_t> copy(float_bytes);
    for (auto _ : state) {
        std::memcpy(copy.data(), image.pixels(), float_bytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(float_bytes));
}
BENCHMARK(BM_to_rgba8_baseline)->Unit(benchmark::kMillisecond)->UseRealTime();

// A 3840 x 2160 frame of a 32-bit project, both conversions of a capture, on a pool of one
// worker against the pool of one worker per processor: the ratio is how much faster the
// frame converts on all of them. Both convert into memory faulted in already, so that the
// system's page faults, which the workers do not share out, do not hide the scaling.
std::vector<float> const& argb32_frame() {
    static std::vector<float> const frame = [] {
        std::vector<float> values(frame_pixels * 4);
        for (std::size_t i = 0; i < values.size(); ++i)
            values[i] = static_cast<float>((i * 2654435761u) % 1024) / 1000.0f;
        return values;
    }();
    return frame;
}

void convert_argb32_frame(benchmark::State& state, thread_pool& pool) {
    allocator_keeps_memory const keeps(float_bytes);
    auto const& frame = argb32_frame();
    std::vector<std::uint8_t> bytes(frame_pixels * 4);
    for (auto _ : state) {
        image_buffer const image(frame.data(), {frame_width, frame_height},
                                 std::uint64_t{frame_width} * 16, 4, pool);
        pool.job = image.to_rgba8(bytes.data());
        pool.count = frame_height;
        pool.run();
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(float_bytes));
}

void BM_argb32_frame_on_one_worker(benchmark::State& state) {
    thread_pool one(1);
    convert_argb32_frame(state, one);
}
BENCHMARK(BM_argb32_frame_on_one_worker)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_argb32_frame_on_one_worker_baseline(benchmark::State& state) {
    convert_argb32_frame(state, thread_pool::instance());
}
BENCHMARK(BM_argb32_frame_on_one_worker_baseline)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
