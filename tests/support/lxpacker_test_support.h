#pragma once

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <system_error>

#include "lxsdk/filesystem/file_path.h"
#include "lxsdk/utils/lxpacker.h"
#include "tests/support/temp_folder.h"

namespace lxpacker_testing {

using lxsdk::filesystem::file_path;
using lxsdk::filesystem::testing::std_path;
using lxsdk::filesystem::testing::temp_folder;

// Package bytes made by hand, for the damaged and hostile packages the writer never makes.
class package_bytes {
public:
    package_bytes& magic() { return raw(std::string("lx^\x1A", 4)); }
    package_bytes& raw(std::string const& more) {
        text += more;
        return *this;
    }
    package_bytes& u32(std::uint64_t value) {
        for (int shift = 0; shift < 32; shift += 8)
            text.push_back(static_cast<char>((value >> shift) & 0xFF));
        return *this;
    }
    package_bytes& i64(std::int64_t value) {
        auto const bits = static_cast<std::uint64_t>(value);
        for (int shift = 0; shift < 64; shift += 8)
            text.push_back(static_cast<char>((bits >> shift) & 0xFF));
        return *this;
    }
    package_bytes& name(std::string const& stored) { return u32(stored.size()).raw(stored); }
    // A whole file entry.
    package_bytes& file(std::string const& stored, std::uint64_t size, std::uint64_t packed_size,
                        std::uint64_t data_offset, std::int64_t creation = 0,
                        std::int64_t modification = 0) {
        return name(stored)
            .u32(size)
            .u32(packed_size)
            .u32(data_offset)
            .i64(creation)
            .i64(modification);
    }

    std::uint64_t size() const { return text.size(); }
    std::string const& str() const { return text; }

private:
    std::string text;
};

// Bytes of an entry after its name.
inline constexpr std::uint64_t file_fields_size = 28;

inline std::string zlib_stream(std::string const& content) {
    uLongf size = compressBound(static_cast<uLong>(content.size()));
    std::string packed(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &size,
                  reinterpret_cast<Bytef const*>(content.data()),
                  static_cast<uLong>(content.size()), Z_BEST_COMPRESSION) != Z_OK)
        throw std::runtime_error("compress2 failed");
    packed.resize(size);
    return packed;
}

// Bytes that deflate poorly, so that their stream is about as long as they are.
inline std::string noise(std::size_t size, std::uint32_t seed = 1) {
    std::string bytes(size, '\0');
    for (auto& byte : bytes) {
        seed = seed * 1664525u + 1013904223u;
        byte = static_cast<char>(seed >> 24);
    }
    return bytes;
}

inline std::string utf8(std::filesystem::path const& path) {
    auto const text = path.generic_u8string();
    return std::string(text.begin(), text.end());
}

// Where a test unpacks: "dest" inside a fresh temporary folder, not created beforehand.
// Whatever appears in the temporary folder beside "dest" was written outside the
// destination.
class unpack_sandbox {
public:
    file_path destination() const { return root / "dest"; }
    // A path under the destination; '/' separates levels on every platform.
    file_path operator/(std::string const& relative) const {
        return destination().append(file_path(relative));
    }

    // Everything under the destination, relative and '/'-separated, folders ending in '/'.
    std::set<std::string> written() const { return list(std_path(destination())); }

    // Everything in the temporary folder outside the destination.
    std::set<std::string> outside() const {
        std::set<std::string> entries = list(std_path(root.path()));
        std::erase_if(entries, [](std::string const& entry) {
            return entry == "dest/" || entry.starts_with("dest/");
        });
        return entries;
    }

private:
    static std::set<std::string> list(std::filesystem::path const& folder) {
        std::set<std::string> entries;
        std::error_code error;
        for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
             !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
            std::string name = utf8(it->path().lexically_relative(folder));
            if (it->is_directory())
                name += '/';
            entries.insert(name);
        }
        return entries;
    }

    temp_folder root;
};

// A reader under test: unpacks package bytes into a destination.
struct package_reader {
    char const* name;
    std::function<int(std::string const& package, file_path const& destination)> unpack;
};

// The cases every reader must pass alike; each platform instantiates them with its
// readers.
class PackageReader : public ::testing::TestWithParam<package_reader> {
protected:
    int unpack(std::string const& package, unpack_sandbox const& sandbox) const {
        return GetParam().unpack(package, sandbox.destination());
    }
};

// The reader of packages held in memory, given an exact-size copy so that any read past the
// end is a heap overflow the sanitizer reports.
inline package_reader const memory_reader{
    "memory", [](std::string const& package, file_path const& destination) {
        auto const copy = std::make_unique<unsigned char[]>(package.size());
        std::memcpy(copy.get(), package.data(), package.size());
        return lxsdk::utils::lxpacker::unpack_files(copy.get(), package.size(), destination);
    }};

inline void PrintTo(package_reader const& reader, std::ostream* out) {
    *out << reader.name;
}

inline std::string reader_name(::testing::TestParamInfo<package_reader> const& info) {
    return info.param.name;
}

} // namespace lxpacker_testing
