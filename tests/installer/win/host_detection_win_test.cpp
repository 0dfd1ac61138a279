#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "installer/system.h"
#include "tests/installer/win/host_registry.h"

namespace {

using lxsdk::filesystem::file_path;

// The hosts' registry key of this test prefix, emptied before and after each case, so that
// every case sees only the versions it registers.
class HostDetection : public ::testing::Test {
protected:
    HostDetection() { remove_hosts(); }
    ~HostDetection() override { remove_hosts(); }

    static void remove_hosts() { host_registry::remove_hosts(); }
    static void add_host(std::wstring const& version, std::optional<std::wstring> folder) {
        host_registry::add_host(version, folder);
    }

    static std::vector<std::wstring> detected() {
        installer::System const system;
        std::vector<std::wstring> folders;
        for (file_path const& folder : system.get_plugin_paths())
            folders.push_back(folder.native());
        return folders;
    }
};

TEST_F(HostDetection, OnlyTheKnownVersionsWithAFolderFillTheirSlots) {
    add_host(L"12", L"C:\\Hosts\\AE 12\\Plug-ins");
    add_host(L"13.5", L"C:/Hosts/AE 13.5/Plug-ins");  // comes back with '\'
    add_host(L"14.0", L"C:\\Hosts\\AE 14\\Plug-ins"); // a version no slot has
    add_host(L"13", std::nullopt);                    // a version without its folder
    add_host(L"11.0", L"C:\\Hosts\\AE 11\\Plug-ins"); // not "11": names must match whole
    std::vector<std::wstring> expected(installer::slot_count);
    expected[5] = L"C:\\Hosts\\AE 12\\Plug-ins";
    expected[7] = L"C:\\Hosts\\AE 13.5\\Plug-ins";
    EXPECT_EQ(detected(), expected);
}

TEST_F(HostDetection, NoHostsKeyGivesTenEmptyFolders) {
    EXPECT_EQ(detected(), std::vector<std::wstring>(installer::slot_count));
}

TEST_F(HostDetection, ALongFolderComesBackWhole) {
    std::wstring folder = L"C:\\Hosts";
    while (folder.size() < 300)
        folder += L"\\Adobe After Effects";
    add_host(L"13.8", folder);
    EXPECT_EQ(detected()[8], folder);
}

} // namespace
