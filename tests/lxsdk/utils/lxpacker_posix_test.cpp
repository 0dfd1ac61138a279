/*
 * Tests unpacking on a POSIX system: from a package file on disk, against links planted in the
 * destination, through read and write errors, and with file times read back by stat. The packages
 * come from package_bytes, which can also build damaged tables by hand, or from
 * lxpack::package_writer, and go through a whole reader or straight into one detail function. The
 * folders written to are made anew for each case, so nothing on disk passes from one case to the
 * next. Many checks pair the result code with what is on disk afterwards, since a right code alone
 * would not show a stray write.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <istream>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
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

// Gives the path overload of unpack_files the same shape as a reader that takes the bytes, so that
// shared tests can run on both. The package goes into a folder of its own, apart from the
// destination, so that it does not turn up among the unpacked files. That folder has to live until
// unpack_files returns, which the local variable ensures.
package_reader const file_reader{
    "file", [](std::string const& package, file_path const& destination) {
        temp_folder folder;
        write_file(folder / "package.lxpack", package);
        return lxpacker::unpack_files(folder / "package.lxpack", destination);
    }};

// An instantiation covers every TEST_P of the PackageReader suite in the test program, wherever it
// is defined. Linked together with lxpacker_test.cpp, the tests there run on file_reader too, and
// the link test below also runs on memory_reader. The prefix has to differ from the one used
// there.
INSTANTIATE_TEST_SUITE_P(File, PackageReader, ::testing::Values(file_reader), reader_name);

// Reads like a string stream until a given offset, where the device "fails": the way a
// disk error shows in the middle of a package.
class failing_buffer : public std::streambuf {
public:
    // The bytes are copied because setg needs a writable pointer that stays valid as long as the
    // buffer does. Both members are set before the body runs, and set_position reads them. A
    // fail_at past the end acts like the length of the bytes.
    failing_buffer(std::string const& bytes, std::size_t fail_at) : text(bytes), limit(fail_at) {
        set_position(0);
    }

protected:
    // Called once the get area is used up: at the limit, or at once after a seek beyond it. A
    // std::istream catches the exception and sets badbit, unless it was told to rethrow, so its
    // user meets a bad stream and not a plain end of file.
    int_type underflow() override { throw std::runtime_error("read error"); }

    // gptr() - eback() is the absolute position, because set_position keeps eback() at the first
    // byte. The end is that of all the bytes, not of the readable part, so measuring the stream
    // gives no hint of the failure to come. A tellg arrives here too, as offset 0 from cur.
    pos_type seekoff(off_type offset, std::ios_base::seekdir direction,
                     std::ios_base::openmode) override {
        off_type const base = direction == std::ios_base::beg   ? 0
                              : direction == std::ios_base::cur ? gptr() - eback()
                                                                : off_type(text.size());
        return seekpos(pos_type(base + offset), std::ios_base::in);
    }

    // A negative position turns into a huge size_t and is refused by the same comparison as one
    // past the end. The end itself is allowed, and so is a position beyond the limit: there only
    // the next read fails, not the seek.
    pos_type seekpos(pos_type position, std::ios_base::openmode) override {
        auto const at = static_cast<std::size_t>(off_type(position));
        if (at > text.size())
            return pos_type(off_type(-1));
        set_position(at);
        return position;
    }

private:
    // With 100 bytes and a limit of 10, at = 4 leaves bytes 4 to 9 readable, while at = 20 gives
    // end = 20, an empty area whose first read calls underflow. Without the max, the read pointer
    // would lie behind the end of the area.
    void set_position(std::size_t at) {
        char* const start = text.data();
        char* const end = start + std::max(at, std::min(limit, text.size()));
        setg(start, start + at, end);
    }

    std::string text;
    std::size_t limit;
};

// Where the stream of the file entry with the given name starts (its data_offset).
std::uint64_t data_offset_of(std::string const& package, std::string const& name) {
    // The name must be in the package, and its first occurrence must be the one in its file entry.
    // Two 32-bit fields, size and packed_size, follow the name, which is why the offset is read 8
    // bytes further on.
    std::size_t const fields = package.find(name) + name.size();
    return lxpacker::detail::get_u32(
        reinterpret_cast<unsigned char const*>(package.data() + fields + 8));
}

// A followed link would show in one of two ways: the victim loses its content, or a new entry
// appears beside it. The file entries have packed_size 0, so merely opening the target for writing
// would be enough to empty or create it.
TEST_P(PackageReader, WritesNothingThroughALinkInTheDestination) {
    std::string const empty_file = package_bytes().magic().u32(1).name("d").u32(1).str();
    struct {
        char const* why;
        char const* link;   // made under the destination
        char const* target; // in a folder outside it
        std::string package;
        int expected;
    } const cases[] = {
        {"a listed folder's level", "d", "",
         package_bytes().magic().u32(1).name("d/s").u32(0).str(), lxpacker::folder_create_failed},
        {"a file's folder", "d", "",
         package_bytes().magic().u32(0).u32(1).file("d/f", 0, 0, 0).str(),
         lxpacker::output_open_failed},
        {"the file itself", "d/f", "victim",
         package_bytes().magic().u32(1).name("d").u32(1).file("d/f", 0, 0, 0).str(),
         lxpacker::output_open_failed},
        {"a dangling link at the file", "d/f", "missing",
         package_bytes().magic().u32(1).name("d").u32(1).file("d/f", 0, 0, 0).str(),
         lxpacker::output_open_failed},
    };
    for (auto const& c : cases) {
        // Stands outside the sandbox and holds just the victim, so one entry is the right count at
        // the end. An empty target in the table makes the link point to this folder itself.
        temp_folder elsewhere;
        write_file(elsewhere / "victim", "theirs");
        unpack_sandbox sandbox;
        // The link must be in place before unpacking, so its parents are made first: for "d" that
        // is the destination itself, for "d/f" the real folder "d".
        std::filesystem::create_directories(std_path(sandbox / c.link).parent_path());
        std::filesystem::create_symlink(std_path(elsewhere.path().append(file_path(c.target))),
                                        std_path(sandbox / c.link));
        EXPECT_EQ(unpack(c.package, sandbox), c.expected) << c.why;
        EXPECT_EQ(read_file(elsewhere / "victim"), "theirs") << c.why;
        auto const entries =
            std::distance(std::filesystem::directory_iterator(std_path(elsewhere.path())),
                          std::filesystem::directory_iterator());
        EXPECT_EQ(entries, 1) << c.why << ": nothing new outside the destination";
    }
}

// The packed bytes of one entry, all in memory.
class string_range : public lxpacker::detail::packed_range {
public:
    explicit string_range(std::string bytes) : packed(std::move(bytes)) {}

    // Hands out at most what is left, so a reader that asks for more gets a short count, and 0
    // once the bytes are used up. at does not pass packed.size(), which keeps the subtraction from
    // wrapping.
    std::int64_t read(unsigned char* buffer, std::uint32_t wanted) override {
        std::size_t const count = std::min<std::size_t>(wanted, packed.size() - at);
        std::copy_n(packed.data() + at, count, buffer);
        at += count;
        return static_cast<std::int64_t>(count);
    }

private:
    std::string packed;
    std::size_t at = 0;
};

// The readers look for links below the destination before they open a file: a link planted
// at the file's name after that look must not redirect the write either.
TEST(WriteFile, NeverWritesThroughALinkAtTheFilesName) {
    // Calls write_file directly, because going through a reader would stop at the earlier look for
    // links and leave this second barrier untested.
    struct {
        char const* why;
        char const* target; // in a folder outside the destination
        std::string content;
    } const cases[] = {
        {"an empty file over a link to a file", "victim", ""},
        {"a file with data over a link to a file", "victim", "content"},
        {"a file with data over a dangling link", "missing", "content"},
    };
    for (auto const& c : cases) {
        temp_folder elsewhere;
        write_file(elsewhere / "victim", "theirs");
        temp_folder destination;
        file_path const path = destination / "f";
        std::filesystem::create_symlink(std_path(elsewhere / c.target), std_path(path));

        // Empty content gets no stream at all, not the stream of an empty string. That makes
        // packed_size 0, the form in which the package tests store an empty file, and there is
        // then nothing to inflate.
        std::string const packed = c.content.empty() ? std::string() : zlib_stream(c.content);
        lxpacker::detail::file_fields fields;
        fields.size = static_cast<std::uint32_t>(c.content.size());
        fields.packed_size = static_cast<std::uint32_t>(packed.size());
        string_range range(packed);
        auto const buffers = std::make_unique<lxpacker::detail::step_buffers>();
        EXPECT_EQ(lxpacker::detail::write_file(path, fields, *buffers, range),
                  lxpacker::output_open_failed)
            << c.why;
        EXPECT_EQ(read_file(elsewhere / "victim"), "theirs") << c.why;
        EXPECT_FALSE(exists(elsewhere / "missing")) << c.why;
        EXPECT_TRUE(std::filesystem::is_symlink(std_path(path))) << c.why << ": the link stays";
    }
}

// The two names fail at different moments: a missing file cannot be opened at all, while POSIX
// systems commonly let a folder be opened for reading and refuse only the read. Both must give the
// same code.
TEST(FileReader, RefusesPackagesItCannotOpen) {
    temp_folder folder;
    std::filesystem::create_directory(std_path(folder / "a folder"));
    for (char const* name : {"missing.lxpack", "a folder"}) {
        unpack_sandbox sandbox;
        EXPECT_EQ(lxpacker::unpack_files(folder / name, sandbox.destination()),
                  lxpacker::package_open_failed)
            << name;
        EXPECT_FALSE(exists(sandbox.destination())) << name;
    }
}

TEST(FileReader, CutOffPackagesFailWithoutWritingAnything) {
    std::string const content = noise(40000);
    lxpack::package_writer writer;
    writer.add_folder("d");
    writer.add_file("d/f.bin", content, 0, 0);
    std::string const package = writer.bytes();
    std::uint64_t const data_start = data_offset_of(package, "d/f.bin");
    // Makes sure that the noise did not shrink too far: the cuts below reach 20000 bytes into the
    // data, and should fall into different steps of reading it.
    ASSERT_GT(package.size() - data_start, 2u * lxpacker::detail::step_size);

    // Every cut inside the table, and a few inside the data, whose range then ends past the
    // end of the file.
    std::vector<std::size_t> data_cuts = {data_start, data_start + 1, data_start + 16384,
                                          data_start + 20000, package.size() - 1};
    // The full length is left out, since that package is valid. Early cuts fail at the magic or in
    // the folder list, later ones in the file list. A cut in the data leaves the table whole, so
    // only comparing the entry's range with the file's length can refuse it before "d" is made.
    for (std::size_t length = 0; length < package.size(); ++length) {
        bool const in_data = length >= data_start;
        if (in_data && std::find(data_cuts.begin(), data_cuts.end(), length) == data_cuts.end())
            continue;
        unpack_sandbox sandbox;
        int const result = file_reader.unpack(package.substr(0, length), sandbox.destination());
        EXPECT_TRUE(result == lxpacker::bad_magic || result == lxpacker::folder_entry_outside ||
                    result == lxpacker::file_entry_outside)
            << length << ": " << result;
        EXPECT_FALSE(exists(sandbox.destination())) << length;
    }
}

TEST(FileReader, CapsNameLengthsBeforeAllocating) {
    // One byte above the cap, 65537, against exactly 65536 below. The bytes of both names really
    // are in the package, so a check against the package's end would let both pass, and only the
    // cap tells them apart. The code shows which side a name fell on: folder_entry_outside while
    // reading the table, folder_create_failed once it was accepted.
    std::string const long_name(64 * 1024 + 1, 'a');
    std::string const longest_name(64 * 1024, 'a');
    struct {
        char const* why;
        std::string package;
        int expected;
    } const cases[] = {
        {"a folder name above 64 KiB", package_bytes().magic().u32(1).name(long_name).u32(0).str(),
         lxpacker::folder_entry_outside},
        {"a file name above 64 KiB",
         package_bytes().magic().u32(0).u32(1).file(long_name, 0, 0, 0).str(),
         lxpacker::file_entry_outside},
        {"a name length of 4 GiB in a small file",
         package_bytes().magic().u32(1).u32(0xFFFF'FFFF).raw("abc").str(),
         lxpacker::folder_entry_outside},
        {"64 KiB passes the cap and fails as a folder name",
         package_bytes().magic().u32(1).name(longest_name).u32(0).str(),
         lxpacker::folder_create_failed},
    };
    for (auto const& c : cases) {
        unpack_sandbox sandbox;
        EXPECT_EQ(file_reader.unpack(c.package, sandbox.destination()), c.expected) << c.why;
    }
}

// On a standard stream, a read cut short by the end sets failbit, and seeks then do nothing until
// it is cleared. A reader that went from the data of "d/a" straight to the entry of "d/b" in that
// state would fail.
TEST(FileReader, GoesBackToTheTableAfterAStreamThatEndsTheFile) {
    // The first file's range runs to the last byte of the package, its stream ending there:
    // the next entry must still be read from the table.
    std::string const stream = zlib_stream("first");
    package_bytes package;
    package.magic().u32(1).name("d").u32(2);
    // Has to be computed before the entries are added: each takes 4 bytes for the name length, 3
    // for the name and file_fields_size for the rest, and the stream follows the second one.
    std::uint64_t const data_offset = package.size() + (4 + 3 + file_fields_size) * 2;
    package.file("d/a", 5, stream.size(), data_offset).file("d/b", 0, 0, 0).raw(stream);

    unpack_sandbox sandbox;
    EXPECT_EQ(file_reader.unpack(package.str(), sandbox.destination()), lxpacker::ok);
    EXPECT_EQ(sandbox.written(), (names{"d/", "d/a", "d/b"}));
    EXPECT_EQ(read_file(sandbox / "d/a"), "first");
}

// An error in the table counts as a damaged entry and leaves nothing behind. An error in the data
// has its own code, and by then the folder and the file exist. With fail_at equal to data_start
// the whole table can still be read, and the very first read of data fails.
TEST(FileReader, ReportsReadErrors) {
    lxpack::package_writer writer;
    writer.add_folder("d");
    writer.add_file("d/f.bin", noise(40000), 0, 0);
    std::string const package = writer.bytes();
    std::uint64_t const data_start = data_offset_of(package, "d/f.bin");
    struct {
        char const* why;
        std::size_t fail_at;
        int expected;
        names written;
    } const cases[] = {
        {"in the table", 10, lxpacker::folder_entry_outside, {}},
        {"at the start of the data", data_start, lxpacker::package_read_failed, {"d/", "d/f.bin"}},
        {"after the first step of the data",
         data_start + 16384,
         lxpacker::package_read_failed,
         {"d/", "d/f.bin"}},
    };
    for (auto const& c : cases) {
        // The package is undamaged and its true size is passed on, so the range checks succeed and
        // the failures come from the buffer alone.
        failing_buffer buffer(package, c.fail_at);
        std::istream in(&buffer);
        unpack_sandbox sandbox;
        EXPECT_EQ(lxpacker::detail::unpack_stream(in, package.size(), sandbox.destination()),
                  c.expected)
            << c.why;
        EXPECT_EQ(sandbox.written(), c.written) << c.why;
    }
}

// Follows links, as stat does. EXPECT is used because the fatal ASSERT macros work only in
// functions that return void. After a failed stat the time returned is zero.
struct timespec modification_of(file_path const& path) {
    struct stat status {};
    EXPECT_EQ(stat(path.native().c_str(), &status), 0);
    return status.st_mtim;
}

// Zero has to be stamped like any other time and not be taken for "no time given", and times
// before 1970 need the sign kept: -86400 is one day before the epoch. The other date, 12345,
// differs from all of these, so mixing up the two would show.
TEST(FileTimes, UnpackingStampsTheModificationTime) {
    struct {
        char const* why;
        std::int64_t modification;
    } const cases[] = {
        {"an ordinary time", 1700000000},
        {"the epoch", 0},
        {"before the epoch", -86400},
    };
    for (package_reader const& reader : {memory_reader, file_reader}) {
        for (auto const& c : cases) {
            lxpack::package_writer writer;
            writer.add_folder("d");
            writer.add_file("d/f.txt", "content", 12345, c.modification);
            unpack_sandbox sandbox;
            ASSERT_EQ(reader.unpack(writer.bytes(), sandbox.destination()), lxpacker::ok);
            struct timespec const time = modification_of(sandbox / "d/f.txt");
            EXPECT_EQ(time.tv_sec, c.modification) << reader.name << ": " << c.why;
            EXPECT_EQ(time.tv_nsec, 0) << reader.name << ": " << c.why;
        }
    }
}

TEST(FileTimes, LeaveTheAccessTimeAlone) {
    temp_folder folder;
    file_path const path = folder / "f.txt";
    write_file(path, "x");
    // utimensat takes the access time first, then the modification time. Both start at a value
    // that is neither of the dates set below, so whichever changes is seen to change.
    struct timespec const earlier[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.native().c_str(), earlier, 0), 0);

    lxpacker::set_file_dates(path, 1500000000, 1600000000);

    struct stat status {};
    ASSERT_EQ(stat(path.native().c_str(), &status), 0);
    EXPECT_EQ(status.st_atim.tv_sec, 1000000000);
    EXPECT_EQ(status.st_mtim.tv_sec, 1600000000);
}

TEST(FileTimes, LandOnTheNameNotOnALinkPlantedThereAfterTheWrite) {
    temp_folder folder;
    file_path const target = folder / "target.txt";
    file_path const path = folder / "f.txt";
    write_file(target, "x");
    struct timespec const earlier[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, target.native().c_str(), earlier, 0), 0);
    std::filesystem::create_symlink(std_path(target), std_path(path));

    // The call must act on the link itself. stat then looks through to the target's time, and
    // lstat at the link's own.
    lxpacker::set_file_dates(path, 1500000000, 1600000000);

    struct stat status {};
    ASSERT_EQ(stat(target.native().c_str(), &status), 0);
    EXPECT_EQ(status.st_mtim.tv_sec, 1000000000) << "the link's target keeps its time";
    ASSERT_EQ(lstat(path.native().c_str(), &status), 0);
    EXPECT_EQ(status.st_mtim.tv_sec, 1600000000) << "the name itself has it";
}

// A small file may sit in the stream's buffer until the close, so each write seems to succeed and
// only the flush at the end meets the error. The large file overflows that buffer and fails on the
// way. Both must give output_write_failed, not ok.
TEST(WriteFailures, AreReportedEvenWhenOnlyTheCloseShowsThem) {
    // The destination is a link to /dev, so that its "full" is the device that refuses every
    // write with "no space" (a link inside the destination would be refused).
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    struct {
        char const* why;
        std::string content;
    } const cases[] = {
        {"a small file that fits the stream's buffer", "small"},
        {"a file of many steps", noise(100000)},
    };
    for (package_reader const& reader : {memory_reader, file_reader}) {
        for (auto const& c : cases) {
            lxpack::package_writer writer;
            writer.add_file("full", c.content, 0, 0);
            unpack_sandbox sandbox;
            std::filesystem::create_directory_symlink("/dev", std_path(sandbox.destination()));
            EXPECT_EQ(reader.unpack(writer.bytes(), sandbox.destination()),
                      lxpacker::output_write_failed)
                << reader.name << ": " << c.why;
        }
    }
}

} // namespace
