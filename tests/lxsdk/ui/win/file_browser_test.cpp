// File dialogs two ways: a scripted dialog object in place of the shell's, which fails any
// chosen step and records what the browser asked of it; and the shell's real dialogs, driven
// from a helper thread that finds the dialog window and cancels it or types a name.

#include <windows.h>

#include <gtest/gtest.h>
#include <objbase.h>
#include <shobjidl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "lxsdk/base/com_apartment_win.h"
#include "lxsdk/base/text.h"
#include "lxsdk/ui/file_browser.h"
#include "lxsdk/ui/native_window.h"
#include "lxsdk/ui/win/file_dialog_factory.h"
#include "lxsdk/ui/window.h"
#include "tests/support/win/dialog_driver.h"

using lxsdk::filesystem::file_browser;
using lxsdk::filesystem::file_path;
using lxsdk::utils::to_utf8;

namespace {

// What the scripted dialog does: steps named here fail with their result, everything else
// succeeds; every call is logged as "<method> <argument>".
struct dialog_script {
    // Keyed by the bare method name, without the argument that appears in the log.
    std::map<std::string, HRESULT> results;
    std::wstring result_path = L"C:\\chosen\\file.png";
    std::vector<std::string> calls;
    // Stays APTTYPE_CURRENT when the factory was never called or the thread had no apartment to
    // report.
    APTTYPE apartment = APTTYPE_CURRENT; // the thread's apartment when the dialog was made

