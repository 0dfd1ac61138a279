// Any bytes as a record file: every record the reader yields is the slice of those bytes
// that an independent walk of the format finds, reading ends only where the bytes end or
// the next record cannot be whole, and writing the records back gives the bytes read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "lxsdk/utils/record_file.h"
#include "tests/fuzz/fuzz_work_folder.h"

namespace {

std::uint32_t u32_at(std::uint8_t const* bytes) {
    std::uint32_t value;
    std::memcpy(&value, bytes, sizeof(value));
    return value;
}

void check(bool condition) {
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    auto const input = fuzz::work_folder("record_file_fuzz") / "records";
    auto const copy = fuzz::work_folder("record_file_fuzz") / "copy";
    {
        std::ofstream out(input, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<char const*>(data), static_cast<std::streamsize>(size));
    }
    bool const header_ok = size >= 8 && std::memcmp(data, "LXCFH\0\0\x01", 8) == 0;

    lxsdk::utils::record_file reader(input.string(), lxsdk::utils::record_file::mode_read);
    lxsdk::utils::record_file writer(copy.string(), lxsdk::utils::record_file::mode_write);
    std::size_t position = 8;
    while (std::uint32_t const tag = reader.next()) {
        check(header_ok && size - position >= 8);
        std::uint32_t const length = u32_at(data + position + 4);
        check(tag == u32_at(data + position) && length == reader.get_length());
        check(length <= size - position - 8);
        check(std::memcmp(reader.get_data(), data + position + 8, length) == 0);
        check(writer.write(tag, reader.get_data(), length));
        position += 8 + length;
    }
    if (header_ok && size - position >= 8) {
        std::uint32_t const tag = u32_at(data + position);
        check(tag == 0 || u32_at(data + position + 4) > size - position - 8);
    }
    check(writer.commit());

    std::ifstream in(copy, std::ios::binary);
    std::string const written{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::string const expected = header_ok
                                     ? std::string(reinterpret_cast<char const*>(data), position)
                                     : std::string("LXCFH\0\0\x01", 8);
    check(written == expected);
    return 0;
}
