/*
 * Tests the unpacking rules that hold on every platform, mostly as PackageReader tests that run on
 * each instantiated reader. Packages are built whole and valid by lxpack::package_writer, or field
 * by field by package_bytes with one thing wrong, then unpacked into a fresh sandbox. The checks
 * compare the result code, the names under the destination and anything that landed outside it.
 * They fix an order that readers must keep: the whole table, with its names and data ranges, is
 * checked before the first folder is made, so a bad entry at the end still leaves no destination.
 * The last tests cover cut-off buffers and file times without that fixture.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "lxsdk/utils/lxpacker.h"
#include "lxsdk/utils/package_format.h"
#include "tests/support/lxpacker_test_support.h"
#include "tools/lxpack/package_writer.h"

using namespace lxpacker_testing;
using lxsdk::filesystem::testing::exists;
using lxsdk::filesystem::testing::read_file;
using lxsdk::filesystem::testing::write_file;
namespace lxpacker = lxsdk::utils::lxpacker;

namespace {

using names = std::set<std::string>;

// A package with the folder "d" and one file "d/f.txt" whose stream follows the table.
std::string one_file(std::string const& stream, std::uint64_t packed_size, std::uint64_t size = 5) {
    // The caller picks both sizes freely, so that they can disagree with the stream. Only the
    // offset is worked out here and is right for any stream.
    package_bytes package;
    package.magic().u32(1).name("d").u32(1);
    // At this point the package ends with the file count. The entry adds 4 bytes for the name
    // length, 7 for "d/f.txt" and file_fields_size, and the stream starts right behind it.
    std::uint64_t const data_offset = package.size() + 4 + 7 + file_fields_size;
    return package.file("d/f.txt", size, packed_size, data_offset).raw(stream).str();
}

// Works on a copy, so one good stream can serve several damaged cases. The index must lie inside
// the string.
std::string with_byte(std::string bytes, std::size_t at, char value) {
    bytes[at] = value;
    return bytes;
}

// A valid zlib stream that needs a preset dictionary, which the readers do not have.
std::string stream_with_dictionary(std::string const& content) {
    z_stream stream{};
    deflateInit(&stream, Z_BEST_COMPRESSION);
    std::string const dictionary = "hello world";
    // The dictionary has to be set after deflateInit and before the first deflate call. It marks
    // the zlib header, and inflate then stops with Z_NEED_DICT before it gives out any data.
    deflateSetDictionary(&stream, reinterpret_cast<Bytef const*>(dictionary.data()),
                         static_cast<uInt>(dictionary.size()));
    // A single call with Z_FINISH has to complete the stream, so the content must be short enough
    // for its packed form to fit in 256 bytes. total_out then gives the true length. zlib's input
    // pointer may not be const, hence the cast, but the content is only read.
    std::string packed(256, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(content.data()));
    stream.avail_in = static_cast<uInt>(content.size());
    stream.next_out = reinterpret_cast<Bytef*>(packed.data());
    stream.avail_out = static_cast<uInt>(packed.size());
    deflate(&stream, Z_FINISH);
    packed.resize(stream.total_out);
    deflateEnd(&stream);
    return packed;
}

TEST_P(PackageReader, UnpacksFoldersAndFilesOfTheWriter) {
    // Larger than several input steps (its stream) and many output steps.
    std::string const big = noise(60000) + std::string(150000, 'z') + noise(20000, 7);
    ASSERT_GT(zlib_stream(big).size(), 4u * lxpacker::detail::step_size);

    lxpack::package_writer writer;
    writer.add_folder("docs");
    // Only the deepest level is listed, yet "deep" and "deep/er" must be made as well.
    // "deep\empty.txt" below depends on that, as no entry names its folder alone.
    writer.add_folder("deep\\er\\est");
    writer.add_file("docs\\readme.txt", "hello", 0, 0);
    writer.add_file("deep\\er\\est\\big.bin", big, 0, 0);
    writer.add_file("deep\\empty.txt", "", 0, 0);
    writer.add_file("top.txt", "at the top", 0, 0);

    unpack_sandbox sandbox;
    ASSERT_EQ(unpack(writer.bytes(), sandbox), lxpacker::ok);
    EXPECT_EQ(sandbox.written(),
              (names{"deep/", "deep/empty.txt", "deep/er/", "deep/er/est/", "deep/er/est/big.bin",
                     "docs/", "docs/readme.txt", "top.txt"}));
    EXPECT_EQ(read_file(sandbox / "docs/readme.txt"), "hello");
    EXPECT_EQ(read_file(sandbox / "deep/er/est/big.bin"), big);
    EXPECT_EQ(read_file(sandbox / "deep/empty.txt"), "");
    EXPECT_EQ(read_file(sandbox / "top.txt"), "at the top");
    EXPECT_EQ(sandbox.outside(), names{});
}

TEST_P(PackageReader, EitherSeparatorNamesTheSamePlace) {
    // The stored names differ, but all must end up as the same three entries, written with "/".
    // Folder and file may even use different separators, so each name has to be normalised by
    // itself.
    struct {
        char const* folder;
        char const* file;
    } const cases[] = {
        {"a/b", "a/b/x.txt"},
        {"a\\b", "a\\b\\x.txt"},
        {"a\\b", "a/b\\x.txt"},
        {"a\\b\\", "a//b\\\\x.txt"}, // doubled and trailing separators
    };
    for (auto const& c : cases) {
        lxpack::package_writer writer;
        writer.add_folder(c.folder);
        writer.add_file(c.file, "x", 0, 0);
        unpack_sandbox sandbox;
        EXPECT_EQ(unpack(writer.bytes(), sandbox), lxpacker::ok) << c.file;
        EXPECT_EQ(sandbox.written(), (names{"a/", "a/b/", "a/b/x.txt"})) << c.file;
    }
}

TEST_P(PackageReader, AnswersEveryOutcomeWithItsCode) {
    // The damaged cases rely on the layout of a zlib stream: two header bytes, the deflate data,
    // then a 4-byte Adler-32. Dropping the last 4 bytes hides just the checksum, so "hello" is
    // written in full before the data ends. Byte 2 set to 0x07 has the low bits 111, a final block
    // of the reserved type 3. With a first byte of 0x78, a zero in byte 1 gives 0x7800 = 30720,
    // which is no multiple of 31 as the header check demands. The checksum of "hello" ends in
    // 0x15, so a zero there is wrong.
    std::string const hello = zlib_stream("hello");
    struct {
        char const* why;
        std::string package;
        int expected;
        // The default values let most rows stop after the expected code, which then also means
        // that nothing at all may be written.
        std::map<std::string, std::string> existing = {}; // files made before unpacking
        // Must list everything under the destination afterwards, including the files from existing
        // and their folders.
        names written = {};
        // Only the files named here have their content compared; a partial file whose content does
        // not matter is left out.
        std::map<std::string, std::string> contents = {};
    } const cases[] = {
        {"first bytes are not the magic", package_bytes().raw("lx^\x1B").u32(0).u32(0).str(),
         lxpacker::bad_magic},
        {"shorter than the magic", "lx^", lxpacker::bad_magic},
        {"no bytes at all", "", lxpacker::bad_magic},
        {"no folder count", package_bytes().magic().str(), lxpacker::folder_entry_outside},
        {"a folder count without its entries", package_bytes().magic().u32(1).str(),
         lxpacker::folder_entry_outside},
        {"a folder name running past the end",
         package_bytes().magic().u32(1).u32(10).raw("abc").str(), lxpacker::folder_entry_outside},
        {"a folder name that is not UTF-8",
         package_bytes().magic().u32(1).name("a\xFF").u32(0).str(), lxpacker::folder_entry_outside},
        {"no file count", package_bytes().magic().u32(0).str(), lxpacker::file_entry_outside},
        {"a file count without its entries", package_bytes().magic().u32(0).u32(1).str(),
         lxpacker::file_entry_outside},
        {"a file name running past the end",
         package_bytes().magic().u32(0).u32(1).u32(100).raw("f").str(),
         lxpacker::file_entry_outside},
        {"a file entry cut inside its fields",
         package_bytes().magic().u32(0).u32(1).name("f").u32(5).u32(0).str(),
         lxpacker::file_entry_outside},
        {"a file name that is not UTF-8 (overlong '/')",
         package_bytes().magic().u32(0).u32(1).file("\xC0\xAF", 0, 0, 0).str(),
         lxpacker::file_entry_outside},
        {"a damaged entry after good ones writes nothing",
         package_bytes().magic().u32(1).name("d").u32(2).file("d/a", 0, 0, 0).u32(9).str(),
         lxpacker::file_entry_outside},
        {"two empty lists", package_bytes().magic().u32(0).u32(0).str(), lxpacker::ok},
        {"a listed folder where a file is",
         package_bytes().magic().u32(1).name("d/blocker/x").u32(0).str(),
         lxpacker::folder_create_failed,
         {{"d/blocker", "a file"}},
         {"d/", "d/blocker"}},
        {"a file whose folder is neither listed nor present keeps the files before it",
         package_bytes()
             .magic()
             .u32(1)
             .name("d")
             .u32(2)
             .file("d/first.txt", 0, 0, 0)
             .file("nowhere/f.txt", 0, 0, 0)
             .str(),
         lxpacker::output_open_failed,
         {},
         {"d/", "d/first.txt"}},
        {"a stream longer than packed_size leaves the partial file",
         one_file(hello, hello.size() - 4),
         lxpacker::packed_data_ended,
         {},
         {"d/", "d/f.txt"},
         {{"d/f.txt", "hello"}}},
        {"a reserved deflate block type",
         one_file(with_byte(hello, 2, '\x07'), hello.size()),
         lxpacker::inflate_failed,
         {},
         {"d/", "d/f.txt"}},
        {"a wrong zlib header check",
         one_file(with_byte(hello, 1, '\x00'), hello.size()),
         lxpacker::inflate_failed,
         {},
         {"d/", "d/f.txt"}},
        {"a wrong checksum after the data",
         one_file(with_byte(hello, hello.size() - 1, '\x00'), hello.size()),
         lxpacker::inflate_failed,
         {},
         {"d/", "d/f.txt"}},
        {"a stream that needs a preset dictionary",
         one_file(stream_with_dictionary("hello"), stream_with_dictionary("hello").size()),
         lxpacker::inflate_failed,
         {},
         {"d/", "d/f.txt"}},
        {"a size field that disagrees is ignored",
         one_file(hello, hello.size(), 999),
         lxpacker::ok,
         {},
         {"d/", "d/f.txt"},
         {{"d/f.txt", "hello"}}},
        {"bytes after the end of the stream are ignored",
         one_file(hello + "junk", hello.size() + 4),
         lxpacker::ok,
         {},
         {"d/", "d/f.txt"},
         {{"d/f.txt", "hello"}}},
        {"packed_size 0 empties an existing file",
         package_bytes().magic().u32(0).u32(1).file("d/f.txt", 0, 0, 0).str(),
         lxpacker::ok,
         {{"d/f.txt", "old content"}},
         {"d/", "d/f.txt"},
         {{"d/f.txt", ""}}},
    };
    for (auto const& c : cases) {
        unpack_sandbox sandbox;
        // These files go in before unpacking, and their parent folders are made along with them,
        // so the destination already exists in such cases.
        for (auto const& [name, content] : c.existing) {
            std::filesystem::create_directories(std_path(sandbox / name).parent_path());
            write_file(sandbox / name, content);
        }
        EXPECT_EQ(unpack(c.package, sandbox), c.expected) << c.why;
        EXPECT_EQ(sandbox.written(), c.written) << c.why;
        for (auto const& [name, content] : c.contents)
            EXPECT_EQ(read_file(sandbox / name), content) << c.why;
        // An empty set of names could also mean an empty destination folder. This asks for more:
        // the folder itself must not have been made, not even for the package with two empty
        // lists.
        if (c.written.empty()) {
            EXPECT_FALSE(exists(sandbox.destination())) << c.why;
        }
        EXPECT_EQ(sandbox.outside(), names{}) << c.why;
    }
}

TEST_P(PackageReader, RefusesNamesThatLeaveTheDestinationBeforeWritingAnything) {
    // The Windows rules apply on every platform, so a package is refused everywhere or nowhere.
    // Besides ways upwards and rooted names, that covers drive letters, "b:stream" for an
    // alternate data stream, and device names in any case, with an extension or with a superscript
    // digit, as in the last entry. The second string is given its length to keep the zero byte; a
    // name ends at its first zero, so it counts as empty.
    std::string const unsafe[] = {
        "",
        std::string("\0hidden", 7),
        "..",
        "../x",
        "a/../../x",
        "a\\..\\..\\x",
        "a/.../x", // Windows drops trailing dots: "..." would act like ".."
        "a/.. /x",
        ". ",
        ".",
        "a./x", // a middle level that Windows would not trim, then a last one that it would
        "a /x",
        "a/x.",
        "a/x ",
        "/rooted",
        "\\rooted",
        "\\\\server\\share\\x",
        "//server/share/x",
        "C:\\x",
        "C:x",
        "c:/x",
        "a/b:stream",
        "NUL",
        "a/con.txt",
        "Com1",
        "lpt9.log",
        "aux .txt",
        "CONOUT$",
        "COM\xC2\xB9",
    };
    // Each bad name comes after good entries. If names were checked one at a time while writing,
    // "made" or "made/first" would already exist when the bad one is reached, and the check for
    // the destination would fail.
    for (std::string const& stored : unsafe) {
        std::string const as_folder =
            package_bytes().magic().u32(2).name("made").name(stored).u32(0).str();
        std::string const as_file = package_bytes()
                                        .magic()
                                        .u32(1)
                                        .name("made")
                                        .u32(2)
                                        .file("made/first", 0, 0, 0)
                                        .file(stored, 0, 0, 0)
                                        .str();
        unpack_sandbox folder_sandbox;
        EXPECT_EQ(unpack(as_folder, folder_sandbox), lxpacker::folder_create_failed) << stored;
        EXPECT_FALSE(exists(folder_sandbox.destination())) << stored;
        EXPECT_EQ(folder_sandbox.outside(), names{}) << stored;

        unpack_sandbox file_sandbox;
        EXPECT_EQ(unpack(as_file, file_sandbox), lxpacker::output_open_failed) << stored;
        EXPECT_FALSE(exists(file_sandbox.destination())) << stored;
        EXPECT_EQ(file_sandbox.outside(), names{}) << stored;
    }
}

TEST_P(PackageReader, AcceptsOrdinaryNamesCloseToTheRules) {
    // Each name misses a rule by little: dots that do not fill or end a level, a device name with
    // more letters or a second digit, and "nul" as the extension instead of the base.
    struct {
        // A std::string, since one name contains a zero byte. Its length of 16 counts 4 bytes for
        // "d/ok", the zero and 11 bytes behind it, which must have no effect on the path. The last
        // name is split in two because a hex escape takes in every hex digit that follows, and
        // "be" would count as such.
        std::string stored;
        char const* written;
    } const cases[] = {
        {"d/a..b", "d/a..b"},
        {"d/..a", "d/..a"},
        {"d/console", "d/console"},
        {"d/com10", "d/com10"},
        {"d/x.nul", "d/x.nul"},
        {std::string("d/ok\0/../../evil", 16), "d/ok"}, // the name ends at its first zero byte
        {"d/\xC3\xBC"
         "ber.txt",
         "d/\xC3\xBC"
         "ber.txt"},
    };
    for (auto const& c : cases) {
        unpack_sandbox sandbox;
        std::string const package =
            package_bytes().magic().u32(1).name("d").u32(1).file(c.stored, 0, 0, 0).str();
        EXPECT_EQ(unpack(package, sandbox), lxpacker::ok) << c.written;
        EXPECT_EQ(sandbox.written(), (names{"d/", c.written})) << c.written;
    }
}

TEST_P(PackageReader, RefusesDataRangesOutsideThePackageBeforeWritingAnything) {
    // The package has 1000 bytes. The first two ranges both end at 1001, once through the offset
    // and once through the size. In the third, 0xFFFFFFF0 + 0x20 is 0x100000010, which cut to 32
    // bits becomes 16 and would look like a range well inside.
    struct {
        char const* why;
        std::uint64_t data_offset;
        std::uint64_t packed_size;
    } const cases[] = {
        {"starts past the end", 1000, 1},
        {"ends one byte past the end", 1, 1000},
        {"offset plus size wraps around in 32 bits", 0xFFFF'FFF0, 0x20},
    };
    for (auto const& c : cases) {
        // The table has to stay below 1000 bytes, or the length of the padding would wrap.
        package_bytes package;
        package.magic().u32(1).name("d").u32(1).file("d/f.txt", 5, c.packed_size, c.data_offset);
        package.raw(std::string(1000 - package.size(), 'x')); // exactly 1000 bytes
        unpack_sandbox sandbox;
        EXPECT_EQ(unpack(package.str(), sandbox), lxpacker::file_entry_outside) << c.why;
        EXPECT_FALSE(exists(sandbox.destination())) << c.why;
    }
}

// Together with the instantiation for file_reader this runs each PackageReader test once per
// reader, with the reader's name in the test's name.
INSTANTIATE_TEST_SUITE_P(Memory, PackageReader, ::testing::Values(memory_reader), reader_name);

TEST(MemoryReader, RefusesEveryCutOffPackageWithoutWritingAnything) {
    lxpack::package_writer writer;
    writer.add_folder("d");
    writer.add_file("d/a.txt", "first file", 0, 0);
    writer.add_file("d/b.txt", "second file", 0, 0);
    std::string const package = writer.bytes();
    for (std::size_t length = 0; length < package.size(); ++length) {
        // A heap block of exactly the cut length, so that a read past the cut also leaves the
        // allocation, where a memory checker can catch it. A view into the full package would hide
        // such a read.
        auto const cut = std::make_unique<unsigned char[]>(length);
        std::memcpy(cut.get(), package.data(), length);
        unpack_sandbox sandbox;
        int const result = lxpacker::unpack_files(cut.get(), length, sandbox.destination());
        EXPECT_TRUE(result == lxpacker::bad_magic || result == lxpacker::folder_entry_outside ||
                    result == lxpacker::file_entry_outside)
            << length << ": " << result;
        EXPECT_FALSE(exists(sandbox.destination())) << length;
    }
}

TEST(FileTimes, ConvertOnlyTimesThatFitAFiletime) {
    // Both ends of the range would overflow in a plain conversion: max as soon as the seconds
    // since 1601 are added, min when multiplied into ticks. The range therefore has to be checked
    // before the arithmetic.
    constexpr std::int64_t min = std::numeric_limits<std::int64_t>::min();
    constexpr std::int64_t max = std::numeric_limits<std::int64_t>::max();
    // A FILETIME counts ticks of 100 ns since 1601, so the result is (seconds + 11644473600) *
    // 10000000. For 910692730085 the sum is 922337203685, which gives 9223372036850000000, just
    // below 2^63 = 9223372036854775808. One more second adds 10000000 ticks and passes it.
    struct {
        char const* why;
        std::int64_t seconds;
        std::optional<std::uint64_t> filetime;
    } const cases[] = {
        {"the Unix epoch", 0, 116444736000000000u},
        {"one second later", 1, 116444736010000000u},
        {"the FILETIME epoch, 1601", -11644473600, 0u},
        {"before 1601", -11644473601, std::nullopt},
        {"the last second below 2^63 ticks", 910692730085, 9223372036850000000u},
        {"one second more", 910692730086, std::nullopt},
        {"the largest i64", max, std::nullopt},
        {"the smallest i64", min, std::nullopt},
    };
    for (auto const& c : cases)
        EXPECT_EQ(lxpacker::detail::filetime_from_unix(c.seconds), c.filetime) << c.why;
}

TEST(FileTimes, StampingAMissingFileCreatesNothing) {
    temp_folder folder;
    // Dates may only be put on a file that is already there; opening it in a mode that creates
    // files would leave an empty one behind.
    lxpacker::set_file_dates(folder / "missing", 0, 0);
    EXPECT_FALSE(exists(folder / "missing"));
}

} // namespace
