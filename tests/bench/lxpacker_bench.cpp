// Unpacking a package of 20 files totalling 64 MiB from memory (the Windows installer's
// way) against inflating the same streams straight into memory, so the ratio is the cost
// of the 16 KiB steps and of writing the files. The files go to /dev/shm when there is
// one, so that a disk's speed does not drown the reader's.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "lxsdk/utils/lxpacker.h"
#include "lxsdk/utils/package_format.h"
#include "tools/lxpack/package_writer.h"

namespace {

constexpr std::size_t file_count = 20;
constexpr std::size_t total_bytes = 64u << 20;

// Text-like content that deflates to about a third, as scripts and data files do.
std::string file_content(std::size_t size, std::uint32_t seed) {
    static char const* const words[] = {
        "panel ", "layer ",  "effect ",      "var ",    "= ", "function(", ") {\n",  "return ",
        "0.5, ",  "true;\n", "composition ", "preset ", "\t", "// ",       "alert(", "'"};
    std::string text;
    text.reserve(size + 16);
    while (text.size() < size) {
        seed = seed * 1664525u + 1013904223u;
        text += words[seed >> 28];
        if ((seed & 0xFF) < 40)
            text += std::to_string(seed % 100000);
    }
    text.resize(size);
    return text;
}

struct stream_ref {
    std::uint32_t offset;
    std::uint32_t packed_size;
    std::uint32_t size;
};

struct bench_package {
    std::string bytes;
    std::vector<stream_ref> streams;
};

bench_package const& package() {
    static bench_package const built = [] {
        lxpack::package_writer writer;
        writer.add_folder("bench");
        for (std::size_t i = 0; i < file_count; ++i) {
            std::size_t const size =
                i + 1 < file_count ? total_bytes / file_count
                                   : total_bytes - (file_count - 1) * (total_bytes / file_count);
            writer.add_file("bench\\file" + std::to_string(i) + ".txt",
                            file_content(size, static_cast<std::uint32_t>(i + 1)), 0, 0);
        }
        bench_package result{writer.bytes(), {}};
        // Past the magic, the folder count and the one folder entry "bench".
        auto const* const bytes = reinterpret_cast<unsigned char const*>(result.bytes.data());
        std::size_t at = 4 + 4 + 4 + 5 + 4;
        for (std::size_t i = 0; i < file_count; ++i) {
            at += 4 + lxsdk::utils::lxpacker::detail::get_u32(bytes + at);
            auto const fields = lxsdk::utils::lxpacker::detail::get_file_fields(bytes + at);
            at += lxsdk::utils::lxpacker::detail::file_fields_size;
            result.streams.push_back({fields.data_offset, fields.packed_size, fields.size});
        }
        return result;
    }();
    return built;
}

class scratch_folder {
public:
    scratch_folder() {
        std::string pattern = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : P_tmpdir;
        pattern += "/lxpacker-bench-XXXXXX";
        if (mkdtemp(pattern.data()))
            root = pattern;
    }
    ~scratch_folder() {
        std::error_code ignored;
        if (!root.empty())
            std::filesystem::remove_all(root, ignored);
    }
    std::filesystem::path const& path() const { return root; }

private:
    std::filesystem::path root;
};

void BM_unpack(benchmark::State& state) {
    bench_package const& bench = package();
    scratch_folder scratch;
    lxsdk::filesystem::file_path const destination((scratch.path() / "dest").string());
    for (auto _ : state) {
        int const result = lxsdk::utils::lxpacker::unpack_files(bench.bytes.data(),
                                                                bench.bytes.size(), destination);
        if (result != lxsdk::utils::lxpacker::ok) {
            state.SkipWithError("unpacking failed");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(total_bytes));
}
BENCHMARK(BM_unpack)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_unpack_baseline(benchmark::State& state) {
    bench_package const& bench = package();
    std::vector<unsigned char> output(total_bytes);
    for (auto _ : state) {
        for (stream_ref const& stream : bench.streams) {
            uLongf size = stream.size;
            int const status =
                uncompress(output.data(), &size,
                           reinterpret_cast<Bytef const*>(bench.bytes.data() + stream.offset),
                           stream.packed_size);
            if (status != Z_OK || size != stream.size) {
                state.SkipWithError("inflating failed");
                return;
            }
        }
        benchmark::DoNotOptimize(output.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(total_bytes));
}
BENCHMARK(BM_unpack_baseline)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
