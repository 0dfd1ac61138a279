#include <windows.h>

#include <aclapi.h>
#include <gtest/gtest.h>
#include <sddl.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>

#include "installer/system.h"
#include "installer/win/system_win.h"
#include "lxsdk/filesystem/files.h"
#include "lxsdk/utils/package_format.h"
#include "tests/installer/wizard_run.h"
#include "tests/support/scoped_hook.h"
#include "tests/support/temp_folder.h"
#include "tests/support/win/planted_link.h"

namespace {

using installer::slot_paths;
using installer::slot_status;
using lxsdk::filesystem::file_path;
using lxsdk::filesystem::testing::exists;
using lxsdk::filesystem::testing::is_folder;
using lxsdk::filesystem::testing::planted_link;
using lxsdk::filesystem::testing::read_file;
using lxsdk::filesystem::testing::std_path;
using lxsdk::filesystem::testing::temp_folder;
using lxsdk::filesystem::testing::write_file;

// Deleter for the security descriptors below: the Windows calls that hand them out allocate them
// with LocalAlloc, so delete or free would be the wrong release.
struct local_free {
    void operator()(void* memory) const noexcept { LocalFree(memory); }
};

// The first file entry's modification time in the package this program carries.
std::int64_t carried_modification_time() {
    using namespace lxsdk::utils::lxpacker::detail;
    // A null module means the running program itself. LockResource gives a pointer into the loaded
    // image, so nothing has to be freed here.
    HRSRC const resource = FindResourceW(nullptr, MAKEINTRESOURCEW(500), RT_RCDATA);
    auto const* bytes = static_cast<unsigned char const*>(
        resource ? LockResource(LoadResource(nullptr, resource)) : nullptr);
    if (!bytes)
        throw std::runtime_error("no package resource");
    // Steps over the first four bytes to the folder count, then over each folder entry, which is a
    // four-byte length followed by that many bytes. With two folders of 3 and 5 bytes, the offset
    // goes 4, 8, 15, 24, and the file count stands at 24.
    std::size_t at = 4;
    std::uint32_t const folders = get_u32(bytes + at);
    at += 4;
    for (std::uint32_t i = 0; i < folders; ++i)
        at += 4 + get_u32(bytes + at);
    at += 4; // file_count
    // Skips the length-prefixed entry in front of the first file's fields. The package must hold
    // at least one file for these bytes to be there.
    at += 4 + get_u32(bytes + at);
    file_fields const fields = get_file_fields(bytes + at);
    return fields.modification_time;
}

// In Unix seconds.
std::int64_t last_write_time(file_path const& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    // Throwing makes the calling test fail with a message, where returning a number would be
    // compared as if it were a time.
    if (!GetFileAttributesExW(path.native().c_str(), GetFileExInfoStandard, &data))
        throw std::runtime_error("no such file");
    FILETIME const& time = data.ftLastWriteTime;
    // A FILETIME counts 100-nanosecond ticks since 1601, split into two 32-bit halves. Ten million
    // ticks make a second, and 11,644,473,600 seconds lie between 1601 and 1970, so
    // 116,444,736,000,000,000 ticks give 0. The division drops fractions of a second, which lets
    // the result be compared with a time in whole seconds.
    std::uint64_t const ticks = (std::uint64_t{time.dwHighDateTime} << 32) | time.dwLowDateTime;
    return static_cast<std::int64_t>(ticks / 10'000'000) - 11'644'473'600;
}

// Whether the folder's DACL lets the built-in Users group do everything, inherited by the
// sub-folders and files made in it later.
bool users_have_full_control(file_path const& folder) {
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetNamedSecurityInfoW(folder.native().c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION,
                              nullptr, nullptr, &dacl, nullptr, &descriptor) != ERROR_SUCCESS)
        return false;
    // The DACL pointer leads into the descriptor's memory, so the owner has to live until the loop
    // below is done.
    std::unique_ptr<void, local_free> const owner(descriptor);
    BYTE users[SECURITY_MAX_SID_SIZE] = {};
    DWORD users_size = sizeof users;
    // Success with a null DACL means that the folder has none. That counts as false here, since no
    // entry then names the Users group.
    if (!dacl || !CreateWellKnownSid(WinBuiltinUsersSid, nullptr, users, &users_size))
        return false;
    for (DWORD index = 0; index < dacl->AceCount; ++index) {
        void* ace = nullptr;
        if (!GetAce(dacl, index, &ace))
            continue;
        auto const* header = static_cast<ACE_HEADER const*>(ace);
        auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(ace);
        // Both flags are needed: one passes the entry on to files, the other to sub-folders. The
        // test below compares with the whole mask, because an entry with just one of them would
        // otherwise pass.
        BYTE const inherit = OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE;
        // The type is checked first, since SidStart and Mask are read through the layout of an
        // access-allowed entry. Full control can be stored as the single generic bit or as the
        // file rights it stands for. FILE_ALL_ACCESS is several bits, so all of them must be
        // present, not just some.
        if (header->AceType == ACCESS_ALLOWED_ACE_TYPE && EqualSid(&allowed->SidStart, users) &&
            (header->AceFlags & inherit) == inherit &&
            ((allowed->Mask & GENERIC_ALL) || (allowed->Mask & FILE_ALL_ACCESS) == FILE_ALL_ACCESS))
            return true;
    }
    return false;
}

