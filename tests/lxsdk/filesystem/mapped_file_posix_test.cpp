#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include "lxsdk/filesystem/mapped_file.h"
#include "tests/support/temp_folder.h"

namespace {

using lxsdk::filesystem::mapped_file;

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
