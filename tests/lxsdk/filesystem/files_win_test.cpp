/*
 * Checks the parts of the file functions that depend on Windows: the shell's known folders, a
 * write that fails on a device, folder names the system trims, and the content folder read from
 * the registry. The content tests write real registry values through registry_value, which deletes
 * them when it goes out of scope, and set environment variables of the process. get_content_folder
 * tries the registry value first, then the variable and last the Documents folder, and the table
 * goes through these steps.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "lxsdk/base/handle_traits_win.h"
#include "lxsdk/filesystem/files.h"
#include "tests/support/temp_folder.h"

using lxsdk::filesystem::file_path;
using namespace lxsdk::filesystem::testing;
namespace fs = lxsdk::filesystem;

namespace {

std::wstring environment(wchar_t const* name) {
    wchar_t value[1000] = {};
    DWORD const length = GetEnvironmentVariableW(name, value, 1000);
    // On success the length leaves out the closing zero; for a buffer that is too small it is the
    // size needed, zero included. A result of 1000 or more thus means that nothing usable was
    // read, and such a variable gives an empty string just as an unset one does.
    return length > 0 && length < 1000 ? std::wstring(value, length) : std::wstring();
}

TEST(KnownFoldersWindows, AreTheShellsFolders) {
    // The environment names the same folders; the two sources are independent.
    file_path const common = fs::get_common_app_data_folder();
    EXPECT_EQ(common, file_path(environment(L"ProgramData")));
    EXPECT_TRUE(is_folder(common));
    file_path const documents = fs::get_documents_folder();
    EXPECT_EQ(documents, file_path(environment(L"USERPROFILE")).append(file_path("Documents")));
    EXPECT_TRUE(is_folder(documents));
}

TEST(CopyFileWindows, AFailedWriteGivesFalse) {
    // Under Wine, Z: is the Unix root, and writes to /dev/full fail as on a full disk. It
    // is a device, so the copy must not try to remove it afterwards.
    wchar_t const* const full = L"Z:\\dev\\full";
    // OPEN_EXISTING keeps this from creating a file where the device is missing, so an invalid
    // handle means that there is no such device.
    auto const open_full = [full] {
        return lxsdk::utils::file_handle(CreateFileW(full, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                                     FILE_ATTRIBUTE_NORMAL, nullptr));
    };
    DWORD type = FILE_TYPE_UNKNOWN;
    {
        // The inner scope closes the probe before the copy starts. It is opened without sharing,
        // so a handle still open could make the copy fail for that reason and not because of the
        // full device.
        auto const probe = open_full();
        if (!probe)
            GTEST_SKIP() << "no Unix /dev/full here";
        type = GetFileType(probe.get());
    }
    // The kind of file matters because an ordinary file at this path would be a target that a
    // failed copy removes.
    if (type != FILE_TYPE_CHAR)
        GTEST_SKIP() << "/dev/full is not seen as a device";

    temp_folder temp;
    write_file(temp / "from", std::string(200'000, 'x'));
    EXPECT_FALSE(fs::copy_file(temp / "from", file_path(full)));
    EXPECT_TRUE(open_full()) << "the device is still there";
}

TEST(MakeDirWindows, EndsWhenAParentLevelEndsInABlankOrADot) {
    // The system drops trailing blanks and dots from the last level of a path only: "a " is
    // made as "a", after which "a \\b" still finds no parent named "a ". Making that parent
    // again and again never ended.
    for (char const* target : {"a /b", "x/a  /b/c", "a. /b"}) {
        // That the call returns at all is half of the check; the other half is that it reports
        // failure.
        temp_folder temp;
        EXPECT_FALSE(make_dir(temp / target)) << target;
    }
    // Wine drops dots from every level, so what these give differs from Windows; they must
    // end all the same.
    for (char const* target : {"a./b", "x/a../b/c"}) {
        temp_folder temp;
        make_dir(temp / target);
    }
    temp_folder temp;
    EXPECT_TRUE(make_dir(temp / "c/d ")) << "the last level is trimmed, as the system does";
    // The folder is asked for with a trailing blank but is found under the name without it.
    EXPECT_TRUE(is_folder(temp / "c/d"));
}

// Values written under HKLM\SOFTWARE\Lumivex for one test and removed afterwards. Tests
// run in parallel against one registry, so each case uses its own value name.
class registry_value {
public:
    // An empty name stands for the key's default value, which the registry functions take as a
    // null name. The 64-bit view is named explicitly here and in the destructor, so both reach the
    // same key whether the program is built for 32 or 64 bits.
    registry_value(std::wstring value_name, DWORD type, std::vector<BYTE> const& data)
        : name(std::move(value_name)) {
        HKEY created = nullptr;
        // Opens the key if it is there and makes it otherwise. The checks are EXPECT because
        // ASSERT returns from the function, which a constructor does not allow.
        EXPECT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Lumivex", 0, nullptr, 0,
                                  KEY_SET_VALUE | KEY_WOW64_64KEY, nullptr, &created, nullptr),
                  ERROR_SUCCESS);
        lxsdk::utils::registry_key const key(created);
        EXPECT_EQ(RegSetValueExW(key.get(), name.empty() ? nullptr : name.c_str(), 0, type,
                                 data.data(), static_cast<DWORD>(data.size())),
                  ERROR_SUCCESS);
    }
    ~registry_value() {
        HKEY opened = nullptr;
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Lumivex", 0,
                          KEY_SET_VALUE | KEY_WOW64_64KEY, &opened) == ERROR_SUCCESS) {
            lxsdk::utils::registry_key const key(opened);
            // Deletes the value and leaves the key, since tests running at the same time may have
            // values in it.
            RegDeleteValueW(key.get(), name.empty() ? nullptr : name.c_str());
        }
    }
    // A copy would delete the value while the first object still needs it.
    registry_value(registry_value const&) = delete;
    registry_value& operator=(registry_value const&) = delete;

private:
    std::wstring name;
};

// Gives the bytes as the registry stores them, with the closing zero unless told otherwise:
// "C:\Open" has 7 characters, so 16 bytes with the zero and 14 without. Reading one character past
// the size is allowed because c_str ends with a zero.
std::vector<BYTE> utf16_bytes(std::wstring const& text, bool terminated = true) {
    auto const* bytes = reinterpret_cast<BYTE const*>(text.c_str());
    std::size_t const count = (text.size() + (terminated ? 1 : 0)) * sizeof(wchar_t);
    return std::vector<BYTE>(bytes, bytes + count);
}

std::vector<BYTE> dword_bytes(DWORD value) {
    auto const* bytes = reinterpret_cast<BYTE const*>(&value);
    return std::vector<BYTE>(bytes, bytes + sizeof value);
}

TEST(ContentFolderWindows, RegistryStringThenVariableThenDocuments) {
    std::wstring const long_text(300, L'x');
    std::wstring const longest_fitting(249, L'y'); // 498 bytes and the zero: 500
    std::wstring const one_too_long(250, L'z');
    // The two limits are counted differently. A registry string of 249 characters and its zero
    // takes 500 bytes and fits, while 250 characters need 502. For the variable the limit is 500
    // characters with the zero, so 499 fit and 500 do not. Text that is too long is not cut; the
    // next source is used instead.
    struct {
        char const* why;
        std::optional<DWORD> type; // nothing: no value at all
        std::vector<BYTE> data;
        std::wstring variable; // LX_CONTENT_TEST's value; empty: unset
        std::wstring expected;
    } const cases[] = {
        {"a string value", REG_SZ, utf16_bytes(L"C:\\Content"), L"C:\\Env", L"C:\\Content"},
        {"slashes become backslashes", REG_SZ, utf16_bytes(L"C:/Content/x"), L"",
         L"C:\\Content\\x"},
        {"an expandable string is expanded", REG_EXPAND_SZ, utf16_bytes(L"%LX_ROOT_TEST%\\Content"),
         L"", L"C:\\Root\\Content"},
        {"a string stored without its zero", REG_SZ, utf16_bytes(L"C:\\Open", false), L"",
         L"C:\\Open"},
        {"the longest string that fits 500 bytes", REG_SZ, utf16_bytes(longest_fitting), L"",
         longest_fitting},
        {"a string one character too long", REG_SZ, utf16_bytes(one_too_long), L"C:\\Env",
         L"C:\\Env"},
        {"a long string", REG_SZ, utf16_bytes(long_text), L"C:\\Env", L"C:\\Env"},
        {"an empty string counts as absent", REG_SZ, utf16_bytes(L""), L"C:\\Env", L"C:\\Env"},
        {"a number is not a path", REG_DWORD, dword_bytes(7), L"C:\\Env", L"C:\\Env"},
        {"binary text is not a path", REG_BINARY, utf16_bytes(L"C:\\Bin"), L"C:\\Env", L"C:\\Env"},
        {"a string list is not a path", REG_MULTI_SZ, utf16_bytes(std::wstring(L"C:\\M\0", 5)),
         L"C:\\Env", L"C:\\Env"},
        {"no value: the variable", std::nullopt, {}, L"C:\\Env", L"C:\\Env"},
        {"the longest variable that fits",
         std::nullopt,
         {},
         std::wstring(499, L'v'),
         std::wstring(499, L'v')},
        {"no value and no variable: Documents", std::nullopt, {}, L"", L""},
        {"a variable of 500 characters does not fit",
         std::nullopt,
         {},
         std::wstring(500, L'v'),
         L""},
    };
    // Must be set before the loop, because the expandable string in the table refers to it.
    SetEnvironmentVariableW(L"LX_ROOT_TEST", L"C:\\Root");
    int index = 0;
    for (auto const& c : cases) {
        // Names run from ContentTest0 upwards, which keeps the cases apart in the registry.
        std::wstring const name = L"ContentTest" + std::to_wstring(index++);
        // Declared inside the loop so that the value is deleted at the end of its case; it stays
        // empty for cases that want no registry value.
        std::optional<registry_value> value;
        if (c.type)
            value.emplace(name, *c.type, c.data);
        SetEnvironmentVariableW(L"LX_CONTENT_TEST",
                                c.variable.empty() ? nullptr : c.variable.c_str());
        // An empty expected path stands for the Documents folder, whose place depends on the
        // account running the test.
        file_path const expected =
            c.expected.empty() ? fs::get_documents_folder() : file_path(c.expected);
        // Going through file_path turns the wide name into the UTF-8 text that the function takes.
        EXPECT_EQ(fs::get_content_folder(file_path(name).to_string(), "LX_CONTENT_TEST"), expected)
            << c.why;
    }
    // The variable belongs to the process, so it is removed before other tests run.
    SetEnvironmentVariableW(L"LX_CONTENT_TEST", nullptr);
}

TEST(ContentFolderWindows, AnEmptyNameReadsTheKeysDefaultValue) {
    registry_value const value(L"", REG_SZ, utf16_bytes(L"C:\\Default"));
    // The variable named here is not set by these tests, so the path has to come from the default
    // value.
    EXPECT_EQ(fs::get_content_folder("", "LX_NO_SUCH_VARIABLE"), file_path("C:\\Default"));
}

} // namespace
