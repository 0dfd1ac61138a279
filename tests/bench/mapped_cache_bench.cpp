// Storing and fetching 100 KiB blobs (a thumbnail's size) against copying as many bytes.
// The names cycle through 256 blobs, 25 MiB, and so do the copies: a copy that reused one
// block would run from the processor's nearest caches while the cache goes through all 256.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "lxsdk/utils/mapped_cache.h"
#include "tests/support/temp_folder.h"

namespace {

constexpr std::size_t blob_size = 100 * 1024;
// The names cycle, so that every write replaces an entry and the files stop growing.
constexpr std::size_t name_count = 256;

// Bytes that start on a page boundary, as the cache's blobs here do in their mapped region.
// memcpy's speed depends on where target and source lie relative to each other (a target
// 16 bytes past its source within a page copies several times slower on some processors),
// so buffers placed by the allocator would decide the ratios from one run to the next.
class page_aligned_bytes {
public:
    explicit page_aligned_bytes(std::size_t size, char fill = 0)
        : storage(size + page_size, fill),
          start(storage.data() +
                (page_size - reinterpret_cast<std::uintptr_t>(storage.data()) % page_size) %
                    page_size) {}
    char* data() { return start; }
    char const* data() const { return start; }

private:
    static constexpr std::size_t page_size = 4096;
    std::vector<char> storage;
    char* start;
};

std::vector<std::string> capture_names() {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < name_count; ++i)
        names.push_back("C:\\Captures\\capture_" + std::to_string(i) + ".png");
    return names;
}

void BM_mapped_cache_write(benchmark::State& state) {
    lxsdk::filesystem::testing::temp_folder folder;
    lxsdk::utils::mapped_cache cache;
    cache.set_path(folder / "effects_cache");
    page_aligned_bytes const blob(blob_size, 'x');
    auto const names = capture_names();
    cache.write("opens the files", blob.data(), blob_size);
    std::size_t i = 0;
    for (auto _ : state) {
        cache.write(names[i++ % name_count], blob.data(), blob_size);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(blob_size));
}
BENCHMARK(BM_mapped_cache_write);

// The same blob into each of the 256 places in turn.
void BM_mapped_cache_write_baseline(benchmark::State& state) {
    page_aligned_bytes const blob(blob_size, 'x');
    page_aligned_bytes targets(blob_size * name_count);
    std::size_t i = 0;
    for (auto _ : state) {
        std::memcpy(targets.data() + i++ % name_count * blob_size, blob.data(), blob_size);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(blob_size));
}
BENCHMARK(BM_mapped_cache_write_baseline);

void BM_mapped_cache_read(benchmark::State& state) {
    lxsdk::filesystem::testing::temp_folder folder;
    lxsdk::utils::mapped_cache cache;
    cache.set_path(folder / "effects_cache");
    page_aligned_bytes const blob(blob_size, 'x');
    auto const names = capture_names();
    for (auto const& name : names)
        cache.write(name, blob.data(), blob_size);
    page_aligned_bytes target(blob_size);
    std::size_t i = 0;
    for (auto _ : state) {
        auto const found = cache.read(names[i++ % name_count]);
        std::memcpy(target.data(), found.data, static_cast<std::size_t>(found.size));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(blob_size));
}
BENCHMARK(BM_mapped_cache_read);

// Each of the 256 blobs in turn into one target, as the reads above.
void BM_mapped_cache_read_baseline(benchmark::State& state) {
    page_aligned_bytes const blobs(blob_size * name_count, 'x');
    page_aligned_bytes target(blob_size);
    std::size_t i = 0;
    for (auto _ : state) {
        std::memcpy(target.data(), blobs.data() + i++ % name_count * blob_size, blob_size);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(blob_size));
}
BENCHMARK(BM_mapped_cache_read_baseline);

} // namespace
