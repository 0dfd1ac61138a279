#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "lxsdk/filesystem/file_path.h"
#include "lxsdk/filesystem/mapped_file.h"
#include "lxsdk/utils/non_copyable.h"
#include "lxsdk/utils/string_view.h"

namespace lxsdk::utils {

// A persistent key-to-blob store of two memory-mapped files: the data file holds the blobs
// back to back, the index file (the data file's name + ".header") a 24-byte header and one
// 200-byte record per blob. Least recently used blobs are evicted when the data would pass
// the limit written in the index. Every operation holds the cache's mutex.
//
// The index is read as untrusted input: anyone who can write the data folder can write it.
// A damaged or foreign index is replaced by an empty one; single bad records are dropped.
class mapped_cache : non_copyable_non_moveable {
public:
    // A blob in place in the mapped data file, valid until the next operation on the cache.
    struct blob {
        std::byte const* data = nullptr;
        std::uint64_t size = 0;
    };

    mapped_cache();
    ~mapped_cache();

    // Only a closed cache takes a path; the cache opens it at the first read or write.
    void set_path(filesystem::file_path const& data_file);

    // {nullptr, 0} for an unknown name, an empty name or a cache that cannot be opened.
    blob read(string_view name);

    // Stores a copy of the bytes under the name, replacing its earlier blob. Nothing is
    // stored for an empty name, no bytes, a blob larger than the data limit, or when the
    // files cannot be grown or mapped.
    void write(string_view name, void const* bytes, std::uint64_t byte_count);

    // Both leave the cache closed, needing a new set_path; clear also deletes both files.
    void close();
    void clear();

private:
    enum : int { state_failed = 0, state_closed = 2, state_path_set = 3, state_open = 5 };

    struct record {
        std::string key;
        std::uint64_t offset = 0;
        std::uint64_t size = 0;
        double last_access = 0;
        double inserted = 0;
        std::uint64_t slot = 0;
    };
    struct entry;
    using offset_list = std::multimap<std::uint64_t, entry*>;
    using use_list = std::list<entry*>;
    struct entry {
        record copy;
        offset_list::iterator by_offset_position;
        use_list::iterator by_use_position;
    };

    bool open_files();
    bool load_index();
    bool rebuild();
    void release();
    void fail();

    std::uint64_t slot_capacity() const;
    std::byte* slot_bytes(std::uint64_t slot) const;
    std::optional<std::uint64_t> free_space(std::uint64_t byte_count);
    void evict(entry& victim);
    entry& add_entry(record copy);

    std::mutex lock;
    int state = state_closed;
    filesystem::file_path data_path;
    filesystem::file_path index_path;
    std::unique_ptr<filesystem::mapped_file> data_file;
    std::unique_ptr<filesystem::mapped_file> index_file;
    std::unordered_map<std::string, entry> entries;
    offset_list by_offset;
    use_list by_use;

    // Kept here rather than re-read from the mapping, which another process may change.
    std::uint64_t data_limit;
    std::uint64_t record_count = 0;
};

} // namespace lxsdk::utils