// Whether this file system keeps a folder's security descriptor: Wine keeps it only where
// it can store extended attributes.
bool security_descriptors_kept(file_path const& probe) {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    // The probe folder must not exist yet, as CreateDirectoryW fails on an existing one and the
    // answer would be false. The descriptor string allows (A) the built-in users (BU) everything
    // (GA), inherited by files and folders (OICI), which is just what users_have_full_control
    // looks for.
    if (!CreateDirectoryW(probe.native().c_str(), nullptr) ||
        !ConvertStringSecurityDescriptorToSecurityDescriptorW(
            L"D:(A;OICI;GA;;;BU)", SDDL_REVISION_1, &descriptor, nullptr))
        return false;
    std::unique_ptr<void, local_free> const owner(descriptor);
    // A successful set is not enough: the rights are read back, because a system that drops them
    // may still report success.
    return SetFileSecurityW(probe.native().c_str(), DACL_SECURITY_INFORMATION, descriptor) &&
           users_have_full_control(probe);
}

// Runs of the installation system as the wizard makes them, into hosts' folders under a
// temporary folder of the test prefix. The machine's data folder is removed before and
// after each case: a fully successful run creates it.
class Installation : public ::testing::Test {
protected:
    // Clearing in the constructor as well as in the destructor keeps a folder left by an aborted
    // run from passing as the result of this case.
    Installation() { remove_data_folder(); }
    ~Installation() override { remove_data_folder(); }

    static file_path data_folder() {
        return lxsdk::filesystem::get_common_app_data_folder().append(file_path("Lumivex"));
    }
    // The error_code overload does not report failures by throwing, which matters because the
    // destructor calls this and an exception leaving a destructor ends the program.
    static void remove_data_folder() {
        std::error_code ignored;
        std::filesystem::remove_all(std_path(data_folder()), ignored);
    }

    // A host's plug-in folder, made unless it is to be missing.
    file_path plugin_folder(std::string const& host, bool made = true) const {
        // With made false only the path is returned and nothing is created, which is how a case
        // gets a host whose Plug-ins folder is missing.
        file_path const folder = root / (host + "/Support Files/Plug-ins");
        if (made)
            std::filesystem::create_directories(std_path(folder));
        return folder;
    }
    // A host's script folder, not made: the installation makes it.
    file_path script_folder(std::string const& host) const {
        return root / (host + "/Support Files/Scripts");
    }
    static file_path installed_plugin(file_path const& plugin_folder) {
        return plugin_folder.append(file_path("Lumivex/Quorvel.aex"));
    }
    static file_path installed_script(file_path const& script_folder) {
        return script_folder.append(file_path("ScriptUI Panels/Quorvel.jsx"));
    }

    // Uses the fixture's one System for every run of a case, so the codes of an earlier run are
    // still there when the next one is prepared. The retry case depends on this.
    slot_status run(slot_paths const& plugin_dirs, slot_paths const& script_dirs,
                    int use_64bit = 1) {
        return installer::testing::run_as_wizard(system, plugin_dirs, script_dirs, use_64bit);
    }

    installer::System system;
    temp_folder root;
};

