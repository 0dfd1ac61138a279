// Unpacking a package of 20 files totalling 64 MiB from memory (the Windows installer's
// way) against the least that any reader has to do: inflating each stream in one call and
// writing each file whole, into the same folder. The files go to /dev/shm when there is
// one, so that a disk's speed does not drown the reader's. A second pair isolates the
// reader's inflate calls, 16 KiB of input into 16 KiB of output at a time, against one
// call per stream, both into memory.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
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
    // The top four bits of the seed pick the word, so the table must keep exactly 16 entries.
    static char const* const words[] = {
        "panel ", "layer ",  "effect ",      "var ",    "= ", "function(", ") {\n",  "return ",
        "0.5, ",  "true;\n", "composition ", "preset ", "\t", "// ",       "alert(", "'"};
    std::string text;
    // The last append starts at size - 1 at the latest and adds at most 12 characters of word and
    // 5 digits, which ends at size + 16, so the text never has to grow its storage.
    text.reserve(size + 16);
    while (text.size() < size) {
        seed = seed * 1664525u + 1013904223u;
        text += words[seed >> 28];
        // The low byte is below 40 for 40 of its 256 values, so about one word in six is followed
        // by a number.
        if ((seed & 0xFF) < 40)
            text += std::to_string(seed % 100000);
    }
    text.resize(size);
    return text;
}

// Where one file's zlib stream lies in the package; offset counts from the first byte of the
// package.
struct stream_ref {
    std::uint32_t offset;
    std::uint32_t packed_size;
    std::uint32_t size;
};

// The streams are in the order the files were added, and they hold offsets rather than pointers,
// so they stay valid when the bytes move with the struct.
struct bench_package {
    std::string bytes;
    std::vector<stream_ref> streams;
};

