#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "lxsdk/utils/mapped_cache.h"
#include "tests/support/temp_folder.h"

using lxsdk::filesystem::file_path;
using lxsdk::utils::mapped_cache;
using namespace lxsdk::filesystem::testing;

namespace {

constexpr std::uint64_t mib = 1 << 20;
constexpr std::size_t header_size = 24;
constexpr std::size_t record_size = 200;

template <class T>
T get(std::string const& bytes, std::size_t at) {
    T value{};
    std::memcpy(&value, bytes.data() + at, sizeof(value));
    return value;
}

template <class T>
void put(std::string& bytes, std::size_t at, T value) {
    std::memcpy(bytes.data() + at, &value, sizeof(value));
}

// One 200-byte record of an index file, decoded by hand.
struct slot_fields {
    std::string key;
    std::uint64_t offset;
    std::uint64_t size;
    double last_access;
    double inserted;
    std::uint64_t slot;
    std::uint32_t in_use;
    bool all_zero;
};

std::size_t slot_start(std::size_t slot) {
    return header_size + slot * record_size;
}

slot_fields slot_of(std::string const& index, std::size_t slot) {
    std::size_t const at = slot_start(slot);
    std::string const raw = index.substr(at, record_size);
    return {std::string(raw.c_str()),
            get<std::uint64_t>(index, at + 152),
            get<std::uint64_t>(index, at + 160),
            get<double>(index, at + 168),
            get<double>(index, at + 176),
            get<std::uint64_t>(index, at + 184),
            get<std::uint32_t>(index, at + 192),
            raw == std::string(record_size, '\0')};
}

std::size_t in_use_count(std::string const& index) {
    std::size_t count = 0;
    for (std::size_t slot = 0; slot_start(slot + 1) <= index.size(); ++slot)
        count += slot_of(index, slot).in_use != 0;
    return count;
}

// The first bytes of a file, read in one go (the data files are megabytes long).
std::string read_start(file_path const& path, std::size_t count) {
    std::ifstream in(std_path(path), std::ios::binary);
    std::string bytes(count, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(count));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

bool is_zero_file(file_path const& path, std::uint64_t size) {
    std::string const bytes = read_start(path, static_cast<std::size_t>(size) + 1);
    return bytes.size() == size && bytes.find_first_not_of('\0') == std::string::npos;
}

std::string blob_of(std::size_t size, char seed) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(seed + static_cast<char>(i % 251));
    return bytes;
}

class MappedCache : public ::testing::Test {
protected:
    void SetUp() override { cache.set_path(data); }

    std::optional<std::string> read(std::string const& name) {
        auto const found = cache.read(name);
        if (!found.data)
            return std::nullopt;
        return std::string(reinterpret_cast<char const*>(found.data),
                           static_cast<std::size_t>(found.size));
    }
    void write(std::string const& name, std::string const& bytes) {
        cache.write(name, bytes.data(), bytes.size());
    }

    void reopen() {
        cache.close();
        cache.set_path(data);
    }

    // Edits the index file while the cache is closed, as another program could.
    void edit_index(std::function<void(std::string&)> const& change) {
        cache.close();
        std::string bytes = read_file(index);
        change(bytes);
        write_file(index, bytes);
        cache.set_path(data);
    }

    // Writes a new, smaller data limit into the index of an empty cache.
    void set_limit(std::uint64_t limit) {
        read("create the files");
        edit_index([&](std::string& bytes) { put(bytes, 8, limit); });
    }

