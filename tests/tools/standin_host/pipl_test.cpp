// The property list is all the host reads before it trusts a module; each row breaks one
// thing a host checks and names what the refusal must say.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/standin_host/pipl.h"

namespace {

using bytes = std::vector<std::uint8_t>;

// Least significant byte first, whatever the machine's own order: 0x80017 goes out as 17 00 08 00.
// The refusal rows that patch the count or a length through its first byte count on this.
void put32(bytes& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Stores the four characters back to front, so "8BIM" becomes "MIB8" in the list. The code must
// have at least four characters.
void put_code(bytes& out, char const* code) {
    for (int i = 3; i >= 0; --i)
        out.push_back(static_cast<std::uint8_t>(code[i]));
}

// A property is sixteen bytes of vendor, key, a zero and a length, then its data. The data is a
// copy, so the fill leaves the caller's bytes alone, and it is filled before its size is written:
// "PluginMain" with its zero is 11 bytes and is recorded as 12.
void put_property(bytes& out, char const* key, bytes data, char const* vendor = "8BIM") {
    while (data.size() % 4 != 0)
        data.push_back(0);
    put_code(out, vendor);
    put_code(out, key);
    put32(out, 0);
    put32(out, static_cast<std::uint32_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
}

// A length byte, then the characters with no zero after them: "Quorvel" takes 8 bytes. The one
// length byte limits the text to 255.
bytes pascal(std::string const& text) {
    // Sized once: gcc 12 at -O2 misreads the growth of an insert as a copy out of bounds.
    bytes out(text.size() + 1);
    out[0] = static_cast<std::uint8_t>(text.size());
    std::copy(text.begin(), text.end(), out.begin() + 1);
    return out;
}

bytes code_bytes(char const* code) {
    bytes out;
    put_code(out, code);
    return out;
}

// The plug-in's own list: kind, name, category, entry and version, 126 bytes.
bytes plugin_list(char const* kind = "AEgx", std::string entry = "PluginMain") {
    // The header takes ten bytes: the version, a reserved zero and the property count. The
    // properties follow at offset 10 with 20, 24, 24, 28 and 20 bytes, 126 in all. The refusal
    // rows patch bytes by these offsets, so a change of order or length here moves their targets.
    bytes out{1, 0};
    put32(out, 0);
    put32(out, 5);
    put_property(out, "kind", code_bytes(kind));
    put_property(out, "name", pascal("Quorvel"));
    put_property(out, "catg", pascal("Lumivex"));
    bytes entry_bytes(entry.begin(), entry.end());
    entry_bytes.push_back(0);
    put_property(out, "8664", entry_bytes);
    put_property(out, "vers", {0x17, 0x00, 0x08, 0x00});
    return out;
}

TEST(PiplTest, ReadsTheListTheHostExpects) {
    auto const list = standin::pipl::parse(plugin_list());
    EXPECT_EQ(plugin_list().size(), 126u);
    EXPECT_EQ(list.kind, "AEgx");
    EXPECT_EQ(list.name, "Quorvel");
    EXPECT_EQ(list.category, "Lumivex");
    EXPECT_EQ(list.entry, "PluginMain");
    EXPECT_EQ(list.version, 0x80017u);
    EXPECT_EQ(list.property_count, 5u);
}

TEST(PiplTest, RefusesWhatAHostWouldNotLoad) {
    struct row {
        char const* change;
        std::function<bytes()> make;
        char const* refusal;
    };
    row const rows[] = {
        {"empty", [] { return bytes{}; }, "shorter than its header"},
        {"version 2",
         [] {
             auto b = plugin_list();
             b[0] = 2;
             return b;
         },
         "version is not 1"},
        {"reserved field set",
         [] {
             auto b = plugin_list();
             b[3] = 1;
             return b;
         },
         "reserved field"},
        {"one property more than present",
         [] {
             // The count's low byte goes from 5 to 6, so a sixth property is looked for where the
             // list has already ended.
             auto b = plugin_list();
             b[6] = 6;
             return b;
         },
         "runs past the end"},
        {"cut in the last property",
         [] {
             auto b = plugin_list();
             b.resize(b.size() - 2);
             return b;
         },
         "runs past the end"},
        {"bytes after the last property",
         [] {
             auto b = plugin_list();
             b.push_back(0);
             return b;
         },
         "bytes follow"},
        {"another vendor",
         [] {
             auto b = plugin_list();
             // The first byte of the first property, an 'M' before the change because the vendor
             // is stored back to front.
             b[10] = 'X';
             return b;
         },
         "has vendor"},
        {"a length that is no multiple of 4",
         [] {
             auto b = plugin_list();
             // The kind property starts at 10 and its length twelve bytes later; this turns 4 into
             // 3.
             b[22] = 3;
             return b;
         },
         "no multiple of 4"},
        {"an effect's kind", [] { return plugin_list("eFKT"); }, "kind is not 'AEgx'"},
        {"no entry", [] { return plugin_list("AEgx", ""); }, "no 64-bit Windows entry point"},
        {"an entry without its zero",
         [] {
             // Eleven characters and their zero fill the field; the zero is the byte before
             // the last property's twenty.
             auto b = plugin_list("AEgx", "PluginMain1");
             // The shorter default name would not do here: a fill zero follows its own zero, and
             // overwriting one would leave the other.
             b[b.size() - 21] = 'X';
             return b;
         },
         "not zero-terminated"},
    };
    for (auto const& r : rows) {
        // Only std::runtime_error counts as a refusal; another exception type leaves the loop and
        // fails the test before the remaining rows run.
        try {
            standin::pipl::parse(r.make());
            ADD_FAILURE() << r.change << ": accepted";
        } catch (std::runtime_error const& error) {
            EXPECT_NE(std::string(error.what()).find(r.refusal), std::string::npos)
                << r.change << ": " << error.what();
        }
    }
}

} // namespace