// Built at the first call and shared by all benchmarks here, which call it before their loops, so
// packing is never timed.
bench_package const& package() {
    static bench_package const built = [] {
        lxpack::package_writer writer;
        writer.add_folder("bench");
        for (std::size_t i = 0; i < file_count; ++i) {
            // The last file takes the remainder: 19 files of 3,355,443 bytes and one of 3,355,447
            // make 67,108,864.
            std::size_t const size =
                i + 1 < file_count ? total_bytes / file_count
                                   : total_bytes - (file_count - 1) * (total_bytes / file_count);
            // A seed of its own gives each file different content that is still the same in every
            // run.
            writer.add_file("bench\\file" + std::to_string(i) + ".txt",
                            file_content(size, static_cast<std::uint32_t>(i + 1)), 0, 0);
        }
        bench_package result{writer.bytes(), {}};
        // Past the magic, the folder count and the one folder entry "bench".
        auto const* const bytes = reinterpret_cast<unsigned char const*>(result.bytes.data());
        // The 5 is the length of "bench", so the sum of 21 holds only for a single folder of that
        // name.
        std::size_t at = 4 + 4 + 4 + 5 + 4;
        for (std::size_t i = 0; i < file_count; ++i) {
            // A file entry starts with the length of its name and the name itself:
            // "bench\file0.txt" has 15 characters, so its fields start 19 bytes further on.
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
        // mkdtemp writes the final name over the X's in place. If it fails, root stays empty and
        // the destructor removes nothing.
        if (mkdtemp(pattern.data()))
            root = pattern;
    }
    ~scratch_folder() {
        // With an error code remove_all reports a failure instead of throwing, which a destructor
        // must not do.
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
    // Made before the loop and removed after it, so neither is timed; all iterations unpack into
    // the same destination.
    scratch_folder scratch;
    lxsdk::filesystem::file_path const destination((scratch.path() / "dest").string());
    for (auto _ : state) {
        int const result = lxsdk::utils::lxpacker::unpack_files(bench.bytes.data(),
                                                                bench.bytes.size(), destination);
        if (result != lxsdk::utils::lxpacker::ok) {
            // SkipWithError only marks the run as failed; the loop has to be left by hand.
            state.SkipWithError("unpacking failed");
            break;
        }
    }
    // Counts unpacked bytes, as the other benchmarks here do, so their rates can be compared
    // directly.
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(total_bytes));
}
BENCHMARK(BM_unpack)->Unit(benchmark::kMillisecond)->UseRealTime();

bool inflate_whole(bench_package const& bench, stream_ref const& stream, unsigned char* output) {
    // Goes in as the room in output and comes back as the bytes written. A stream that is too long
    // fails in uncompress, one that is too short fails the comparison below.
    uLongf size = stream.size;
    int const status = uncompress(
        output, &size, reinterpret_cast<Bytef const*>(bench.bytes.data() + stream.offset),
        stream.packed_size);
    return status == Z_OK && size == stream.size;
}

// The reader's calls: input copied in steps of step_size bytes, output taken in steps of
// step_size bytes, here to consecutive places in memory.
bool inflate_in_steps(bench_package const& bench, stream_ref const& stream, unsigned char* output) {
    using lxsdk::utils::lxpacker::detail::step_size;
    // One buffer for all calls, so two threads must not run this at once.
    static unsigned char input[step_size];
    // The zeroed allocator fields make zlib use its own allocation functions.
    z_stream inflater{};
    if (inflateInit(&inflater) != Z_OK)
        return false;
    char const* packed = bench.bytes.data() + stream.offset;
    std::uint32_t remaining = stream.packed_size;
    int status = Z_OK;
    // Z_BUF_ERROR is no failure here: when the output fills exactly as the input runs out, the
    // inner loop calls inflate once more with nothing to do, and the next chunk lets it go on.
    while ((status == Z_OK || status == Z_BUF_ERROR) && remaining != 0) {
        std::uint32_t const chunk = std::min(remaining, step_size);
        std::memcpy(input, packed, chunk);
        packed += chunk;
        remaining -= chunk;
        inflater.next_in = input;
        inflater.avail_in = chunk;
        // A full output step may mean that more is waiting, so the same input is drained before
        // the next chunk replaces it. A chunk that inflates to 40 KiB takes three rounds: 16, 16
        // and 8 KiB.
        do {
            inflater.next_out = output;
            inflater.avail_out = step_size;
            status = inflate(&inflater, Z_NO_FLUSH);
            // Moves on by what was written, so the next step follows without a gap.
            output += step_size - inflater.avail_out;
        } while (status == Z_OK && inflater.avail_out == 0);
    }
    inflateEnd(&inflater);
    // Input that ends before the stream does leaves another status and counts as a failure.
    return status == Z_STREAM_END;
}

void BM_unpack_baseline(benchmark::State& state) {
    bench_package const& bench = package();
    scratch_folder scratch;
    // An ofstream creates no folders, so the one for the files has to exist before the loop.
    std::filesystem::create_directories(scratch.path() / "dest" / "bench");
    // Room for the whole package, though each file starts again at the front. The vector fills it
    // with zeros, so its pages are touched before timing starts.
    std::vector<unsigned char> output(total_bytes);
    for (auto _ : state) {
        for (std::size_t i = 0; i < file_count; ++i) {
            stream_ref const& stream = bench.streams[i];
            // Closed at the end of each pass, so flushing the file is part of the measured time.
            std::ofstream file(scratch.path() / "dest" / "bench" /
                                   ("file" + std::to_string(i) + ".txt"),
                               std::ios::binary | std::ios::trunc);
            if (!inflate_whole(bench, stream, output.data()) ||
                !file.write(reinterpret_cast<char const*>(output.data()), stream.size)) {
                state.SkipWithError("inflating or writing failed");
                return;
            }
        }
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(total_bytes));
}
BENCHMARK(BM_unpack_baseline)->Unit(benchmark::kMillisecond)->UseRealTime();

// The inflating function is a template argument, so both variants run the same loop and differ
// only in that call.
template <bool (*inflate_stream)(bench_package const&, stream_ref const&, unsigned char*)>
void inflate_to_memory(benchmark::State& state) {
    bench_package const& bench = package();
    std::vector<unsigned char> output(total_bytes);
    for (auto _ : state) {
        // Each iteration starts at the front again and lays the streams end to end; their sizes
        // add up to exactly the buffer.
        unsigned char* next = output.data();
        for (stream_ref const& stream : bench.streams) {
            if (!inflate_stream(bench, stream, next)) {
                state.SkipWithError("inflating failed");
                return;
            }
            next += stream.size;
        }
        // Together these make the compiler treat the inflated bytes as read, so it cannot drop the
        // writes.
        benchmark::DoNotOptimize(output.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(total_bytes));
}

void BM_inflate_steps(benchmark::State& state) {
    inflate_to_memory<inflate_in_steps>(state);
}
BENCHMARK(BM_inflate_steps)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_inflate_steps_baseline(benchmark::State& state) {
    inflate_to_memory<inflate_whole>(state);
}
BENCHMARK(BM_inflate_steps_baseline)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