TEST_F(Installation, WritesThePayloadIntoEveryChosenHost) {
    slot_paths plugin_dirs;
    slot_paths script_dirs;
    std::size_t const chosen[] = {4, 5, 7};
    for (std::size_t slot : chosen) {
        std::string const host = "AE" + std::to_string(slot);
        plugin_dirs[slot] = plugin_folder(host);
        script_dirs[slot] = script_folder(host);
    }
    // An earlier installation's plug-in is replaced.
    std::filesystem::create_directories(std_path(plugin_dirs[5].append(file_path("Lumivex"))));
    // Where this filler is longer than the new plug-in, a tail left by overwriting it in place
    // would make the comparison below fail.
    write_file(installed_plugin(plugin_dirs[5]), std::string(5'000'000, 'x'));

    // The chosen slots 4, 5 and 7 end with 2 and the others stay at 0, so the position in the
    // array shows which host a code belongs to.
    EXPECT_EQ(run(plugin_dirs, script_dirs), (slot_status{0, 0, 0, 0, 2, 2, 0, 2, 0, 0}));

    std::string const plugin = read_file(file_path(QUORVEL_MODULE));
    std::string const script = read_file(file_path(PANEL_SCRIPT));
    // Two empty strings would compare equal, so an empty module file has to stop the case before
    // the comparisons.
    ASSERT_FALSE(plugin.empty());
    // The expected time comes from the package itself, not from the script in the build tree,
    // whose own time may differ. It is the time of the first file entry, so that entry's time must
    // be the script's.
    std::int64_t const stamped = carried_modification_time();
    for (std::size_t slot : chosen) {
        SCOPED_TRACE("slot " + std::to_string(slot));
        // Compared inside EXPECT_TRUE so that a mismatch does not print the whole binary, as
        // EXPECT_EQ would.
        EXPECT_TRUE(read_file(installed_plugin(plugin_dirs[slot])) == plugin);
        file_path const installed = installed_script(script_dirs[slot]);
        EXPECT_EQ(read_file(installed), script);
        // Only the last-write time: Wine keeps no creation time and reports the last-write
        // time in its place.
        EXPECT_EQ(last_write_time(installed), stamped);
    }
    EXPECT_TRUE(is_folder(data_folder()));
}

