#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "lxsdk/base/handle_traits_win.h"
#include "lxsdk/utils/mapped_cache.h"
#include "tests/support/temp_folder.h"

using lxsdk::filesystem::file_path;
using lxsdk::utils::mapped_cache;
using namespace lxsdk::filesystem::testing;

namespace {

// What a second host running at the same time does to the cache's files: it holds them
// open, sharing nothing, so that this process cannot open them at all.
class held_file {
public:
    explicit held_file(file_path const& path)
        : handle(CreateFileW(path.native().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr)) {}

    bool held() const { return static_cast<bool>(handle); }
    void release() { handle.reset(); }

private:
    lxsdk::utils::file_handle handle;
};

std::string read_blob(mapped_cache& cache, std::string const& name) {
    auto const found = cache.read(name);
    return found.data ? std::string(reinterpret_cast<char const*>(found.data), found.size)
                      : std::string();
}

TEST(MappedCacheWindows, FilesHeldByAnotherProcessAreNeitherDeletedNorRebuilt) {
    temp_folder folder;
    file_path const data = folder / "effects_cache";
    file_path const index = folder / "effects_cache.header";
    mapped_cache cache;
    cache.set_path(data);
    std::string const blob = "thumbnail";
    cache.write("a", blob.data(), blob.size());
    cache.close();

    for (file_path const& path : {data, index}) {
        std::string const index_bytes = read_file(index);
        held_file other(path);
        ASSERT_TRUE(other.held());
        cache.set_path(data);
        EXPECT_EQ(read_blob(cache, "a"), "") << path.to_string();
        cache.write("b", blob.data(), blob.size());
        cache.close();
        other.release();
        EXPECT_TRUE(read_file(index) == index_bytes) << path.to_string();

        cache.set_path(data);
        EXPECT_EQ(read_blob(cache, "a"), blob) << "the blob outlives a busy moment";
        cache.close();
    }
}

} // namespace
