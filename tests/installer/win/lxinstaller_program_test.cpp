// The built lxinstaller.exe itself: started the way a user starts it, and its resources read
// as data.

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <cwctype>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "lxsdk/base/handle_traits_win.h"
#include "lxsdk/base/text.h"
#include "tests/support/temp_folder.h"

namespace {

using lxsdk::filesystem::file_path;
using lxsdk::filesystem::testing::read_file;
using lxsdk::filesystem::testing::temp_folder;
using lxsdk::utils::kernel_handle;

constexpr wchar_t wizard_title[] = L"Quorvel for After Effects Installer";
constexpr DWORD still_running = STILL_ACTIVE;

std::wstring const installer_program = lxsdk::utils::to_wstring(LXINSTALLER);

// Paths compare as the file system does: without regard to case or to the separator.
std::wstring comparable(std::wstring path) {
    std::replace(path.begin(), path.end(), L'/', L'\\');
    for (wchar_t& c : path)
        c = static_cast<wchar_t>(std::towlower(c));
    return path;
}

struct started_process {
    kernel_handle process;
    DWORD id = 0;
};

// The test's windows are on a desktop of its own (private_desktop_win.cpp); the program's
// must be there too, to be found.
std::wstring desktop_name() {
    wchar_t name[256] = {};
    GetUserObjectInformationW(GetThreadDesktop(GetCurrentThreadId()), UOI_NAME, name, sizeof(name),
                              nullptr);
    return name;
}

started_process start(std::wstring const& program, std::wstring const& arguments) {
    std::wstring command = L"\"" + program + L"\"";
    if (!arguments.empty())
        command += L" " + arguments;
    std::wstring desktop = desktop_name();
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.lpDesktop = desktop.data();
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &info))
        return {};
    CloseHandle(info.hThread);
    return {kernel_handle(info.hProcess), info.dwProcessId};
}

DWORD exit_code_within(HANDLE process, std::chrono::milliseconds time) {
    WaitForSingleObject(process, static_cast<DWORD>(time.count()));
    DWORD code = still_running;
    GetExitCodeProcess(process, &code);
    return code;
}

// The wizard's window once it shows, and the process it belongs to.
struct shown_wizard {
    HWND window = nullptr;
    DWORD process_id = 0;
};

shown_wizard wait_for_wizard() {
    auto const give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < give_up) {
        HWND const window = FindWindowW(nullptr, wizard_title);
        if (window && IsWindowVisible(window)) {
            DWORD id = 0;
            GetWindowThreadProcessId(window, &id);
            return {window, id};
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return {};
}

std::wstring image_of(HANDLE process) {
    std::vector<wchar_t> name(32768);
    DWORD size = static_cast<DWORD>(name.size());
    if (!QueryFullProcessImageNameW(process, 0, name.data(), &size))
        return {};
    return std::wstring(name.data(), size);
}

TEST(LxinstallerProgram, TheSwitchOpensTheWizardDirectlyAndClosingItEndsWithZero) {
    for (wchar_t const* arguments : {L"/UAC", L"x/UACy"}) {
        SCOPED_TRACE(lxsdk::utils::to_utf8(arguments));
        started_process const program = start(installer_program, arguments);
        ASSERT_TRUE(program.process);
        shown_wizard const wizard = wait_for_wizard();
        ASSERT_TRUE(wizard.window) << "no wizard";
        EXPECT_EQ(wizard.process_id, program.id) << "the wizard belongs to another process";
        PostMessageW(wizard.window, WM_CLOSE, 0, 0);
        EXPECT_EQ(exit_code_within(program.process.get(), std::chrono::seconds(20)), 0u);
    }
}

// Started without the switch: the program asks the shell for its elevated twin, which Wine
// starts at once without a prompt, and exits; the twin is the same file, found from a folder
// with spaces in its name, and shows the wizard. (Wine 8 starts no program from a path
// longer than MAX_PATH, so the whole-path case cannot be played here.)
TEST(LxinstallerProgram, WithoutTheSwitchItStartsItselfAgainElevatedAndEndsWithZero) {
    temp_folder const folder;
    file_path const downloads = folder / "My Downloads";
    ASSERT_TRUE(CreateDirectoryW(downloads.native().c_str(), nullptr));
    std::wstring const copy = downloads.append("lxinstaller.exe").native();
    std::wstring source = installer_program;
    std::replace(source.begin(), source.end(), L'/', L'\\');
    ASSERT_TRUE(CopyFileW(source.c_str(), copy.c_str(), FALSE)) << GetLastError();

    started_process const launcher = start(copy, L"");
    ASSERT_TRUE(launcher.process) << GetLastError();
    EXPECT_EQ(exit_code_within(launcher.process.get(), std::chrono::seconds(30)), 0u);
    shown_wizard const wizard = wait_for_wizard();
    ASSERT_TRUE(wizard.window) << "no elevated instance showed the wizard";
    EXPECT_NE(wizard.process_id, launcher.id);
    kernel_handle const twin(
        OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE, FALSE, wizard.process_id));
    ASSERT_TRUE(twin);
    EXPECT_EQ(comparable(image_of(twin.get())), comparable(copy));
    PostMessageW(wizard.window, WM_CLOSE, 0, 0);
    EXPECT_EQ(exit_code_within(twin.get(), std::chrono::seconds(20)), 0u);
}

