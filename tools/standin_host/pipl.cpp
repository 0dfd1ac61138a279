/*
 * Decodes a property list from raw bytes: a 10-byte header, then properties that each have a
 * 16-byte header and their data. parse walks them in one pass with a single offset, checks each
 * length before reading, and keeps the few keys the host needs. Anything malformed ends in refuse,
 * which throws, so a returned list has passed every check.
 */
#include "tools/standin_host/pipl.h"

#include <stdexcept>

namespace standin {

namespace {

[[noreturn]] void refuse(std::string const& why) {
    throw std::runtime_error("property list: " + why);
}

// Four-character codes are 32-bit little-endian constants, so the file holds them reversed.
std::string code_at(std::vector<std::uint8_t> const& bytes, std::size_t at) {
    return {static_cast<char>(bytes[at + 3]), static_cast<char>(bytes[at + 2]),
            static_cast<char>(bytes[at + 1]), static_cast<char>(bytes[at])};
}

// Each byte is widened before its shift; as a plain int, a top byte of 0x80 or more would be
// shifted into the sign bit.
std::uint32_t u32_at(std::vector<std::uint8_t> const& bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 |
           static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

// The first byte counts the characters after it, so 3, a, b, c gives "abc". Bytes after the
// string, such as padding, are ignored, and a count of 0 gives an empty string.
std::string length_prefixed(std::vector<std::uint8_t> const& data, std::string const& key) {
    if (data.empty() || data[0] + 1u > data.size())
        refuse("'" + key + "' holds no length-prefixed string");
    return {data.begin() + 1, data.begin() + 1 + data[0]};
}

// Ends at the first zero, so padding zeros after it do no harm.
std::string zero_terminated(std::vector<std::uint8_t> const& data, std::string const& key) {
    for (std::size_t i = 0; i < data.size(); ++i) {
        if (data[i] == 0)
            return {data.begin(), data.begin() + static_cast<std::ptrdiff_t>(i)};
    }
    refuse("'" + key + "' is not zero-terminated");
}

} // namespace

pipl pipl::parse(std::vector<std::uint8_t> const& bytes) {
    constexpr std::size_t header_size = 10;
    constexpr std::size_t property_header_size = 16;
    if (bytes.size() < header_size)
        refuse("shorter than its header");
    if ((bytes[0] | bytes[1] << 8) != 1)
        refuse("version is not 1");
    if (u32_at(bytes, 2) != 0)
        refuse("reserved field is not 0");
    pipl out;
    out.property_count = u32_at(bytes, 6);
    bool has_kind = false;
    std::size_t at = header_size;
    for (std::uint32_t i = 0; i < out.property_count; ++i) {
        // The offset never passes the end, so this subtraction cannot wrap; adding to the offset
        // and comparing would need its own overflow check. A count that is too high ends here at
        // the first missing header.
        if (bytes.size() - at < property_header_size)
            refuse("property " + std::to_string(i) + " runs past the end");
        auto const vendor = code_at(bytes, at);
        auto const key = code_at(bytes, at + 4);
        auto const length = u32_at(bytes, at + 12);
        at += property_header_size;
        if (vendor != "8BIM")
            refuse("property '" + key + "' has vendor '" + vendor + "'");
        // The length covers the data with its padding, so the next header follows directly: a
        // 4-byte property at offset 10 puts the next at 30.
        if (length % 4 != 0)
            refuse("property '" + key + "' has a length that is no multiple of 4");
        if (bytes.size() - at < length)
            refuse("property '" + key + "' runs past the end");
        std::vector<std::uint8_t> const data(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                                             bytes.begin() +
                                                 static_cast<std::ptrdiff_t>(at + length));
        at += length;
        // Unknown keys are skipped once their vendor and length have passed the checks. A repeated
        // key overwrites the earlier value.
        if (key == "kind") {
            if (data.size() != 4)
                refuse("'kind' is not one code");
            out.kind = code_at(data, 0);
            has_kind = true;
        } else if (key == "name") {
            out.name = length_prefixed(data, key);
        } else if (key == "catg") {
            out.category = length_prefixed(data, key);
        } else if (key == "8664") {
            out.entry = zero_terminated(data, key);
        } else if (key == "vers") {
            if (data.size() != 4)
                refuse("'vers' is not one number");
            out.version = u32_at(data, 0);
        }
    }
    if (at != bytes.size())
        refuse("bytes follow the last property");
    if (!has_kind || out.kind != "AEgx")
        refuse("kind is not 'AEgx'");
    // Catches both a list without the "8664" property and one whose string is empty.
    if (out.entry.empty())
        refuse("no 64-bit Windows entry point");
    return out;
}

} // namespace standin
