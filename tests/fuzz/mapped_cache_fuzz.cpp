// Any bytes as the cache's index beside a small data file: opening, reading, writing and
// evicting stay inside the two files, and a blob just written reads back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "lxsdk/utils/mapped_cache.h"
#include "tests/fuzz/fuzz_work_folder.h"

namespace {

constexpr std::size_t data_size = 64 * 1024;

void write_file(std::filesystem::path const& path, char const* bytes, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes, static_cast<std::streamsize>(size));
}

void check(bool condition) {
    if (!condition)
        std::abort();
}

volatile unsigned touched;

// Every byte of a blob is touched, so that one reaching outside its mapping faults here.
void touch(lxsdk::utils::mapped_cache::blob found) {
    if (!found.data)
        return;
    unsigned sum = 0;
    for (std::uint64_t i = 0; i < found.size; ++i)
        sum += static_cast<unsigned>(found.data[i]);
    touched = sum;
}

// A blob above the index's data limit is refused, and an older blob of the name stays; any
// other write that leaves something under the name leaves exactly its bytes.
void write_and_check(lxsdk::utils::mapped_cache& cache, char const* name, std::string const& blob,
                     std::uint64_t input_limit) {
    cache.write(name, blob.data(), blob.size());
    auto const found = cache.read(name);
    if (found.data && blob.size() <= input_limit)
        check(found.size == blob.size() && std::memcmp(found.data, blob.data(), blob.size()) == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    auto const data_file = fuzz::work_folder("mapped_cache_fuzz") / "effects_cache";
    auto const index_file = fuzz::work_folder("mapped_cache_fuzz") / "effects_cache.header";
    write_file(index_file, reinterpret_cast<char const*>(data), size);
    static std::string const pattern = [] {
        std::string bytes(data_size, '\0');
        for (std::size_t i = 0; i < data_size; ++i)
            bytes[i] = static_cast<char>(i * 31 + 7);
        return bytes;
    }();
    write_file(data_file, pattern.data(), pattern.size());

    // A foreign index that is not accepted is rebuilt with the 500 MiB limit.
    std::uint64_t input_limit = ~std::uint64_t{0};
    if (size >= 16 && std::memcmp(data, "LXMPC\0\0\0", 8) == 0)
        std::memcpy(&input_limit, data + 8, sizeof(input_limit));

    lxsdk::utils::mapped_cache cache;
    cache.set_path(data_file.string());
    // "a" and "b" are the names whose keys the seed index holds.
    touch(cache.read("a"));
    touch(cache.read("b"));
    write_and_check(cache, "c", std::string(300, 'c'), input_limit);
    write_and_check(cache, "a", std::string(2000, 'a'), input_limit);
    touch(cache.read("b"));
    cache.close();
    return 0;
}
