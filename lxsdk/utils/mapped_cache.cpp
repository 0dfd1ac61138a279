#include "lxsdk/utils/mapped_cache.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>
#include <utility>
#include <vector>

#include "lxsdk/filesystem/files.h"

namespace lxsdk::utils {

namespace {

static_assert(std::endian::native == std::endian::little,
              "the index is read and written in the machine's byte order");

constexpr char magic[8] = {'L', 'X', 'M', 'P', 'C', 0, 0, 0};
constexpr std::uint64_t header_size = 24;
constexpr std::uint64_t record_size = 200;
constexpr std::uint64_t initial_record_count = 50;
constexpr std::uint64_t initial_index_size = header_size + initial_record_count * record_size;
constexpr std::uint64_t index_growth = 10 * record_size;
constexpr std::uint64_t initial_data_size = 5ull << 20;
constexpr std::uint64_t data_growth = 10ull << 20;
constexpr std::uint64_t default_data_limit = 500ull << 20;

// Header fields.
constexpr std::size_t header_limit_at = 8;
constexpr std::size_t header_count_at = 16;

// Record fields.
constexpr std::size_t key_field_size = 152;
constexpr std::size_t max_key_length = 148;
constexpr std::size_t offset_at = 152;
constexpr std::size_t size_at = 160;
constexpr std::size_t last_access_at = 168;
constexpr std::size_t inserted_at = 176;
constexpr std::size_t slot_at = 184;
constexpr std::size_t in_use_at = 192;

// Long names keep their end, where file names differ; the hash of the whole name tells
// apart names that share it.
constexpr std::size_t key_prefix_length = 128;

template <class T>
T load(std::byte const* at) {
    T value;
    std::memcpy(&value, at, sizeof(value));
    return value;
}

template <class T>
void store(std::byte* at, T value) {
    std::memcpy(at, &value, sizeof(value));
}

std::string make_key(string_view name) {
    std::string_view const text = name.std();
    std::string_view const prefix =
        text.size() <= key_prefix_length ? text : text.substr(text.size() - key_prefix_length);
    std::uint64_t hash = 14695981039346656037ull;
    for (char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    hash ^= hash >> 32;
    return std::string(prefix) + std::to_string(hash);
}

double now_microseconds() {
    using microseconds = std::chrono::duration<double, std::micro>;
    return std::chrono::duration_cast<microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// A record of a foreign index is taken only when its key is terminated within the field
// and short enough to have been written by this cache, and its blob lies inside the data
// file.
std::optional<std::string> checked_key(std::byte const* slot) {
    void const* end = std::memchr(slot, 0, key_field_size);
    if (!end)
        return std::nullopt;
    auto const length = static_cast<std::size_t>(static_cast<std::byte const*>(end) - slot);
    if (length > max_key_length)
        return std::nullopt;
    return std::string(reinterpret_cast<char const*>(slot), length);
}

bool blob_inside(std::uint64_t offset, std::uint64_t size, std::uint64_t data_size) {
    return size != 0 && offset <= data_size && size <= data_size - offset;
}

} // namespace

mapped_cache::mapped_cache() : data_limit(default_data_limit) {}

mapped_cache::~mapped_cache() = default;

void mapped_cache::set_path(filesystem::file_path const& data_file_path) {
    std::lock_guard guard(lock);
    if (state != state_closed)
        return;
    data_path = data_file_path;
    index_path = data_file_path.add_extension("header");
    state = state_path_set;
}

mapped_cache::blob mapped_cache::read(string_view name) {
    if (name.empty())
        return {};
    std::lock_guard guard(lock);
    if (!open_files())
        return {};
    auto const found = entries.find(make_key(name));
    if (found == entries.end())
        return {};
    entry& hit = found->second;
    auto const start = data_file->map(hit.copy.offset, hit.copy.size);
    if (!start) {
        fail();
        return {};
    }
    double const now = now_microseconds();
    hit.copy.last_access = now;
    store(slot_bytes(hit.copy.slot) + last_access_at, now);
    by_use.splice(by_use.begin(), by_use, hit.by_use_position);
    return {data_file->view() + (hit.copy.offset - *start), hit.copy.size};
}

void mapped_cache::write(string_view name, void const* bytes, std::uint64_t byte_count) {
    if (name.empty() || !bytes || byte_count == 0)
        return;
    std::lock_guard guard(lock);
    if (!open_files())
        return;
    // Such a blob could never fit, and making room for it would evict everything.
    if (byte_count > data_limit)
        return;

    std::string key = make_key(name);
    if (auto const old = entries.find(key); old != entries.end())
        evict(old->second);

    std::uint64_t slot = 0;
    while (slot < record_count && load<std::uint32_t>(slot_bytes(slot) + in_use_at) != 0)
        ++slot;

    auto const offset = free_space(byte_count);
    if (!offset)
        return;

    if (slot >= slot_capacity() && !index_file->resize(index_file->size() + index_growth)) {
        fail();
        return;
    }

    // free_space keeps offset + byte_count within the limit, so the sum cannot overflow.
    std::uint64_t const end = *offset + byte_count;
    std::uint64_t const data_size = data_file->size();
    if (data_size < end) {
        if (end > std::numeric_limits<std::uint64_t>::max() - data_growth) {
            fail();
            return;
        }
        std::uint64_t const missing = end - data_size;
        std::uint64_t const steps = missing / data_growth + (missing % data_growth != 0 ? 1 : 0);
        if (!data_file->resize(data_size + steps * data_growth, true)) {
            fail();
            return;
        }
    }

    record_count = slot_capacity();
    store(index_file->view() + header_count_at, record_count);

    auto const start = data_file->map(*offset, byte_count);
    if (!start) {
        fail();
        return;
    }
    std::memcpy(data_file->view() + (*offset - *start), bytes, byte_count);

    // The slot is marked in use only now that its blob is complete: a crash before this
    // point leaves a free slot, never a record that points at garbage.
    double const now = now_microseconds();
    std::byte* const fields = slot_bytes(slot);
    std::memset(fields, 0, record_size);
    std::memcpy(fields, key.data(), key.size());
    store(fields + offset_at, *offset);
    store(fields + size_at, byte_count);
    store(fields + last_access_at, now);
    store(fields + inserted_at, now);
    store(fields + slot_at, slot);
    store(fields + in_use_at, std::uint32_t{1});

    entry& added = add_entry({std::move(key), *offset, byte_count, now, now, slot});
    by_use.splice(by_use.begin(), by_use, added.by_use_position);
}

void mapped_cache::close() {
    std::lock_guard guard(lock);
    if (state == state_closed)
        return;
    release();
    state = state_closed;
}

void mapped_cache::clear() {
    std::lock_guard guard(lock);
    if (state == state_closed)
        return;
    // Unmapped and closed first: Windows deletes no file that is still open.
    release();
    state = state_closed;
    filesystem::remove_file(index_path);
    filesystem::remove_file(data_path);
}

bool mapped_cache::open_files() {
    if (state == state_open)
        return true;
    if (state != state_path_set)
        return false;
    index_file =
        std::make_unique<filesystem::mapped_file>(index_path, filesystem::mapped_file::mode_write);
    // Only the data file's size is needed until a blob is touched, and then only its region.
    data_file = std::make_unique<filesystem::mapped_file>(
        data_path, filesystem::mapped_file::mode_write, 0, true);
    if ((index_file->view() && data_file->is_open() && load_index()) || rebuild()) {
        state = state_open;
        return true;
    }
    fail();
    return false;
}

bool mapped_cache::load_index() {
    std::byte* const view = index_file->view();
    std::uint64_t const file_size = index_file->size();
    if (!view || file_size < header_size || std::memcmp(view, magic, sizeof(magic)) != 0)
        return false;
    std::uint64_t const limit = load<std::uint64_t>(view + header_limit_at);
    std::uint64_t const count = load<std::uint64_t>(view + header_count_at);
    if (limit == 0 || count > (file_size - header_size) / record_size)
        return false;

    data_limit = limit;
    record_count = count;
    std::uint64_t const data_size = data_file->size();
    std::vector<entry*> loaded;
    for (std::uint64_t slot = 0; slot < count; ++slot) {
        std::byte* const fields = slot_bytes(slot);
        if (load<std::uint32_t>(fields + in_use_at) == 0)
            continue;
        auto key = checked_key(fields);
        // The slot is the record's position; the stored slot number is not trusted.
        record copy{key ? std::move(*key) : std::string(), load<std::uint64_t>(fields + offset_at),
                    load<std::uint64_t>(fields + size_at), load<double>(fields + last_access_at),
                    load<double>(fields + inserted_at),    slot};
        if (!key || !blob_inside(copy.offset, copy.size, data_size) || entries.contains(copy.key)) {
            // Freed, so that the slot is reused and the record never comes back.
            std::memset(fields, 0, record_size);
            continue;
        }
        loaded.push_back(&add_entry(std::move(copy)));
    }

    // Most recently used first; equal times keep slot order. A stored time that is not a
    // number counts as the oldest, which keeps the ordering strict.
    auto const age_key = [](entry const* e) {
        double const t = e->copy.last_access;
        return std::isnan(t) ? -std::numeric_limits<double>::infinity() : t;
    };
    std::stable_sort(loaded.begin(), loaded.end(),
                     [&](entry const* a, entry const* b) { return age_key(a) > age_key(b); });
    by_use.clear();
    for (entry* e : loaded)
        e->by_use_position = by_use.insert(by_use.end(), e);
    return true;
}

bool mapped_cache::rebuild() {
    release();
    filesystem::remove_file(index_path);
    filesystem::remove_file(data_path);
    index_file = std::make_unique<filesystem::mapped_file>(
        index_path, filesystem::mapped_file::mode_write, initial_index_size, false, true);
    data_file = std::make_unique<filesystem::mapped_file>(
        data_path, filesystem::mapped_file::mode_write, initial_data_size, true, true);
    if (!index_file->view() || index_file->size() != initial_index_size || !data_file->is_open() ||
        data_file->size() != initial_data_size)
        return false;
    std::byte* const view = index_file->view();
    std::memcpy(view, magic, sizeof(magic));
    store(view + header_limit_at, default_data_limit);
    store(view + header_count_at, initial_record_count);
    return load_index();
}

void mapped_cache::release() {
    by_use.clear();
    by_offset.clear();
    entries.clear();
    index_file.reset();
    data_file.reset();
    record_count = 0;
    data_limit = default_data_limit;
}

void mapped_cache::fail() {
    release();
    state = state_failed;
}

std::uint64_t mapped_cache::slot_capacity() const {
    std::uint64_t const size = index_file->size();
    return size < header_size ? 0 : (size - header_size) / record_size;
}

std::byte* mapped_cache::slot_bytes(std::uint64_t slot) const {
    return index_file->view() + header_size + slot * record_size;
}

std::optional<std::uint64_t> mapped_cache::free_space(std::uint64_t byte_count) {
    for (;;) {
        std::uint64_t position = 0;
        for (auto const& [offset, e] : by_offset) {
            if (offset >= position && offset - position >= byte_count)
                break;
            // A foreign index may hold overlapping blobs; the walk never steps back.
            position = std::max(position, offset + e->copy.size);
        }
        if (position <= data_limit && byte_count <= data_limit - position)
            return position;
        if (by_use.empty())
            return std::nullopt;
        evict(*by_use.back());
    }
}

void mapped_cache::evict(entry& victim) {
    std::memset(slot_bytes(victim.copy.slot), 0, record_size);
    by_offset.erase(victim.by_offset_position);
    by_use.erase(victim.by_use_position);
    entries.erase(entries.find(victim.copy.key));
}

mapped_cache::entry& mapped_cache::add_entry(record copy) {
    std::string key = copy.key;
    entry& added = entries.emplace(std::move(key), entry{std::move(copy), {}, {}}).first->second;
    added.by_offset_position = by_offset.emplace(added.copy.offset, &added);
    added.by_use_position = by_use.insert(by_use.end(), &added);
    return added;
}

} // namespace lxsdk::utils
