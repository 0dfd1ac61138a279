#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <future>

#include "lxsdk/filesystem/mapped_file.h"
#include "tests/support/temp_folder.h"

namespace {

using lxsdk::filesystem::mapped_file;

TEST(MappedFilePosix, OpensOnlyRegularFilesAndNeverWaitsForAFifo) {
    lxsdk::filesystem::testing::temp_folder folder;
    auto const fifo = folder.path().append("fifo");
    ASSERT_EQ(mkfifo(fifo.native().c_str(), 0600), 0);
    struct {
        char const* what;
        lxsdk::filesystem::file_path path;
    } const cases[] = {
        {"a FIFO", fifo},
        {"a device", lxsdk::filesystem::file_path("/dev/zero")},
        {"a folder", folder.path()},
    };
    for (auto const& c : cases) {
        for (int const mode : {mapped_file::mode_read, mapped_file::mode_write}) {
            auto opening = std::async(std::launch::async, [&] {
                mapped_file const file(c.path, mode, 4096);
                return file.is_open() || file.view();
            });
            bool const returned =
                opening.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
            if (!returned) {
                // A writer lets the blocked open return, so that the test can end.
                int const writer = open(fifo.native().c_str(), O_WRONLY | O_NONBLOCK);
                close(writer);
            }
            EXPECT_TRUE(returned) << c.what << " in mode " << mode;
            EXPECT_FALSE(opening.get()) << c.what << " in mode " << mode;
        }
    }
}

TEST(MappedFileCreateNew, NeverWritesThroughWhatIsAtThePath) {
    namespace fs = std::filesystem;
    using lxsdk::filesystem::testing::read_file;
    using lxsdk::filesystem::testing::std_path;
    using lxsdk::filesystem::testing::write_file;
    struct {
        char const* what;
        std::function<void(lxsdk::filesystem::file_path const&, fs::path const&)> plant;
        bool created;
    } const cases[] = {
        {"nothing", [](auto const&, auto const&) {}, true},
        {"a leftover file", [](auto const& at, auto const&) { write_file(at, "leftover bytes"); },
         true},
        {"a link to a file elsewhere",
         [](auto const& at, auto const& victim) { fs::create_symlink(victim, std_path(at)); },
         true},
        {"a dangling link",
         [](auto const& at, auto const& victim) {
             fs::create_symlink(victim.parent_path() / "missing", std_path(at));
         },
         true},
        {"a folder", [](auto const& at, auto const&) { fs::create_directory(std_path(at)); },
         false},
    };
    for (auto const& c : cases) {
        lxsdk::filesystem::testing::temp_folder elsewhere;
        lxsdk::filesystem::testing::temp_folder folder;
        write_file(elsewhere / "victim", "theirs");
        auto const at = folder / "file.tmp";
        c.plant(at, std_path(elsewhere / "victim"));

        auto const created = mapped_file::create_new(at, 4);
        ASSERT_NE(created, nullptr);
        EXPECT_EQ(created->view() != nullptr, c.created) << c.what;
        if (created->view())
            std::memcpy(created->view(), "ours", 4);
        created->close();
        if (c.created) {
            EXPECT_FALSE(fs::is_symlink(std_path(at))) << c.what;
            EXPECT_EQ(read_file(at), "ours") << c.what;
        } else {
            EXPECT_TRUE(fs::is_directory(std_path(at))) << c.what;
        }
        EXPECT_EQ(read_file(elsewhere / "victim"), "theirs") << c.what;
        EXPECT_FALSE(fs::exists(std_path(elsewhere / "missing"))) << c.what;
    }
}

// A file system of 64 KiB of its own, so that "the disk is full" can really happen.
class MappedFileOnAFullDisk : public ::testing::Test {
protected:
    void SetUp() override {
        if (geteuid() != 0)
            GTEST_SKIP() << "mounting a small file system needs root";
        if (mount("tmpfs", folder.path().native().c_str(), "tmpfs", 0, "size=64k") != 0)
            GTEST_SKIP() << "no tmpfs mount here";
        mounted = true;
    }
    void TearDown() override {
        if (mounted)
            umount(folder.path().native().c_str());
    }

    lxsdk::filesystem::testing::temp_folder folder;
    bool mounted = false;
};

TEST_F(MappedFileOnAFullDisk, GrowingBeyondTheFreeSpaceFailsInsteadOfFaultingLater) {
    // Grown sparse, the file would map fine and the first write into its pages would raise
    // SIGBUS; the space has to be claimed when the file grows.
    auto const path = folder.path().append("big");
    mapped_file big(path, mapped_file::mode_write, 1 << 20);
    EXPECT_FALSE(big.is_open());

    mapped_file small(folder.path().append("small"), mapped_file::mode_write, 16 << 10);
    ASSERT_TRUE(small.is_open());
    EXPECT_FALSE(small.resize(1 << 20));
    EXPECT_FALSE(small.is_open());
}

} // namespace