// The names of the libraries the program imports, read from its file: Windows loads them
// before the program's first line, by the ordinary search, which starts in the program's
// folder.
std::vector<std::string> imported_libraries(std::string const& image) {
    auto const at = [&image](std::size_t offset, auto& field) {
        if (offset + sizeof(field) > image.size())
            throw std::out_of_range("not a whole PE file");
        std::memcpy(&field, image.data() + offset, sizeof(field));
    };
    IMAGE_DOS_HEADER dos{};
    at(0, dos);
    IMAGE_NT_HEADERS64 nt{};
    at(static_cast<std::size_t>(dos.e_lfanew), nt);
    std::size_t const sections = static_cast<std::size_t>(dos.e_lfanew) +
                                 offsetof(IMAGE_NT_HEADERS64, OptionalHeader) +
                                 nt.FileHeader.SizeOfOptionalHeader;
    auto const file_offset = [&](DWORD rva) -> std::size_t {
        for (WORD i = 0; i < nt.FileHeader.NumberOfSections; ++i) {
            IMAGE_SECTION_HEADER section{};
            at(sections + i * sizeof(section), section);
            if (rva >= section.VirtualAddress &&
                rva < section.VirtualAddress + section.Misc.VirtualSize)
                return rva - section.VirtualAddress + section.PointerToRawData;
        }
        throw std::out_of_range("an address outside every section");
    };
    std::vector<std::string> names;
    DWORD const imports =
        nt.OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT].VirtualAddress;
    for (std::size_t next = file_offset(imports);; next += sizeof(IMAGE_IMPORT_DESCRIPTOR)) {
        IMAGE_IMPORT_DESCRIPTOR entry{};
        at(next, entry);
        if (entry.Name == 0)
            break;
        std::string name(image.c_str() + file_offset(entry.Name));
        for (char& c : name)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Windows takes these from System32 whatever lies beside the program (they are known
// libraries); any other import would be loaded from the download folder into the elevated
// instance before it could restrict the search.
TEST(LxinstallerProgram, ImportsOnlyLibrariesWindowsAlwaysTakesFromSystem32) {
    std::string const image = read_file(file_path(installer_program));
    ASSERT_FALSE(image.empty());
    EXPECT_EQ(imported_libraries(image),
              (std::vector<std::string>{"advapi32.dll", "gdi32.dll", "imm32.dll", "kernel32.dll",
                                        "msvcrt.dll", "ole32.dll", "shell32.dll", "shlwapi.dll",
                                        "user32.dll"}));
}

// The program's resources, read without running it.
class LxinstallerResources : public testing::Test {
protected:
    static void SetUpTestSuite() {
        module.reset(LoadLibraryExW(installer_program.c_str(), nullptr,
                                    LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
    }
    static void TearDownTestSuite() { module.reset(); }
    void SetUp() override { ASSERT_TRUE(module) << GetLastError(); }

    static std::string bytes(wchar_t const* name, wchar_t const* type) {
        HRSRC const resource = FindResourceW(module.get(), name, type);
        if (!resource)
            return {};
        auto const* data =
            static_cast<char const*>(LockResource(LoadResource(module.get(), resource)));
        return data ? std::string(data, SizeofResource(module.get(), resource)) : std::string();
    }

    static inline lxsdk::utils::module_handle module;
};

TEST_F(LxinstallerResources, TheManifestRunsAsTheInvokerAndIsAwareOfEachMonitorsResolution) {
    std::string const manifest = bytes(MAKEINTRESOURCEW(1), RT_MANIFEST);
    ASSERT_FALSE(manifest.empty());
    EXPECT_NE(manifest.find(R"(<requestedExecutionLevel level="asInvoker" uiAccess="false"/>)"),
              std::string::npos);
    EXPECT_NE(manifest.find(">Per Monitor</dpiAware>"), std::string::npos);
}

TEST_F(LxinstallerResources, TheIconGroupHoldsA32BitIconOfEachSize) {
#pragma pack(push, 2)
    struct group_entry {
        BYTE width, height, colours, reserved;
        WORD planes, bit_count;
        DWORD size;
        WORD id;
    };
#pragma pack(pop)
    std::string const group = bytes(L"IDI_APPICON", RT_GROUP_ICON);
    ASSERT_GE(group.size(), 6u);
    WORD count = 0;
    std::memcpy(&count, group.data() + 4, sizeof(count));
    ASSERT_EQ(group.size(), 6 + count * sizeof(group_entry));
    std::vector<int> sizes;
    for (WORD i = 0; i < count; ++i) {
        group_entry entry{};
        std::memcpy(&entry, group.data() + 6 + i * sizeof(group_entry), sizeof(entry));
        EXPECT_EQ(entry.bit_count, 32);
        sizes.push_back(entry.width);
        std::string const image = bytes(MAKEINTRESOURCEW(entry.id), RT_ICON);
        ASSERT_EQ(image.size(), entry.size);
        // The system can make an icon of each image, of the size the group says.
        HICON const icon = CreateIconFromResourceEx(
            reinterpret_cast<BYTE*>(const_cast<char*>(image.data())),
            static_cast<DWORD>(image.size()), TRUE, 0x00030000, 0, 0, LR_DEFAULTCOLOR);
        ASSERT_TRUE(icon) << "image " << entry.id;
        ICONINFO info{};
        ASSERT_TRUE(GetIconInfo(icon, &info));
        BITMAP colour{};
        GetObjectW(info.hbmColor, sizeof(colour), &colour);
        EXPECT_EQ(colour.bmWidth, entry.width);
        EXPECT_EQ(colour.bmBitsPixel, 32);
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
        DestroyIcon(icon);
    }
    EXPECT_EQ(sizes, (std::vector<int>{16, 24, 32, 48, 64, 96, 128}));
}

TEST_F(LxinstallerResources, ThePayloadsAreThePluginAndThePackageOfThisBuild) {
    std::string const plugin = read_file(file_path(lxsdk::utils::to_wstring(QUORVEL_MODULE)));
    std::string const package = read_file(file_path(lxsdk::utils::to_wstring(SCRIPTS_PACKAGE)));
    ASSERT_FALSE(plugin.empty());
    ASSERT_FALSE(package.empty());
    EXPECT_TRUE(bytes(MAKEINTRESOURCEW(400), RT_RCDATA) == plugin);
    EXPECT_TRUE(bytes(MAKEINTRESOURCEW(500), RT_RCDATA) == package);
}

} // namespace
