#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

// The machine's registry key of the hosts, as the installers read it, in the tests' own
// Wine prefix.
namespace host_registry {

inline void remove_hosts() {
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Adobe");
}

// A version's subkey, with a "PluginInstallPath" string when one is given.
inline void add_host(std::wstring const& version, std::optional<std::wstring> const& folder) {
    HKEY key = nullptr;
    std::wstring const name = L"SOFTWARE\\Adobe\\After Effects\\" + version;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, name.c_str(), 0, nullptr, 0,
                              KEY_WRITE | KEY_WOW64_64KEY, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    if (folder) {
        EXPECT_EQ(RegSetValueExW(key, L"PluginInstallPath", 0, REG_SZ,
                                 reinterpret_cast<BYTE const*>(folder->c_str()),
                                 static_cast<DWORD>((folder->size() + 1) * sizeof(wchar_t))),
                  ERROR_SUCCESS);
    }
    RegCloseKey(key);
}

} // namespace host_registry