    temp_folder folder;
    file_path const data = folder / "effects_cache";
    file_path const index = folder / "effects_cache.header";
    mapped_cache cache;
};

TEST_F(MappedCache, NewCacheStartsWithEmptyFilesAndFillsThemFromTheStart) {
    EXPECT_EQ(read("anything"), std::nullopt);
    EXPECT_EQ(file_size(index), 10024u);
    EXPECT_TRUE(is_zero_file(data, 5 * mib));
    std::string const fresh = read_file(index);
    EXPECT_EQ(fresh.substr(0, 8), std::string("LXMPC\0\0\0", 8));
    EXPECT_EQ(get<std::uint64_t>(fresh, 8), 524288000u);
    EXPECT_EQ(get<std::uint64_t>(fresh, 16), 50u);
    EXPECT_EQ(fresh.substr(24), std::string(50 * record_size, '\0'));

    write("first", blob_of(1000, 'a'));
    write("second", blob_of(1000, 'b'));
    std::string const after = read_file(index);
    struct {
        std::size_t slot;
        std::uint64_t offset;
    } const expected[] = {{0, 0}, {1, 1000}};
    for (auto const& e : expected) {
        slot_fields const s = slot_of(after, e.slot);
        EXPECT_EQ(s.offset, e.offset);
        EXPECT_EQ(s.size, 1000u);
        EXPECT_EQ(s.slot, e.slot);
        EXPECT_EQ(s.in_use, 1u);
        EXPECT_GT(s.inserted, 1.4e15) << "microseconds since 1970";
        EXPECT_EQ(s.last_access, s.inserted);
    }
    EXPECT_EQ(read_start(data, 2000), blob_of(1000, 'a') + blob_of(1000, 'b'));
    EXPECT_EQ(read("first"), blob_of(1000, 'a'));
    EXPECT_EQ(read("second"), blob_of(1000, 'b'));
    reopen();
    EXPECT_EQ(read("second"), blob_of(1000, 'b'));
}

TEST_F(MappedCache, FiftyFirstEntryGrowsTheIndexByTenSlots) {
    for (int i = 0; i < 50; ++i)
        write("name " + std::to_string(i), "0123456789");
    EXPECT_EQ(file_size(index), 10024u);
    write("name 50", "0123456789");
    std::string const grown = read_file(index);
    EXPECT_EQ(grown.size(), 12024u);
    EXPECT_EQ(get<std::uint64_t>(grown, 16), 60u);
    EXPECT_EQ(slot_of(grown, 50).in_use, 1u);
    EXPECT_EQ(slot_of(grown, 50).offset, 500u);
    EXPECT_EQ(in_use_count(grown), 51u);
}

TEST_F(MappedCache, DataFileGrowsInTenMibSteps) {
    std::string const six = blob_of(6 * mib, 'x');
    std::string const ten = blob_of(10 * mib, 'y');
    write("six", six);
    EXPECT_EQ(file_size(data), 15 * mib);
    write("ten", ten); // from 6 MiB to 16 MiB
    EXPECT_EQ(file_size(data), 25 * mib);
    EXPECT_EQ(read("six"), six);
    EXPECT_EQ(read("ten"), ten);
}

TEST_F(MappedCache, WritingANameAgainReplacesItsEntry) {
    write("a", blob_of(1000, 'a'));
    write("b", blob_of(1000, 'b'));
    write("a", blob_of(500, 'c')); // fits the old place
    slot_fields s = slot_of(read_file(index), 0);
    EXPECT_EQ(s.offset, 0u);
    EXPECT_EQ(s.size, 500u);
    EXPECT_EQ(read("a"), blob_of(500, 'c'));

    write("a", blob_of(2000, 'd')); // the first gap that fits is behind "b"
    std::string const after = read_file(index);
    s = slot_of(after, 0);
    EXPECT_EQ(s.offset, 2000u);
    EXPECT_EQ(s.size, 2000u);
    EXPECT_EQ(in_use_count(after), 2u);
    EXPECT_EQ(read("a"), blob_of(2000, 'd'));
    EXPECT_EQ(read("b"), blob_of(1000, 'b'));
}

TEST_F(MappedCache, ReadEntriesSurviveEvictionLongest) {
    set_limit(3000);
    write("a", blob_of(1000, 'a'));
    write("b", blob_of(1000, 'b'));
    write("c", blob_of(1000, 'c'));
    ASSERT_TRUE(read("a").has_value());

    write("d", blob_of(1000, 'd')); // "b" is the least recently used
    std::string const after_d = read_file(index);
    EXPECT_TRUE(slot_of(after_d, 1).all_zero);
    // The slot was taken before the eviction made room; the place is the evicted blob's.
    EXPECT_EQ(slot_of(after_d, 3).offset, 1000u);
    EXPECT_EQ(read("b"), std::nullopt);

    write("e", blob_of(1000, 'e')); // then "c"
    EXPECT_EQ(read("c"), std::nullopt);
    EXPECT_EQ(read("a"), blob_of(1000, 'a'));
    EXPECT_EQ(read("d"), blob_of(1000, 'd'));
    EXPECT_EQ(read("e"), blob_of(1000, 'e'));
    EXPECT_EQ(in_use_count(read_file(index)), 3u);
}

TEST_F(MappedCache, UseOrderIsRestoredFromTheIndex) {
    set_limit(3000);
    for (char const* name : {"a", "b", "c"}) {
        write(name, blob_of(1000, name[0]));
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(read("a").has_value());
    reopen();
    write("d", blob_of(1000, 'd'));
    EXPECT_EQ(read("b"), std::nullopt);
    EXPECT_TRUE(read("a").has_value());
    EXPECT_TRUE(read("c").has_value());
}

TEST_F(MappedCache, KeyIsTheNameOrItsLast128BytesFollowedByTheFoldedHash) {
    // 0xaf63dc4c8601ec8c is the published 64-bit FNV-1a of "a".
    std::uint64_t const fnv_a = 0xaf63dc4c8601ec8cull;
    std::string long_name = "D:/captures/";
    for (int i = 0; i < 20; ++i)
        long_name += "frame_" + std::string(i < 10 ? "0" : "") + std::to_string(i) + "_";
    long_name += "final.png";
    ASSERT_EQ(long_name.size(), 201u);
    struct {
        std::string name;
        std::string key;
    } const cases[] = {
        {"a", "a" + std::to_string(fnv_a ^ (fnv_a >> 32))},
        {long_name, long_name.substr(201 - 128) + "17505100292858894403"},
    };
    std::size_t slot = 0;
    for (auto const& c : cases) {
        write(c.name, "value");
        EXPECT_EQ(slot_of(read_file(index), slot++).key, c.key);
    }

    // The hash covers the whole name: the same ending still makes two entries.
    std::string const other = "E" + long_name.substr(1);
    write(other, "other");
    EXPECT_EQ(read(long_name), "value");
    EXPECT_EQ(read(other), "other");
}

TEST_F(MappedCache, DamagedIndexOrDataFileIsReplacedByEmptyFiles) {
    struct {
        char const* why;
        std::function<void(std::string&)> damage;
        bool empty_data_file;
    } const cases[] = {
        {"other magic", [](std::string& b) { b[4] = 'D'; }, false},
        {"shorter than its record count", [](std::string& b) { b.resize(5000); }, false},
        {"shorter than a header", [](std::string& b) { b.resize(20); }, false},
        {"empty", [](std::string& b) { b.clear(); }, false},
        {"data limit 0", [](std::string& b) { put<std::uint64_t>(b, 8, 0); }, false},
        {"record count whose byte size wraps around",
         [](std::string& b) { put<std::uint64_t>(b, 16, (~std::uint64_t{0} / 200) + 1); }, false},
        {"empty data file", [](std::string&) {}, true},
    };
    for (auto const& c : cases) {
        write("a", blob_of(1000, 'a'));
        edit_index(c.damage);
        if (c.empty_data_file)
            write_file(data, "");
        EXPECT_EQ(read("a"), std::nullopt) << c.why;
        std::string const rebuilt = read_file(index);
        EXPECT_EQ(rebuilt.size(), 10024u) << c.why;
        EXPECT_EQ(get<std::uint64_t>(rebuilt, 8), 524288000u) << c.why;
        EXPECT_EQ(in_use_count(rebuilt), 0u) << c.why;
        EXPECT_TRUE(is_zero_file(data, 5 * mib)) << c.why;
        reopen();
    }
}

// Records of a hand-edited index that this cache could not have written are dropped one by
// one, and their slots freed; the rest of the index stays usable.
TEST_F(MappedCache, ForeignRecordsAreDroppedAndTheirSlotsFreed) {
    std::string const a_key = "a12638187199001669824";
    struct {
        char const* why;
        std::function<void(std::string&, std::size_t)> change; // of the record at that offset
    } const cases[] = {
        {"key without its terminating zero",
         [](std::string& b, std::size_t at) { b.replace(at, 152, std::string(152, 'k')); }},
        {"key of 149 characters",
         [](std::string& b, std::size_t at) {
             b.replace(at, 152, std::string(149, 'k') + std::string(3, '\0'));
         }},
        {"blob ending beyond the data file",
         [](std::string& b, std::size_t at) { put<std::uint64_t>(b, at + 152, 5 * mib - 999); }},
        {"offset plus size wrapping around",
         [](std::string& b, std::size_t at) { put(b, at + 152, ~std::uint64_t{0} - 100); }},
        {"empty blob", [](std::string& b, std::size_t at) { put<std::uint64_t>(b, at + 160, 0); }},
        {"duplicate of slot 0's key",
         [&](std::string& b, std::size_t at) { b.replace(at, a_key.size() + 1, a_key + '\0'); }},
    };
    for (auto const& c : cases) {
        write("a", blob_of(1000, 'a'));
        write("b", blob_of(1000, 'b'));
        ASSERT_EQ(slot_of(read_file(index), 0).key, a_key) << c.why;
        edit_index([&](std::string& b) { c.change(b, slot_start(1)); });

        EXPECT_EQ(read("a"), blob_of(1000, 'a')) << c.why;
        EXPECT_EQ(read("b"), std::nullopt) << c.why;
        EXPECT_TRUE(slot_of(read_file(index), 1).all_zero) << c.why;
        write("c", blob_of(1000, 'c'));
        slot_fields const c_slot = slot_of(read_file(index), 1);
        EXPECT_EQ(c_slot.offset, 1000u) << c.why;
        EXPECT_EQ(read("c"), blob_of(1000, 'c')) << c.why;

        cache.clear();
        cache.set_path(data);
    }
}

TEST_F(MappedCache, StoredSlotNumberIsIgnored) {
    write("a", blob_of(1000, 'a'));
    double const written = slot_of(read_file(index), 0).last_access;
    edit_index([](std::string& b) { put<std::uint64_t>(b, slot_start(0) + 184, 7); });
    std::this_thread::sleep_for(std::chrono::milliseconds(2));

    EXPECT_EQ(read("a"), blob_of(1000, 'a'));
    std::string const after = read_file(index);
    EXPECT_GT(slot_of(after, 0).last_access, written) << "the access is noted in its own slot";
    EXPECT_TRUE(slot_of(after, 7).all_zero);

    write("a", "new");
    EXPECT_EQ(in_use_count(read_file(index)), 1u);
    EXPECT_EQ(read("a"), "new");
}

TEST_F(MappedCache, BlobLargerThanTheLimitIsRefusedWithoutEvicting) {
    set_limit(3000);
    write("a", blob_of(1000, 'a'));
    write("too big", blob_of(3001, 'x'));
    EXPECT_EQ(read("too big"), std::nullopt);
    EXPECT_EQ(read("a"), blob_of(1000, 'a'));
    EXPECT_EQ(in_use_count(read_file(index)), 1u);

    write("a", blob_of(3001, 'x')); // the old blob of the name stays as well
    EXPECT_EQ(read("a"), blob_of(1000, 'a'));

    write("exactly the limit", blob_of(3000, 'y'));
    EXPECT_EQ(read("exactly the limit"), blob_of(3000, 'y'));
    EXPECT_EQ(read("a"), std::nullopt);
}

TEST_F(MappedCache, WriteThatCannotBeMappedLeavesNoRecord) {
    // A foreign limit of 1 TiB lets through a blob that no mapping can hold. The bytes are
    // never read: the data file cannot grow that far, so nothing is copied.
    set_limit(std::uint64_t{1} << 40);
    write("a", blob_of(1000, 'a'));
    char const small[1] = {'x'};
    cache.write("huge", small, std::uint64_t{5} << 30);
    EXPECT_EQ(read("huge"), std::nullopt);
    std::string const after = read_file(index);
    EXPECT_EQ(in_use_count(after), 1u);
    EXPECT_TRUE(slot_of(after, 1).all_zero);
    EXPECT_LT(file_size(data), std::uint64_t{1} << 32);

    reopen();
    EXPECT_EQ(read("a"), blob_of(1000, 'a'));
    EXPECT_EQ(read("huge"), std::nullopt);
}

#ifndef _WIN32
// Another process may cut the data file while the cache has it open (Windows refuses that
// while a mapping exists). A blob past the new end is missed instead of faulting when it
// is touched, and the next opening keeps only the blobs that are still whole.
TEST_F(MappedCache, DataFileCutWhileOpenGivesMissesNotFaults) {
    struct {
        std::uint64_t cut;
        bool first_whole; // the blob at 0 to 1000 is still in the file
    } const cases[] = {{1500, true}, {1000, true}, {999, false}, {0, false}};
    auto const cut_after_two_blobs = [&](std::uint64_t cut) {
        cache.clear();
        cache.set_path(data);
        write("a", blob_of(1000, 'a'));
        write("b", blob_of(1000, 'b'));
        std::filesystem::resize_file(std_path(data), cut);
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.cut);
        std::optional<std::string> const whole_a =
            c.first_whole ? std::optional(blob_of(1000, 'a')) : std::nullopt;

        cut_after_two_blobs(c.cut);
        write("c", blob_of(1000, 'c'));
        EXPECT_EQ(read("c"), std::nullopt) << "the blob would go past the file's real end";

        cut_after_two_blobs(c.cut);
        EXPECT_EQ(read("a"), whole_a);
        EXPECT_EQ(read("b"), std::nullopt);

        reopen();
        EXPECT_EQ(read("a"), whole_a) << "the next opening keeps what is whole";
        EXPECT_EQ(read("b"), std::nullopt);
        write("c", blob_of(1000, 'c'));
        EXPECT_EQ(read("c"), blob_of(1000, 'c'));
    }
}
#endif

TEST_F(MappedCache, NothingIsStoredWithoutANameOrBytes) {
    char const byte = 'x';
    cache.write("", &byte, 1);
    cache.write("null", nullptr, 1);
    cache.write("empty", &byte, 0);
    EXPECT_FALSE(exists(index)) << "nothing opened the files";
    EXPECT_EQ(read(""), std::nullopt);
    EXPECT_EQ(read("null"), std::nullopt);
    EXPECT_EQ(read("empty"), std::nullopt);
}

TEST_F(MappedCache, CloseKeepsTheFilesAndClearDeletesThem) {
    cache.set_path(folder / "elsewhere"); // ignored: the cache has its path already
    write("a", "value");
    EXPECT_FALSE(exists(folder / "elsewhere.header"));
    cache.close();
    EXPECT_TRUE(exists(index));
    EXPECT_TRUE(exists(data));
    EXPECT_EQ(read("a"), std::nullopt) << "a closed cache needs a path again";

    cache.set_path(data);
    EXPECT_EQ(read("a"), "value");
    cache.clear();
    EXPECT_FALSE(exists(index));
    EXPECT_FALSE(exists(data));

    // Clearing deletes the files of a cache given a path, opened or not, and of no other.
    cache.set_path(data);
    write("a", "value");
    mapped_cache never_given_a_path;
    never_given_a_path.clear();
    cache.close();
    EXPECT_TRUE(exists(index));
    mapped_cache only_a_path;
    only_a_path.set_path(data);
    only_a_path.clear();
    EXPECT_FALSE(exists(index));
    EXPECT_FALSE(exists(data));
}

TEST_F(MappedCache, FileThatCannotBeOpenedIsLeftAsItIs) {
    write("a", "value");
    cache.close();
    std::string const index_bytes = read_file(index);
    std::string const data_bytes = read_file(data);

    for (file_path const& blocked : {data, index}) {
        // A folder in the file's place: opening it fails outright, as when another process
        // holds the file.
        file_path const other = blocked == data ? index : data;
        std::filesystem::remove(std_path(blocked));
        std::filesystem::create_directory(std_path(blocked));
        cache.set_path(data);
        EXPECT_EQ(read("a"), std::nullopt) << blocked.to_string();
        write("b", "other");
        EXPECT_EQ(read("b"), std::nullopt) << "the cache stays unusable until closed";
        cache.close();
        EXPECT_EQ(read_file(other), blocked == data ? index_bytes : data_bytes)
            << "the other file is neither deleted nor rebuilt";

        std::filesystem::remove(std_path(blocked));
        write_file(blocked, blocked == data ? data_bytes : index_bytes);
        cache.set_path(data);
        EXPECT_EQ(read("a"), "value") << "the blob is there once the file opens again";
        cache.close();
    }
}

TEST_F(MappedCache, FolderThatCannotHoldTheFilesGivesAnUnusableCache) {
    mapped_cache nowhere;
    nowhere.set_path(folder / "missing/effects_cache");
    char const byte = 'x';
    nowhere.write("a", &byte, 1);
    EXPECT_EQ(nowhere.read("a").data, nullptr);
    EXPECT_FALSE(exists(folder / "missing"));
}

} // namespace
