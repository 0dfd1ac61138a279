/*
 * Tests the package format in two ways: the writer is called in-process and compared with bytes
 * put together field by field, and the command-line tool is run through the shell and judged by
 * its exit status and the package it leaves. The tool's tests then use the writer to build the
 * package they expect, so they lean on the layout test. Times matter throughout, since they are
 * stored in the package: a test sets the source's modification time, the SOURCE_DATE_EPOCH
 * variable or both before it runs the tool.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <string>

#include "lxsdk/utils/lxpacker.h"
#include "tests/support/lxpacker_test_support.h"
#include "tools/lxpack/package_writer.h"

using namespace lxpacker_testing;
using lxsdk::filesystem::testing::exists;
using lxsdk::filesystem::testing::read_file;
using lxsdk::filesystem::testing::write_file;
namespace lxpacker = lxsdk::utils::lxpacker;

namespace {

// Wraps text in single quotes for a POSIX shell, where nothing inside them is expanded. A single
// quote cannot stand inside, so it closes the string, adds an escaped quote and opens a new one:
// it's becomes 'it'\''s'.
std::string quoted(std::string const& text) {
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Runs the tool with the given arguments; epoch is the SOURCE_DATE_EPOCH to set, or
// nullptr to run without one. Answers the exit status.
int run_lxpack(char const* epoch, std::initializer_list<std::string> arguments) {
    // Without an epoch the variable is removed rather than left alone, or one set in the
    // environment of the test run would reach the tool.
    std::string command = epoch ? "env SOURCE_DATE_EPOCH=" + quoted(epoch) + " "
                                : std::string("env -u SOURCE_DATE_EPOCH ");
    command += quoted(LX_LXPACK);
    for (auto const& argument : arguments)
        command += " " + quoted(argument);
    command += " 2>/dev/null";
    int const status = std::system(command.c_str());
    // A command that ended by a signal has no exit status; -1 then matches none of the statuses
    // the tests expect.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void set_modification_time(file_path const& path, std::int64_t seconds) {
    // The first entry is the access time and the second the modification time, both on a whole
    // second.
    struct timespec const times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.native().c_str(), times, 0), 0);
}

// The inputs sit at the edges of the format: a file in a folder, an empty file, a negative time,
// and a time above 32 bits that would read as 1 if it were cut.
TEST(PackageWriter, LaysOutTablesThenStreamsInTableOrder) {
    std::string const script = "var panel = this;\n" + std::string(300, 'x');
    std::string const other = "second";
    lxpack::package_writer writer;
    writer.add_folder("ScriptUI Panels");
    writer.add_file("ScriptUI Panels\\Quorvel.jsx", script, 1600000000, -5);
    writer.add_file("empty", "", 7, 8);
    writer.add_file("other", other, 0, 0x1'0000'0001);

    std::string const script_stream = zlib_stream(script);
    package_bytes expected;
    expected.magic().u32(1).name("ScriptUI Panels").u32(3);
    // Streams begin where the tables end. To what is written so far come three file entries of 4
    // bytes, the name and the fixed fields: 31 + 9 + 9 = 49 bytes and three times
    // file_fields_size.
    std::uint64_t const table_end = expected.size() + (4 + 27 + file_fields_size) +
                                    (4 + 5 + file_fields_size) + (4 + 5 + file_fields_size);
    expected.file("ScriptUI Panels\\Quorvel.jsx", script.size(), script_stream.size(), table_end,
                  1600000000, -5);
    // An empty file has no stream, so its stored size and offset are 0 and the next file's stream
    // follows directly on the script's.
    expected.file("empty", 0, 0, 0, 7, 8);
    expected.file("other", other.size(), zlib_stream(other).size(),
                  table_end + script_stream.size(), 0, 0x1'0000'0001);
    expected.raw(script_stream).raw(zlib_stream(other));

    EXPECT_EQ(writer.bytes(), expected.str());
}

TEST(Lxpack, WritesReproduciblePackagesWithBackslashNames) {
    temp_folder folder;
    file_path const source = folder / "Quorvel.jsx";
    file_path const package = folder / "scripts.lxpack";
    write_file(source, "alert('panel');\n");

    // The source gets another time before the second run, so equal packages show that
    // SOURCE_DATE_EPOCH takes the place of the file's own time.
    set_modification_time(source, 1111111111);
    ASSERT_EQ(
        run_lxpack("1700000000", {package.to_string(), "--folder", "ScriptUI Panels", "--file",
                                  source.to_string(), "ScriptUI Panels/Quorvel.jsx"}),
        0);
    std::string const first = read_file(package);
    set_modification_time(source, 1222222222);
    ASSERT_EQ(
        run_lxpack("1700000000", {package.to_string(), "--folder", "ScriptUI Panels", "--file",
                                  source.to_string(), "ScriptUI Panels/Quorvel.jsx"}),
        0);
    EXPECT_EQ(read_file(package), first);

    lxpack::package_writer expected;
    expected.add_folder("ScriptUI Panels");
    // The name was given with a forward slash and is stored with a backslash; both time fields
    // hold the epoch.
    expected.add_file("ScriptUI Panels\\Quorvel.jsx", "alert('panel');\n", 1700000000, 1700000000);
    EXPECT_EQ(first, expected.bytes());

    unpack_sandbox sandbox;
    // Unpacking turns the backslash back into a folder level, so the file is found under a path
    // with a forward slash.
    ASSERT_EQ(lxpacker::unpack_files(package, sandbox.destination()), lxpacker::ok);
    EXPECT_EQ(read_file(sandbox / "ScriptUI Panels/Quorvel.jsx"), "alert('panel');\n");
}

TEST(Lxpack, StampsTheSourceTimeWithoutSourceDateEpoch) {
    temp_folder folder;
    file_path const source = folder / "a.txt";
    file_path const package = folder / "out.lxpack";
    write_file(source, "a");
    set_modification_time(source, 1234567890);
    ASSERT_EQ(run_lxpack(nullptr, {package.to_string(), "--file", source.to_string(), "a.txt"}), 0);

    lxpack::package_writer expected;
    expected.add_file("a.txt", "a", 1234567890, 1234567890);
    EXPECT_EQ(read_file(package), expected.bytes());
}

// Status 2 stands for arguments or an epoch the tool rejects, status 1 for a source or output it
// cannot open as a file.
TEST(Lxpack, FailsWithoutWritingAPackage) {
    temp_folder folder;
    std::string const source = (folder / "a.txt").to_string();
    std::string const package = (folder / "out.lxpack").to_string();
    write_file(folder / "a.txt", "a");
    struct {
        char const* why;
        char const* epoch;
        std::initializer_list<std::string> arguments;
        int status;
    } const cases[] = {
        {"no arguments", "1", {}, 2},
        {"an unknown option", "1", {package, "--fold", "x"}, 2},
        {"a file without its stored name", "1", {package, "--file", source}, 2},
        {"a name that leaves the destination", "1", {package, "--folder", "../x"}, 2},
        {"a device name", "1", {package, "--file", source, "d/nul.txt"}, 2},
        {"a malformed SOURCE_DATE_EPOCH", "12x", {package, "--file", source, "a"}, 2},
        {"a missing source", "1", {package, "--file", source + ".missing", "a"}, 1},
        {"a folder as the source", "1", {package, "--file", folder.path().to_string(), "a"}, 1},
        {"an output in a missing folder",
         "1",
         {package + ".missing/out", "--file", source, "a"},
         1},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(run_lxpack(c.epoch, c.arguments), c.status) << c.why;
        // The cases share one folder, so a package left behind by one of them would also show up
        // in those after it.
        EXPECT_FALSE(exists(file_path(package))) << c.why;
    }
}

} // namespace
