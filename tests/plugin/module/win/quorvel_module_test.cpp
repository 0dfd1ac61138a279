#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "lxsdk/base/handle_traits_win.h"
#include "lxsdk/base/text.h"
#include "plugin/abi/host_api.h"
#include "tests/plugin/host/fake_host.h"

namespace {

std::wstring module_path() {
    return lxsdk::utils::to_wstring(QUORVEL_MODULE);
}

using bytes = std::vector<std::uint8_t>;

void put32(bytes& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// A four-character code as the 32-bit constant of its characters, first character highest.
std::uint32_t code(char const (&text)[5]) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(text[0])) << 24 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(text[1])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(text[2])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(text[3]));
}

void property(bytes& out, char const (&key)[5], bytes data) {
    put32(out, code("8BIM"));
    put32(out, code(key));
    put32(out, 0);
    while (data.size() % 4 != 0)
        data.push_back(0);
    put32(out, static_cast<std::uint32_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
}

bytes counted(std::string const& text) {
    // Sized once: gcc 12 at -O2 misreads the growth of an insert as a copy out of bounds.
    bytes data(text.size() + 1);
    data[0] = static_cast<std::uint8_t>(text.size());
    std::copy(text.begin(), text.end(), data.begin() + 1);
    return data;
}

bytes expected_property_list() {
    bytes out{1, 0}; // version, 16 bits
    put32(out, 0);   // reserved
    put32(out, 5);   // properties
    bytes kind;
    put32(kind, code("AEgx"));
    property(out, "kind", kind);
    property(out, "name", counted("Quorvel"));
    property(out, "catg", counted("Lumivex"));
    std::string const entry = "PluginMain";
    bytes entry_data(entry.begin(), entry.end());
    entry_data.push_back(0);
    property(out, "8664", entry_data);
    bytes version;
    put32(version, 0x80017);
    property(out, "vers", version);
    return out;
}

// The module mapped for its resources only: nothing of it runs.
class QuorvelModuleFile : public ::testing::Test {
protected:
    void SetUp() override {
        module.reset(LoadLibraryExW(module_path().c_str(), nullptr,
                                    LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
        ASSERT_TRUE(module) << "cannot map " << QUORVEL_MODULE;
    }

    bytes resource(wchar_t const* type, wchar_t const* name, WORD language) const {
        HRSRC const found = FindResourceExW(module.get(), type, name, language);
        if (!found)
            return {};
        HGLOBAL const loaded = LoadResource(module.get(), found);
        auto const* data = static_cast<std::uint8_t const*>(LockResource(loaded));
        return bytes(data, data + SizeofResource(module.get(), found));
    }

    lxsdk::utils::module_handle module;
};

TEST_F(QuorvelModuleFile, CarriesThePropertyListByteForByte) {
    bytes const list =
        resource(L"PIPL", MAKEINTRESOURCEW(16000), MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
    bytes const expected = expected_property_list();
    ASSERT_EQ(expected.size(), 126u);
    EXPECT_EQ(list, expected);
}

// Every resource of the module as type/name/language.
std::set<std::string> resources_of(HMODULE module) {
    std::set<std::string> found;
    auto const label = [](wchar_t const* id) {
        return IS_INTRESOURCE(id) ? std::to_string(reinterpret_cast<std::uintptr_t>(id))
                                  : lxsdk::utils::to_utf8(id);
    };
    struct walk {
        std::set<std::string>* found;
        decltype(label)* name_of;
        std::string type;
        std::string name;
    } state{&found, &label, {}, {}};
    EnumResourceTypesW(
        module,
        [](HMODULE m, LPWSTR type, LONG_PTR param) -> BOOL {
            auto& s = *reinterpret_cast<walk*>(param);
            s.type = (*s.name_of)(type);
            EnumResourceNamesW(
                m, type,
                [](HMODULE m2, LPCWSTR t, LPWSTR name, LONG_PTR param2) -> BOOL {
                    auto& s2 = *reinterpret_cast<walk*>(param2);
                    s2.name = (*s2.name_of)(name);
                    EnumResourceLanguagesW(
                        m2, t, name,
                        [](HMODULE, LPCWSTR, LPCWSTR, WORD language, LONG_PTR param3) -> BOOL {
                            auto& s3 = *reinterpret_cast<walk*>(param3);
                            s3.found->insert(s3.type + "/" + s3.name + "/" +
                                             std::to_string(language));
                            return TRUE;
                        },
                        param2);
                    return TRUE;
                },
                param);
            return TRUE;
        },
        reinterpret_cast<LONG_PTR>(&state));
    return found;
}

TEST_F(QuorvelModuleFile, HoldsOnlyThePropertyListAndAnAsInvokerManifest) {
    EXPECT_EQ(resources_of(module.get()), (std::set<std::string>{"PIPL/16000/1033", "24/2/1033"}));
    bytes const manifest =
        resource(RT_MANIFEST, MAKEINTRESOURCEW(2), MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
    std::string const text(manifest.begin(), manifest.end());
    EXPECT_NE(text.find("requestedExecutionLevel level=\"asInvoker\""), std::string::npos) << text;
}

// The module loaded as the host loads it.
class QuorvelModuleImage : public ::testing::Test {
protected:
    void SetUp() override {
        module.reset(LoadLibraryW(module_path().c_str()));
        ASSERT_TRUE(module) << "cannot load " << QUORVEL_MODULE;
    }

    template <class T>
    T const* at(DWORD rva) const {
        return reinterpret_cast<T const*>(reinterpret_cast<std::uint8_t const*>(module.get()) +
                                          rva);
    }
    IMAGE_DATA_DIRECTORY directory(int which) const {
        auto const* dos = at<IMAGE_DOS_HEADER>(0);
        auto const* nt = at<IMAGE_NT_HEADERS64>(static_cast<DWORD>(dos->e_lfanew));
        return nt->OptionalHeader.DataDirectory[which];
    }

    lxsdk::utils::module_handle module;
};

TEST_F(QuorvelModuleImage, ExportsOnlyTheEntryAndTheScriptEnginesFunctions) {
    auto const entry = directory(IMAGE_DIRECTORY_ENTRY_EXPORT);
    ASSERT_NE(entry.VirtualAddress, 0u);
    auto const* exports = at<IMAGE_EXPORT_DIRECTORY>(entry.VirtualAddress);
    std::set<std::string> names;
    auto const* name_rvas = at<DWORD>(exports->AddressOfNames);
    for (DWORD i = 0; i < exports->NumberOfNames; ++i)
        names.insert(at<char>(name_rvas[i]));
    std::set<std::string> const expected = {"PluginMain",  "ESInitialize", "ESGetVersion",
                                            "ESTerminate", "ESFreeMem",    "execute"};
    EXPECT_EQ(names, expected);
    EXPECT_EQ(exports->NumberOfFunctions, expected.size()) << "no export by number alone";
    for (auto const& name : expected)
        EXPECT_NE(GetProcAddress(module.get(), name.c_str()), nullptr) << name;
}

TEST_F(QuorvelModuleImage, NeedsNoRuntimeLibraryBesideIt) {
    auto const entry = directory(IMAGE_DIRECTORY_ENTRY_IMPORT);
    ASSERT_NE(entry.VirtualAddress, 0u);
    for (auto const* import = at<IMAGE_IMPORT_DESCRIPTOR>(entry.VirtualAddress); import->Name;
         ++import) {
        std::string name = at<char>(import->Name);
        for (auto& c : name)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_EQ(name.find("libstdc++"), std::string::npos) << name;
        EXPECT_EQ(name.find("libgcc"), std::string::npos) << name;
        EXPECT_EQ(name.find("libwinpthread"), std::string::npos) << name;
    }
}

// Windows of this thread that are shown.
int shown_windows() {
    int count = 0;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM found) -> BOOL {
            *reinterpret_cast<int*>(found) += IsWindowVisible(window) ? 1 : 0;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&count));
    return count;
}

TEST_F(QuorvelModuleImage, PluginMainRegistersTheHooksAndAnEarlyDeathLeavesNoTrace) {
    auto const entry = reinterpret_cast<host::plugin_main_fn>(
        reinterpret_cast<void*>(GetProcAddress(module.get(), "PluginMain")));
    ASSERT_NE(entry, nullptr);
    test_support::fake_host host({});
    void* refcon = &host;
    int const windows_before = shown_windows();
    // A second call replaces the object; both register their hooks with the host.
    for (int call = 0; call < 2; ++call) {
        host.idle_hook = nullptr;
        host.death_hook = nullptr;
        EXPECT_EQ(entry(host.basic(), 113, 4, 7, &refcon), host::no_error);
        EXPECT_NE(host.idle_hook, nullptr);
        EXPECT_NE(host.death_hook, nullptr);
        EXPECT_EQ(host.outstanding(), 0);
    }
    EXPECT_EQ(refcon, &host) << "the global refcon is the host's";
    EXPECT_EQ(host.death_hook(nullptr, nullptr), host::no_error);
    EXPECT_EQ(host.outstanding(), 0);
    EXPECT_EQ(shown_windows(), windows_before);
}

} // namespace