    // Logs before it looks up the result, so a failing call shows up in the log too. step("Show",
    // "unowned") logs "Show unowned" but searches for "Show". An empty argument leaves just the
    // name, without a trailing space.
    HRESULT step(std::string const& name, std::string const& argument = {}) {
        calls.push_back(argument.empty() ? name : name + " " + argument);
        auto const found = results.find(name);
        return found == results.end() ? S_OK : found->second;
    }
};

// The factory is a plain function and gets no context, so it and the scripted objects find their
// script here. They use it without a null check, even in the dialog's last Release, so it has to
// be set for as long as any of them lives.
dialog_script* script = nullptr;

// A null string is logged as "(null)", which keeps it apart from an empty one.
std::string text(wchar_t const* value) {
    return value ? to_utf8(value) : "(null)";
}

// COM interfaces have no virtual destructor by design: objects delete themselves in Release.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

class scripted_item : public IShellItem {
public:
    virtual ~scripted_item() = default;
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        *out = iid == __uuidof(IUnknown) || iid == __uuidof(IShellItem) ? this : nullptr;
        // The caller receives a null pointer along with the error, and no reference is added.
        if (!*out)
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    // The count is a plain number, so an item has to stay on one thread.
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
    ULONG STDMETHODCALLTYPE Release() override {
        // The count is copied first, because the member no longer exists after the delete.
        ULONG const left = --references;
        if (left == 0)
            delete this;
        return left;
    }
    HRESULT STDMETHODCALLTYPE BindToHandler(IBindCtx*, REFGUID, REFIID, void**) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetParent(IShellItem**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetDisplayName(SIGDN form, LPWSTR* out) override {
        // Any form other than the file system path is logged as "?", which makes the comparison
        // with the expected calls fail.
        HRESULT const r = script->step("GetDisplayName", form == SIGDN_FILESYSPATH ? "path" : "?");
        if (FAILED(r))
            return r;
        // One more character for the terminator. The memory comes from the COM task allocator
        // because the caller is expected to free it with CoTaskMemFree.
        std::size_t const bytes = (script->result_path.size() + 1) * sizeof(wchar_t);
        *out = static_cast<LPWSTR>(CoTaskMemAlloc(bytes));
        std::memcpy(*out, script->result_path.c_str(), bytes);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetAttributes(SFGAOF, SFGAOF*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Compare(IShellItem*, SICHINTF, int*) override { return E_NOTIMPL; }

private:
    // Starts at one for whoever creates the item. GetResult passes that reference on, so it calls
    // no AddRef.
    ULONG references = 1;
};

// Both dialog kinds in one object: the browser asks for the one it needs.
class scripted_dialog : public IFileOpenDialog, public IFileSaveDialog {
public:
    virtual ~scripted_dialog() = default;
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        // Both base interfaces bring an IUnknown of their own, so the cast has to name one. Using
        // the same one each time gives the object a single identity, as COM requires. The save
        // interface lies at another address in the object, which is why each branch casts.
        if (iid == __uuidof(IUnknown) || iid == __uuidof(IFileOpenDialog))
            *out = static_cast<IFileOpenDialog*>(this);
        else if (iid == __uuidof(IFileSaveDialog))
            *out = static_cast<IFileSaveDialog*>(this);
        else {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
    ULONG STDMETHODCALLTYPE Release() override {
        ULONG const left = --references;
        if (left == 0) {
            // Logged while the script is still set. As the last entry of a log it shows that the
            // browser gave up every reference and called nothing afterwards.
            script->calls.push_back("released");
            delete this;
        }
        return left;
    }

    HRESULT STDMETHODCALLTYPE Show(HWND owner) override {
        // Only whether there is an owner is logged, since a handle's value changes from run to
        // run.
        return script->step("Show", owner ? "owned" : "unowned");
    }
    HRESULT STDMETHODCALLTYPE SetFileTypes(UINT count, COMDLG_FILTERSPEC const* specs) override {
        // Filters are joined as "name=pattern|name=pattern". With a count of zero the list is
        // empty, and the log shows the bare method name.
        std::string list;
        for (UINT i = 0; i < count; ++i)
            list += (i ? "|" : "") + text(specs[i].pszName) + "=" + text(specs[i].pszSpec);
        return script->step("SetFileTypes", list);
    }
    HRESULT STDMETHODCALLTYPE SetFileTypeIndex(UINT index) override {
        return script->step("SetFileTypeIndex", std::to_string(index));
    }
    // Methods that answer E_NOTIMPL do not log. A browser that began to use one would see it fail,
    // with no entry in the calls.
    HRESULT STDMETHODCALLTYPE GetFileTypeIndex(UINT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Advise(IFileDialogEvents*, DWORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unadvise(DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetOptions(FILEOPENDIALOGOPTIONS options) override {
        // Options are logged in hex, so a flag added or lost shows up as a changed digit in the
        // expected calls.
        char hex[16];
        std::snprintf(hex, sizeof(hex), "0x%lx", static_cast<unsigned long>(options));
        return script->step("SetOptions", hex);
    }
    HRESULT STDMETHODCALLTYPE GetOptions(FILEOPENDIALOGOPTIONS* options) override {
        *options = FOS_NOCHANGEDIR; // something the browser must keep
        // The options are filled in even when the script makes this step fail.
        return script->step("GetOptions");
    }
    HRESULT STDMETHODCALLTYPE SetDefaultFolder(IShellItem*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetFolder(IShellItem* folder) override {
        return script->step("SetFolder", folder ? "item" : "none");
    }
    HRESULT STDMETHODCALLTYPE GetFolder(IShellItem**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetCurrentSelection(IShellItem**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetFileName(LPCWSTR name) override {
        return script->step("SetFileName", text(name));
    }
    HRESULT STDMETHODCALLTYPE GetFileName(LPWSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetTitle(LPCWSTR title) override {
        return script->step("SetTitle", text(title));
    }
    HRESULT STDMETHODCALLTYPE SetOkButtonLabel(LPCWSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetFileNameLabel(LPCWSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetResult(IShellItem** item) override {
        // An item is made only on success; the caller then owns its single reference. On failure
        // the pointer is null.
        HRESULT const r = script->step("GetResult");
        *item = SUCCEEDED(r) ? new scripted_item : nullptr;
        return r;
    }
    HRESULT STDMETHODCALLTYPE AddPlace(IShellItem*, FDAP) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetDefaultExtension(LPCWSTR extension) override {
        return script->step("SetDefaultExtension", text(extension));
    }
    HRESULT STDMETHODCALLTYPE Close(HRESULT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetClientGuid(REFGUID) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE ClearClientData() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetFilter(IShellItemFilter*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetResults(IShellItemArray**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetSelectedItems(IShellItemArray**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetSaveAsItem(IShellItem*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetProperties(IPropertyStore*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetCollectedProperties(IPropertyDescriptionList*, BOOL) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetProperties(IPropertyStore**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE ApplyProperties(IShellItem*, IPropertyStore*, HWND,
                                              IFileOperationProgressSink*) override {
        return E_NOTIMPL;
    }

private:
    // Starts at one for make_scripted, which gives that reference up once the caller has its own.
    ULONG references = 1;
};

#pragma GCC diagnostic pop

// Replaces the creation of the shell's dialog and answers through the same pointer. When the
// script refuses the creation no object is made, and so "released" is never logged.
HRESULT make_scripted(CLSID const& clsid, IID const& iid, void** out) {
    APTTYPE type{};
    APTTYPEQUALIFIER qualifier{};
    // Recorded here because this runs on the browser's thread, after the browser has prepared COM.
    // The query fails on a thread that has no apartment.
    script->apartment = SUCCEEDED(CoGetApartmentType(&type, &qualifier)) ? type : APTTYPE_CURRENT;
    HRESULT const made = script->step(clsid == CLSID_FileOpenDialog ? "CreateOpen" : "CreateSave");
    if (FAILED(made))
        return made;
    auto* dialog = new scripted_dialog;
    // The query adds the caller's reference and the Release drops the creator's, leaving one.
    // Should the query fail, the same Release destroys the object.
    HRESULT const r = dialog->QueryInterface(iid, out);
    static_cast<IFileOpenDialog*>(dialog)->Release();
    return r;
}

// What the shell's dialogs return from Show when the user cancels.
HRESULT const cancelled = HRESULT_FROM_WIN32(ERROR_CANCELLED);

// Runs `body` on a fresh thread with no COM apartment, with the scripted dialog in place of
// the shell's; answers the message of what it threw ("" when nothing).
std::string run_scripted(dialog_script& s, std::function<void()> body) {
    std::string message;
    // A thread of its own starts without an apartment, whatever earlier tests did on the main
    // thread.
    std::thread worker([&] {
        script = &s;
        auto const previous = lxsdk::filesystem::set_file_dialog_factory(make_scripted);
        // An exception that left the thread's function would end the whole program, so it is
        // caught here and handed over as text.
        try {
            body();
        } catch (std::exception const& e) {
            message = e.what();
        }
        // Reached whether or not the body threw a std::exception, so the next test finds the
        // earlier factory in place.
        lxsdk::filesystem::set_file_dialog_factory(previous);
        script = nullptr;
    });
    // The thread writes to locals of this function and of the caller, so it has to finish before
    // either reads them.
    worker.join();
    return message;
}

TEST(FileBrowserScripted, FolderDialogStepsAndTheirFailures) {
    struct row {
        char const* failing;
        HRESULT result;
        char const* message;
    };
    // The empty name in the first row matches no step, so everything succeeds. The access denied
    // row shows that a Win32 error from Show other than the cancel code is still reported.
    std::vector<row> const rows{
        {"", S_OK, ""},
        {"CreateOpen", E_FAIL, "unable to create the folder \"select\" dialog box"},
        {"GetOptions", E_FAIL, "unable to setup the folder \"select\" dialog box"},
        {"SetOptions", E_FAIL, "unable to setup the folder \"select\" dialog box"},
        {"SetTitle", E_FAIL, "unable to setup the folder \"select\" dialog box"},
        {"SetFolder", E_FAIL, ""}, // the shell then picks the start
        {"Show", E_FAIL, "unable to display the folder \"select\" dialog box"},
        {"Show", HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED),
         "unable to display the folder \"select\" dialog box"},
        {"GetResult", E_FAIL,
         "unable to retrieve the selection from the folder \"select\" dialog box"},
        {"GetDisplayName", E_FAIL,
         "unable to retrieve a result from the folder \"select\" dialog box"},
    };
    for (auto const& r : rows) {
        dialog_script s;
        s.results[r.failing] = r.result;
        file_path chosen;
        std::string const message = run_scripted(s, [&] {
            chosen = file_browser::folder_select_dialog(nullptr, "Pick \xc3\xa9", "C:\\windows");
        });
        EXPECT_EQ(message, r.message) << "failing " << r.failing;
        // True unless the failing step's name begins with "Create", as rfind with position 0 only
        // matches at the start.
        bool const made = std::string(r.failing).rfind("Create", 0) != 0;
        // Once a dialog exists it has to be released last, even when the browser throws. If its
        // creation failed, the last call is the creation itself.
        EXPECT_EQ(s.calls.back() == "released", made) << "failing " << r.failing;
        if (message.empty()) {
            EXPECT_EQ(chosen.native(), s.result_path) << "failing " << r.failing;
        }
    }

    dialog_script s;
    run_scripted(
        s, [] { file_browser::folder_select_dialog(nullptr, "Pick \xc3\xa9", "C:\\windows"); });
    // 0x68 is the 0x8 that GetOptions handed out plus 0x20 for picking folders and 0x40 for file
    // system items. The title has to come through the conversion to UTF-16 and back unchanged.
    std::vector<std::string> const expected{
        "CreateOpen",     "GetOptions",   "SetOptions 0x68", "SetTitle Pick \xc3\xa9",
        "SetFolder item", "Show unowned", "GetResult",       "GetDisplayName path",
        "released"};
    EXPECT_EQ(s.calls, expected) << "options keep what was set and add folders, file system";
    // The first single-threaded apartment of the process is its main one, whichever test
    // made it.
    EXPECT_TRUE(s.apartment == APTTYPE_STA || s.apartment == APTTYPE_MAINSTA)
        << "a thread without COM becomes an STA, not " << s.apartment;
}

TEST(FileBrowserScripted, CancelIsTheOnlyEmptyResult) {
    dialog_script folder;
    folder.results["Show"] = cancelled;
    // Starts with a path, so an empty value afterwards must have come from the browser.
    file_path chosen("C:\\before");
    EXPECT_EQ(run_scripted(folder,
                           [&] { chosen = file_browser::folder_select_dialog(nullptr, "t", {}); }),
              "");
    EXPECT_TRUE(chosen.empty());
    // After a cancel the result is not asked for: "released" follows Show directly.
    EXPECT_EQ(folder.calls, (std::vector<std::string>{"CreateOpen", "GetOptions", "SetOptions 0x68",
                                                      "SetTitle t", "Show unowned", "released"}))
        << "an empty initial folder sets none";

    dialog_script save;
    save.results["Show"] = cancelled;
    std::vector<file_path> files{file_path("C:\\before")};
    EXPECT_EQ(run_scripted(
                  save, [&] { files = file_browser::file_save_dialog(nullptr, "t", {}, 0, ""); }),
              "");
    EXPECT_TRUE(files.empty());
}

TEST(FileBrowserScripted, SaveDialogStepsAndTheirFailures) {
    std::vector<lxsdk::filesystem::file_filter> const filters{{"PNG files (*.png)", "*.png"},
                                                              {"JPEG files", "*.jpg"}};
    struct row {
        char const* failing;
        char const* message;
    };
    // One message serves every setup step, so the text alone does not tell which step failed.
    char const* const setup = "unable to setup the file dialog box";
    std::vector<row> const rows{
        {"", ""},
        {"CreateSave", "unable to create the file \"save\" dialog box"},
        {"SetTitle", setup},
        {"GetOptions", setup},
        {"SetOptions", setup},
        {"SetFileTypes", setup},
        {"SetDefaultExtension", ""}, // ignored
        {"SetFileName", ""},         // ignored
        {"SetFileTypeIndex", setup},
        {"Show", "unable to display the file dialog box"},
        {"GetResult", "unable to retrieve the selection from the file dialog box"},
        {"GetDisplayName", "unable to retrieve a result from the file dialog box"},
    };
    for (auto const& r : rows) {
        dialog_script s;
        // For the first row this adds an entry under the empty name, which no step looks up.
        s.results[r.failing] = E_FAIL;
        std::vector<file_path> files;
        std::string const message = run_scripted(s, [&] {
            files = file_browser::file_save_dialog(nullptr, "Save", filters, 1, "shot");
        });
        EXPECT_EQ(message, r.message) << "failing " << r.failing;
        bool const made = std::string(r.failing).rfind("Create", 0) != 0;
        EXPECT_EQ(s.calls.back() == "released", made) << "failing " << r.failing;
        if (message.empty()) {
            ASSERT_EQ(files.size(), 1u) << "failing " << r.failing;
            EXPECT_EQ(files[0].native(), s.result_path);
        }
    }

    dialog_script s;
    run_scripted(s, [&] { file_browser::file_save_dialog(nullptr, "Save", filters, 1, "shot"); });
    // The browser's filter index counts from 0 and the shell's from 1, so 1 becomes 2. The default
    // extension is the first filter's pattern without its "*.". 0x48 is the 0x8 that was set plus
    // 0x40 for file system items.
    std::vector<std::string> const expected{"CreateSave",
                                            "SetTitle Save",
                                            "GetOptions",
                                            "SetOptions 0x48",
                                            "SetFileTypes PNG files (*.png)=*.png|JPEG files=*.jpg",
                                            "SetDefaultExtension png",
                                            "SetFileName shot",
                                            "SetFileTypeIndex 2",
                                            "Show unowned",
                                            "GetResult",
                                            "GetDisplayName path",
                                            "released"};
    EXPECT_EQ(s.calls, expected);

    // A failed setup step before the filters keeps the filters out; the failure still throws.
    dialog_script early;
    early.results["SetTitle"] = E_FAIL;
    run_scripted(early, [&] { file_browser::file_save_dialog(nullptr, "Save", filters, 0, ""); });
    // The prefix ends in "s", so it does not match SetFileTypeIndex.
    for (auto const& call : early.calls)
        EXPECT_EQ(call.rfind("SetFileTypes", 0), std::string::npos);
}

TEST(FileBrowserScripted, SaveDialogWithoutUsableExtension) {
    struct row {
        std::vector<lxsdk::filesystem::file_filter> filters;
        char const* reason;
    };
    std::vector<row> const rows{
        {{}, "no filters: no types, no extension"},
        {{{"Anything", "*"}}, "a one-character pattern gives no extension"},
    };
    for (auto const& r : rows) {
        dialog_script s;
        // The empty file name passed here is why no SetFileName call is expected.
        run_scripted(s, [&] { file_browser::file_save_dialog(nullptr, "Save", r.filters, 0, ""); });
        for (auto const& call : s.calls) {
            EXPECT_EQ(call.rfind("SetDefaultExtension", 0), std::string::npos) << r.reason;
            EXPECT_EQ(call.rfind("SetFileName", 0), std::string::npos) << r.reason;
        }
        // The index is set once even when there are no filters; 0 becomes the shell's 1.
        EXPECT_EQ(std::count(s.calls.begin(), s.calls.end(), "SetFileTypeIndex 1"), 1) << r.reason;
    }
}

TEST(FileBrowserScripted, ThreadInTheMultithreadedApartmentGetsNoDialog) {
    dialog_script s;
    std::string message;
    std::thread worker([&] {
        // Joined before the browser is called and left last, so both calls find the thread already
        // multithreaded. Shell dialogs need a single-threaded apartment, and a thread cannot
        // change its kind while it is in one.
        lxsdk::utils::com_apartment const multithreaded(
            lxsdk::utils::com_apartment::model::multithreaded);
        script = &s;
        auto const previous = lxsdk::filesystem::set_file_dialog_factory(make_scripted);
        for (bool folder : {true, false}) {
            // Caught inside the loop, so the save dialog is tried after the folder dialog has
            // thrown; each message ends with a semicolon.
            try {
                if (folder)
                    file_browser::folder_select_dialog(nullptr, "t", {});
                else
                    file_browser::file_save_dialog(nullptr, "t", {}, 0, "");
            } catch (std::exception const& e) {
                message += std::string(e.what()) + ";";
            }
        }
        lxsdk::filesystem::set_file_dialog_factory(previous);
        script = nullptr;
    });
    worker.join();
    EXPECT_EQ(message, "unable to create the folder \"select\" dialog box;"
                       "unable to create the file \"save\" dialog box;");
    // make_scripted logs a creation before anything can fail, so an empty log means the browser
    // gave up before calling the factory.
    EXPECT_TRUE(s.calls.empty()) << "no dialog object was made";
}

// Works on its own copy, which CharLowerW changes in place. Windows paths ignore case, and the
// dialog may answer with another case than was typed.
std::wstring lower(std::wstring text) {
    CharLowerW(text.data());
    return text;
}

std::wstring temp_folder() {
    wchar_t path[MAX_PATH]{};
    // The length excludes the terminator and is 0 on failure, which gives an empty folder.
    DWORD const length = GetTempPathW(MAX_PATH, path);
    std::wstring folder(path, length);
    // The system returns the path with a trailing backslash; it is removed because the tests add
    // their own before the name.
    if (!folder.empty() && folder.back() == L'\\')
        folder.pop_back();
    return folder;
}

TEST(FileBrowserWin, FolderDialogCancelledOrTypedEvenFromAMissingStart) {
    struct row {
        std::wstring typed;
        char const* reason;
    };
    std::wstring const windows = L"C:\\windows";
    for (auto const& r : std::vector<row>{{L"", "cancelled"}, {windows, "a folder typed"}}) {
        // Made before the dialog, because the browser's call blocks until the dialog closes. The
        // driver looks for this title, so it has to match the one given to the browser; an empty
        // text makes it cancel.
        dialog_driver driver(L"Pick a folder", r.typed);
        file_path const chosen = file_browser::folder_select_dialog(nullptr, "Pick a folder",
                                                                    "C:\\no such folder\\at all");
        EXPECT_TRUE(driver.found()) << "a missing start folder still shows the dialog";
        if (r.typed.empty()) {
            EXPECT_TRUE(chosen.empty()) << r.reason;
        } else {
            EXPECT_EQ(lower(chosen.native()), lower(windows)) << r.reason;
        }
    }
}

TEST(FileBrowserWin, SaveDialogIsOwnedAndAddsTheFilterExtension) {
    lxsdk::ui::window owner;
    owner.create("owner", {50, 50, 200, 100}, lxsdk::ui::window_flags::popup);
    owner.show(true);
    std::wstring const folder = temp_folder();

    struct row {
        std::vector<lxsdk::filesystem::file_filter> filters;
        std::wstring typed;
        std::wstring expected; // empty: cancelled
        char const* reason;
    };
    // "*.png" yields the extension that turns a typed "shot" into "shot.png", while "*" yields
    // none and "plain" stays as typed.
    std::vector<row> const rows{
        {{{"PNG files (*.png)", "*.png"}}, L"", L"", "cancelled: no path"},
        {{{"PNG files (*.png)", "*.png"}},
         folder + L"\\shot",
         folder + L"\\shot.png",
         "a typed name without extension gets the filter's"},
        {{{"Anything", "*"}},
         folder + L"\\plain",
         folder + L"\\plain",
         "a pattern too short for an extension adds none"},
    };
    for (auto const& r : rows) {
        dialog_driver driver(L"Save the frame", r.typed);
        auto const files =
            file_browser::file_save_dialog(&owner, "Save the frame", r.filters, 0, "");
        // Without a dialog found there would be no owner to compare.
        ASSERT_TRUE(driver.found()) << r.reason;
        EXPECT_EQ(driver.owner(), static_cast<HWND>(owner.native_window->hwnd)) << r.reason;
        if (r.expected.empty()) {
            EXPECT_TRUE(files.empty()) << r.reason;
        } else {
            ASSERT_EQ(files.size(), 1u) << r.reason;
            EXPECT_EQ(files[0].native(), r.expected) << r.reason;
        }
    }
}

} // namespace