// Slot 2 succeeds, slot 5 fails for want of its Plug-ins folder, and slot 8 comes after the
// failure, so its 0 means that it was never started.
TEST_F(Installation, AFailingSlotEndsTheRunAndARetryRunsTheRest) {
    slot_paths plugin_dirs;
    slot_paths script_dirs;
    plugin_dirs[2] = plugin_folder("first");
    plugin_dirs[5] = plugin_folder("second", false); // no Plug-ins folder
    plugin_dirs[8] = plugin_folder("third");
    script_dirs[2] = script_folder("first");
    script_dirs[5] = script_folder("second");
    script_dirs[8] = script_folder("third");

    EXPECT_EQ(run(plugin_dirs, script_dirs), (slot_status{0, 0, 2, 0, 0, 40, 0, 0, 0, 0}));
    EXPECT_FALSE(exists(plugin_dirs[8].append(file_path("Lumivex"))));
    EXPECT_FALSE(exists(script_dirs[8]));
    // One finished slot is not enough for the data folder; it appears only after the retry has
    // brought the remaining slots through.
    EXPECT_FALSE(exists(data_folder()));

    // The wizard's retry: the failed slot and the one the run never reached.
    std::filesystem::create_directories(std_path(plugin_dirs[5]));
    // Both folders of the finished slot are emptied, so the retry passes it over. Its code 2 has
    // to survive that.
    plugin_dirs[2] = file_path();
    script_dirs[2] = file_path();
    // Called by itself so that the state between preparing and running can be seen: done is false
    // again, the 40 of slot 5 is back to 0, and the 2 of slot 2 is kept.
    system.prepare_install(plugin_dirs, script_dirs);
    EXPECT_FALSE(system.done.load(std::memory_order_acquire));
    EXPECT_EQ(system.get_status(), (slot_status{0, 0, 2, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(run(plugin_dirs, script_dirs), (slot_status{0, 0, 2, 0, 0, 2, 0, 0, 2, 0}));
    EXPECT_TRUE(is_folder(data_folder()));
}

// Gives the custom slot one usable folder, with the other one empty or relative. The plug-in half
// comes first, so a bad plug-in folder gives 40 and leaves the script folder unmade, while a bad
// script folder gives 120 after the plug-in is already in place.
TEST_F(Installation, AnEmptyFolderFailsItsHalfAndWritesNothingElsewhere) {
    struct empty_case {
        char const* name;
        bool plugin_given;
        bool script_given;
        int code;
        // The missing folder given as a relative one instead of none.
        bool relative = false;
    };
    empty_case const cases[] = {
        {"no plug-in folder", false, true, 40},
        {"no script folder", true, false, 120},
        {"a relative plug-in folder", false, true, 40, true},
        {"a relative script folder", true, false, 120, true},
    };
    // The working directory and the root of its drive are where empty or relative folders
    // would lead.
    temp_folder const working;
    // An empty folder joined with "/Lumivex" would name this path on the current drive, which is
    // why it is watched as well as the working directory.
    std::filesystem::path const stray_maker_folder =
        std_path(working.path()).root_path() / "Lumivex";
    std::error_code ignored;
    // Only a failed run of this case can have left one in this prefix.
    std::filesystem::remove_all(stray_maker_folder, ignored);
    wchar_t saved[MAX_PATH * 4] = {};
    // The current directory belongs to the whole process, so it is saved here and put back at the
    // end of the case.
    GetCurrentDirectoryW(static_cast<DWORD>(std::size(saved)), saved);
    ASSERT_TRUE(SetCurrentDirectoryW(working.path().native().c_str()));
    for (empty_case const& test : cases) {
        SCOPED_TRACE(test.name);
        // The cases share one fixture object, so its constructor does not clean up between them.
        remove_data_folder();
        slot_paths plugin_dirs;
        slot_paths script_dirs;
        std::string const host = test.plugin_given ? "plugin only" : "script only";
        if (test.plugin_given)
            plugin_dirs[installer::custom_slot] = plugin_folder(host);
        if (test.script_given)
            script_dirs[installer::custom_slot] = script_folder(host);
        if (test.relative && !test.plugin_given)
            plugin_dirs[installer::custom_slot] = file_path("Plug-ins");
        if (test.relative && !test.script_given)
            script_dirs[installer::custom_slot] = file_path("Scripts");

        // Only the custom slot's code is compared; the checks after it look at what reached the
        // disk.
        EXPECT_EQ(run(plugin_dirs, script_dirs)[installer::custom_slot], test.code);
        EXPECT_TRUE(std::filesystem::is_empty(std_path(working.path())));
        EXPECT_FALSE(std::filesystem::exists(stray_maker_folder));
        // Removed here too, so that a folder made by one case is not counted against the next
        // ones.
        std::filesystem::remove_all(stray_maker_folder, ignored);
        EXPECT_FALSE(exists(data_folder()));
        if (test.plugin_given) {
            EXPECT_TRUE(exists(installed_plugin(plugin_dirs[installer::custom_slot])));
        } else {
            EXPECT_FALSE(exists(script_dirs[installer::custom_slot]));
        }
    }
    // Windows does not delete a directory that is some process's current one, so this has to come
    // before the temporary working folder is destroyed.
    SetCurrentDirectoryW(saved);
}

// Passing 0 for use_64bit makes the custom slot fail at its first step, before the script half, so
// neither the plug-in nor the script folder may appear.
TEST_F(Installation, TheCustomSlotWithout64BitAsksForThePluginNotCarried) {
    slot_paths plugin_dirs;
    slot_paths script_dirs;
    plugin_dirs[installer::custom_slot] = plugin_folder("custom");
    script_dirs[installer::custom_slot] = script_folder("custom");

    slot_status const codes = run(plugin_dirs, script_dirs, 0);
    EXPECT_EQ(codes[installer::custom_slot], installer::plugin_resource_missing);
    // Ties the named constant to its number: the text must say 20.
    EXPECT_EQ(installer::get_error_text(codes[installer::custom_slot]),
              "Could not load the plugin file from the installer (Error code: 20).\n"
              " - The installer file may be corrupt.");
    EXPECT_FALSE(exists(installed_plugin(plugin_dirs[installer::custom_slot])));
    EXPECT_FALSE(exists(script_dirs[installer::custom_slot]));
}

TEST_F(Installation, AScriptFolderThatCannotBeMadeGivesTheReadersCode) {
    slot_paths plugin_dirs;
    slot_paths script_dirs;
    plugin_dirs[6] = plugin_folder("blocked");
    script_dirs[6] = script_folder("blocked");
    // The Scripts folder itself exists, so the failure can only come from the level below, where a
    // plain file takes the name of the folder needed. That gives 131, not the 120 of an unusable
    // script folder.
    std::filesystem::create_directories(std_path(script_dirs[6]));
    write_file(script_dirs[6].append(file_path("ScriptUI Panels")), "a file, not a folder");

    EXPECT_EQ(run(plugin_dirs, script_dirs)[6], 131);
    EXPECT_FALSE(exists(data_folder()));
}

// What the package reader stand-in saw of the run it was called in.
installer::System const* observed_system = nullptr;
bool done_while_unpacking = true;
int code_while_unpacking = 0;

// Takes its System from observed_system, which must be set before the run, and looks at slot 3,
// the first slot the test chooses. A negative result stands for a reader that throws; any other is
// returned as the reader's own result.
int observing_unpacker(int result) {
    done_while_unpacking = observed_system->done.load(std::memory_order_acquire);
    code_while_unpacking = observed_system->get_status()[3];
    if (result < 0)
        throw std::runtime_error("the reader broke");
    return result;
}

TEST_F(Installation, AReaderThatThrowsOrFailsEndsTheRunWithACode) {
    struct reader_case {
        char const* name;
        installer::package_unpacker unpacker;
        int code;
    };
    // The reader's result 22 comes out as code 122, while an exception has no number of its own
    // and gives 120. The lambdas capture nothing, so what they see travels through the variables
    // above.
    reader_case const cases[] = {
        {"throws",
         [](void const*, std::uint64_t, file_path const&) { return observing_unpacker(-1); }, 120},
        {"inflate failed",
         [](void const*, std::uint64_t, file_path const&) { return observing_unpacker(22); }, 122},
    };
    observed_system = &system;
    for (reader_case const& test : cases) {
        SCOPED_TRACE(test.name);
        scoped_setting<installer::package_unpacker,
                       decltype(&installer::set_package_unpacker)> const
            reader(&installer::set_package_unpacker, test.unpacker);
        slot_paths plugin_dirs;
        slot_paths script_dirs;
        // Slot 4 is chosen too, so that its 0 in the expected codes shows the run ended at slot 3.
        for (std::size_t slot : {std::size_t{3}, std::size_t{4}}) {
            plugin_dirs[slot] = plugin_folder(test.name + std::to_string(slot));
            script_dirs[slot] = script_folder(test.name + std::to_string(slot));
        }
        done_while_unpacking = true;
        EXPECT_EQ(run(plugin_dirs, script_dirs),
                  (slot_status{0, 0, 0, test.code, 0, 0, 0, 0, 0, 0}));
        EXPECT_FALSE(done_while_unpacking);
        // While the reader works, the slot must already read as installing and done must still be
        // false, since this is what a caller watching the run would see.
        EXPECT_EQ(code_while_unpacking, installer::installing);
        EXPECT_FALSE(exists(data_folder()));
    }
}

TEST_F(Installation, ARunWithoutSlotsCreatesTheDataFolderForUsers) {
    // With no slot chosen nothing can fail, so this counts as a fully successful run and makes the
    // data folder.
    EXPECT_EQ(run({}, {}), slot_status{});
    ASSERT_TRUE(is_folder(data_folder()));
    // Asked after the check that the folder exists, so that part still holds on a system where the
    // rights cannot be tested. The probe lies under the test's root, not in the data folder.
    if (!security_descriptors_kept(root / "probe"))
        GTEST_SKIP() << "Wine keeps no security descriptor of a folder here: it answers the "
                        "default one whatever was set";
    EXPECT_TRUE(users_have_full_control(data_folder()));

    // A folder that exists already keeps its rights.
    remove_data_folder();
    // Made without a descriptor of its own, the folder gets the default rights. If the run applied
    // its rights to an existing folder, the last check would find full control.
    ASSERT_TRUE(CreateDirectoryW(data_folder().native().c_str(), nullptr));
    EXPECT_EQ(run({}, {}), slot_status{});
    EXPECT_FALSE(users_have_full_control(data_folder()));
}

TEST(FullPath, OnlyADriveWithABackslashOrAShareIsFull) {
    struct path_case {
        wchar_t const* path;
        bool full;
    };
    // A drive needs a letter, a colon and a backslash, in either case and with nothing more
    // required, as "z:\" shows. A share needs a server name right after its two backslashes, so
    // three in a row do not count.
    path_case const cases[] = {
        {L"C:\\Program Files\\Host", true},
        {L"z:\\", true},
        {L"\\\\server\\share\\Plug-ins", true},
        {L"", false},
        {L"Plug-ins", false},
        {L"\\Plug-ins", false}, // the root of the current drive
        {L"C:Plug-ins", false}, // the current folder of drive C
        {L"C:", false},
        {L"1:\\Plug-ins", false},
        {L"\\\\\\Plug-ins", false},
    };
    for (path_case const& test : cases)
        EXPECT_EQ(installer::is_full_path(file_path(test.path)), test.full)
            << file_path(test.path).to_string();
}

TEST_F(Installation, APlantedFolderLinkIsNeverWrittenThrough) {
    struct link_case {
        char const* name;
        // Where the link is planted, from the host's folder.
        char const* at;
        int code;
    };
    // The link sits where the plug-in half makes its folder in one case and where the script half
    // does in the other, so the codes are 40 and 120.
    link_case const cases[] = {
        {"the maker folder", "Support Files/Plug-ins/Lumivex", 40},
        {"the script folder", "Support Files/Scripts", 120},
    };
    for (link_case const& test : cases) {
        SCOPED_TRACE(test.name);
        std::string const host = std::string("linked ") + test.name;
        slot_paths plugin_dirs;
        slot_paths script_dirs;
        // This makes "Support Files/Plug-ins", the parent of either link, while script_folder
        // makes nothing and leaves its name free for the link.
        plugin_dirs[7] = plugin_folder(host);
        script_dirs[7] = script_folder(host);
        file_path const elsewhere = root / (host + " elsewhere");
        std::filesystem::create_directories(std_path(elsewhere));
        planted_link const link(root / (host + "/" + test.at), elsewhere, true);
        ASSERT_TRUE(link);
        // If the system showed the link as an ordinary folder, the case could not tell refusing it
        // from any other failure.
        ASSERT_TRUE(link.shown_as_link());

        EXPECT_EQ(run(plugin_dirs, script_dirs)[7], test.code);
        // The code alone would not prove the point: a run could write through the link and fail
        // later, but then the folder it leads to would not be empty.
        EXPECT_TRUE(std::filesystem::is_empty(std_path(elsewhere)));
        EXPECT_FALSE(exists(data_folder()));
    }
}

TEST_F(Installation, ATemporaryLinkedToAFileIsReplacedNotWrittenThrough) {
    slot_paths plugin_dirs;
    slot_paths script_dirs;
    plugin_dirs[7] = plugin_folder("host");
    script_dirs[7] = script_folder("host");
    file_path const maker_folder = plugin_dirs[7].append(file_path("Lumivex"));
    std::filesystem::create_directories(std_path(maker_folder));
    file_path const victim = root / "victim";
    write_file(victim, "not the installer's");
    // The plug-in is written under this name and then moved to its final one. The name has to
    // match the installer's exactly, or the run would never meet the link and the case would prove
    // nothing.
    file_path const partial = maker_folder.append(file_path("Quorvel.aex.partial"));
    planted_link const link(partial, victim, false);
    ASSERT_TRUE(link);
    if (!link.shown_as_link())
        GTEST_SKIP() << "this system shows a link to a file as the file it leads to (Wine does, "
                        "and deletes or moves that file when asked to remove or move the link), "
                        "so no program can tell the link from the file";

    // Unlike a linked folder, a linked temporary does not fail the run: the link is removed and a
    // new file written, so the victim keeps its text.
    EXPECT_EQ(run(plugin_dirs, script_dirs)[7], installer::installed);
    EXPECT_EQ(read_file(victim), "not the installer's");
    EXPECT_TRUE(read_file(installed_plugin(plugin_dirs[7])) ==
                read_file(file_path(QUORVEL_MODULE)));
    EXPECT_FALSE(exists(partial));
}

// The program's own resources, for the stand-ins that fail only one of them.
installer::payload_finder real_finder = nullptr;

// Fails one resource and passes the others on, so a run gets exactly as far as the step that needs
// the wanted one. real_finder must be set before the first call.
installer::payload unreadable_if(int resource_id, int wanted) {
    if (resource_id == wanted)
        return {installer::payload::unreadable};
    return real_finder(resource_id);
}

// Writes the first half of the plug-in, as a full disk would leave it.
bool half_writer(file_path const& path, void const* bytes, std::size_t size) {
    // Leaves real bytes behind before reporting failure, so the case can check that the run
    // removes its partial file.
    write_file(path, std::string(static_cast<char const*>(bytes), size / 2));
    return false;
}

TEST_F(Installation, APluginThatCannotBeReadWrittenOrMovedLeavesTheOldOne) {
    struct failure_case {
        char const* name;
        installer::payload_finder finder;
        installer::plugin_writer writer;
        // A folder in the way of the move.
        bool target_is_folder;
        int code;
        bool plugin_replaced;
    };
    // The setter returns the previous finder, so setting null and putting the result straight back
    // is how the real one is read. The writer is read the same way.
    real_finder = installer::set_payload_finder(nullptr);
    installer::set_payload_finder(real_finder);
    auto const real_writer = installer::set_plugin_writer(nullptr);
    installer::set_plugin_writer(real_writer);
    // The codes follow the order of the steps: loading the plug-in gives 30, writing it 50, moving
    // it into place 40 and loading the package 60. Only the last failure comes after the move, so
    // only there is the old plug-in replaced.
    failure_case const cases[] = {
        {"the plug-in cannot be loaded", [](int id) { return unreadable_if(id, 400); }, real_writer,
         false, 30, false},
        {"the write fails", real_finder, &half_writer, false, 50, false},
        {"the target cannot be replaced", real_finder, real_writer, true, 40, false},
        {"the package cannot be loaded", [](int id) { return unreadable_if(id, 500); }, real_writer,
         false, 60, true},
    };
    std::string const plugin = read_file(file_path(QUORVEL_MODULE));
    std::string const old_plugin = "the plug-in installed before";
    for (failure_case const& test : cases) {
        SCOPED_TRACE(test.name);
        scoped_setting<installer::payload_finder, decltype(&installer::set_payload_finder)> const
            finder(&installer::set_payload_finder, test.finder);
        scoped_setting<installer::plugin_writer, decltype(&installer::set_plugin_writer)> const
            writer(&installer::set_plugin_writer, test.writer);
        slot_paths plugin_dirs;
        slot_paths script_dirs;
        plugin_dirs[6] = plugin_folder(test.name);
        script_dirs[6] = script_folder(test.name);
        file_path const target = installed_plugin(plugin_dirs[6]);
        std::filesystem::create_directories(std_path(plugin_dirs[6].append(file_path("Lumivex"))));
        if (test.target_is_folder) {
            std::filesystem::create_directories(std_path(target));
            // A file inside keeps the folder from being empty and carries the old text, which
            // shows afterwards that the folder was left as it was.
            write_file(target.append(file_path("inside")), old_plugin);
        } else {
            write_file(target, old_plugin);
        }

        EXPECT_EQ(run(plugin_dirs, script_dirs)[6], test.code);
        file_path const kept = test.target_is_folder ? target.append(file_path("inside")) : target;
        EXPECT_TRUE(read_file(kept) == (test.plugin_replaced ? plugin : old_plugin));
        // Holds for failures before, during and after the write: no partial file may stay beside
        // the plug-in.
        EXPECT_FALSE(exists(file_path(target.native() + L".partial")));
        // In none of the cases does the run get as far as unpacking, so the panel folder must be
        // missing even where the plug-in was replaced.
        EXPECT_FALSE(exists(script_dirs[6].append(file_path("ScriptUI Panels"))));
        EXPECT_FALSE(exists(data_folder()));
    }
}

} // namespace
