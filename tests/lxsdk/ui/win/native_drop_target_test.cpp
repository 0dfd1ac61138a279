/*
 * Drives a window's OLE drop target with real files on disk. The fixture shows a window with three
 * child widgets, takes the IDropTarget out of its native window and wraps a CF_HDROP list in a
 * data object; handlers on two of the widgets append what they receive to one shared vector. Some
 * tests call the COM methods directly, with the cursor placed beforehand because it decides which
 * widget is meant. The last two run the system's own DoDragDrop loop, with a scripted drop source
 * that answers in place of the user.
 */
#include <windows.h>

#include <gtest/gtest.h>
#include <wrl/client.h>

#include <string>
#include <vector>

#include "lxsdk/base/handle_traits_win.h"
#include "lxsdk/ui/event_manager.h"
#include "lxsdk/ui/win/drop_files.h"
#include "lxsdk/ui/win/global_block.h"
#include "lxsdk/ui/win/lx_data_object.h"
#include "lxsdk/ui/win/native_drop_target.h"
#include "lxsdk/ui/win/window_procedure.h"
#include "lxsdk/ui/window.h"
#include "tests/support/win/pump_messages.h"

// Each test process has a desktop of its own (private_desktop_win.cpp), so the cursor that
// the drop target reads is where the test put it.

using lxsdk::filesystem::file_path;
using lxsdk::ui::event_info;
using lxsdk::ui::event_manager;
using lxsdk::ui::event_type;
using lxsdk::ui::global_block;
using lxsdk::ui::LXDataObject;
using lxsdk::ui::make_drop_files;
using lxsdk::ui::widget;
using lxsdk::ui::window;
using Microsoft::WRL::ComPtr;
namespace flags = lxsdk::ui::window_flags;

namespace {

// Two files and a folder in a fresh temporary folder, removed again afterwards.
class dropped_files {
public:
    dropped_files() {
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        // GetTempPathW ends its path with a backslash, so the folder name is appended directly.
        // The process id keeps test processes that run side by side out of each other's folder.
        root = std::wstring(temp) + L"lx-drop-" + std::to_wstring(GetCurrentProcessId());
        CreateDirectoryW(root.c_str(), nullptr);
        first = root + L"\\first.png";
        second = root + L"\\second \u00e9.jpg";
        folder = root + L"\\folder";
        // Just a name: nothing creates it, so the destructor has nothing to delete for it.
        missing = root + L"\\missing.png";
        // Empty files are enough, as the tests compare paths and not content. CREATE_ALWAYS also
        // accepts a file left over from an earlier run.
        for (std::wstring const* name : {&first, &second}) {
            lxsdk::utils::file_handle const made(CreateFileW(name->c_str(), GENERIC_WRITE, 0,
                                                             nullptr, CREATE_ALWAYS,
                                                             FILE_ATTRIBUTE_NORMAL, nullptr));
        }
        CreateDirectoryW(folder.c_str(), nullptr);
    }
    // RemoveDirectoryW takes only an empty folder, so the contents go first and the root last.
    ~dropped_files() {
        DeleteFileW(first.c_str());
        DeleteFileW(second.c_str());
        RemoveDirectoryW(folder.c_str());
        RemoveDirectoryW(root.c_str());
    }

    std::wstring root, first, second, folder, missing;
};

// A shown window at screen (50, 50), 300×200 units (pixels at the test prefix's 96 dpi):
// a widget that takes files, one that does not, and a disabled one that would.
class DropTarget : public ::testing::Test {
protected:
    static constexpr int left = 50;
    static constexpr int top = 50;

    void SetUp() override {
        w.create("drop", {left, top, 300, 200}, flags::popup);
        taker.create(w.get_root_widget(), {10, 10, 100, 50});
        plain.create(w.get_root_widget(), {150, 10, 100, 50});
        disabled.create(w.get_root_widget(), {10, 100, 100, 50});
        // The disabled widget gets the same handler as the taker, so a drop refused there is due
        // to the disabling and not to a lack of interest.
        for (widget* taking : {&taker, &disabled}) {
            event_manager::instance().add_event(
                taking, this, event_type::files_dropped, [this, taking](event_info const& info) {
                    // The event carries a pointer to the file list in its value. The list is
                    // copied into the record, which is read after the event is over.
                    drops.push_back(
                        {taking, *reinterpret_cast<std::vector<file_path> const*>(info.value)});
                });
        }
        disabled.enable(false);
        w.show(true);
        pump_messages();
        target = w.native_window->parts->drop_target.target;

        // The folder and the nonexistent name stand between the two real files, so the tests see
        // both the filtering and the order that remains.
        global_block block =
            make_drop_files({files.first, files.folder, files.missing, files.second});
        STGMEDIUM medium{};
        medium.tymed = TYMED_HGLOBAL;
        // `release` gives the block to the medium. With pUnkForRelease left null, ReleaseStgMedium
        // in TearDown frees it as a plain global block.
        medium.hGlobal = block.release();
        file_list = medium;
        FORMATETC const held{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
        // Attach adopts the pointer without an AddRef, so the ComPtr gives back the reference that
        // came with `new`.
        data.Attach(new LXDataObject(&held, &file_list, 1));
    }

    void TearDown() override { ReleaseStgMedium(&file_list); }

    // Takes a position relative to the window's corner: (20, 20) becomes screen (70, 70), inside
    // the taker, which covers 60 to 160 across and 60 to 110 down.
    void cursor_at(int x, int y) {
        SetCursorPos(left + x, top + y);
        pump_messages();
    }

    struct drop {
        widget* target;
        std::vector<file_path> files;
    };

    dropped_files files;
    window w;
    widget taker, plain, disabled;
    ComPtr<IDropTarget> target;
    STGMEDIUM file_list{};
    ComPtr<IDataObject> data;
    std::vector<drop> drops;
};

// One cursor position with the effects the source allows and the single effect the target has to
// leave in their place.
struct effect_row {
    int x, y;
    DWORD offered;
    DWORD expected;
    char const* why;
};

// Only a copy is ever answered, so no source deletes the files after a "move".
effect_row const effect_rows[] = {
    {20, 20, DROPEFFECT_COPY | DROPEFFECT_MOVE, DROPEFFECT_COPY, "a taker, copy offered"},
    {20, 20, DROPEFFECT_COPY | DROPEFFECT_LINK, DROPEFFECT_COPY, "a taker, copy offered"},
    {20, 20, DROPEFFECT_MOVE, DROPEFFECT_NONE, "a taker, but only a move offered"},
    {20, 20, DROPEFFECT_NONE, DROPEFFECT_NONE, "nothing offered"},
    {160, 20, DROPEFFECT_COPY, DROPEFFECT_NONE, "a widget without a handler"},
    {20, 110, DROPEFFECT_COPY, DROPEFFECT_NONE, "a disabled widget with a handler"},
    {280, 180, DROPEFFECT_COPY, DROPEFFECT_NONE, "the root widget"},
};

// The answer must be the same on entering and on moving, and hovering alone must not deliver
// files.
TEST_F(DropTarget, EnterAndOverAnswerACopyOnlyWhereAWidgetTakesFiles) {
    for (effect_row const& r : effect_rows) {
        cursor_at(r.x, r.y);
        POINTL const far_away{-5000, -5000}; // the cursor decides, not OLE's point
        DWORD effect = r.offered;
        EXPECT_EQ(target->DragEnter(data.Get(), MK_LBUTTON, far_away, &effect), S_OK) << r.why;
        EXPECT_EQ(effect, r.expected) << r.why;
        // The effect is an in and out parameter. Without this reset DragOver would be offered
        // DragEnter's answer instead of the source's mask.
        effect = r.offered;
        EXPECT_EQ(target->DragOver(MK_LBUTTON, far_away, &effect), S_OK) << r.why;
        EXPECT_EQ(effect, r.expected) << r.why;
        EXPECT_EQ(target->DragLeave(), S_OK);
    }
    EXPECT_TRUE(drops.empty());
}

TEST_F(DropTarget, DropWritesTheEffectAndHandsOverTheFilesOnly) {
    for (effect_row const& r : effect_rows) {
        drops.clear();
        cursor_at(r.x, r.y);
        DWORD effect = r.offered;
        // Drop is called without a DragEnter before it, so it has to judge the data and the
        // position by itself. The point passed is (0, 0), outside the window.
        EXPECT_EQ(target->Drop(data.Get(), 0, POINTL{}, &effect), S_OK) << r.why;
        EXPECT_EQ(effect, r.expected) << r.why;
        // A refusal still returns S_OK; it shows in the effect and in the absence of an event.
        if (r.expected == DROPEFFECT_NONE) {
            EXPECT_TRUE(drops.empty()) << r.why;
            continue;
        }
        ASSERT_EQ(drops.size(), 1u) << r.why;
        EXPECT_EQ(drops[0].target, &taker);
        // In drop order, without the folder and the name that does not exist.
        ASSERT_EQ(drops[0].files.size(), 2u);
        EXPECT_EQ(drops[0].files[0].native(), files.first);
        EXPECT_EQ(drops[0].files[1].native(), files.second);
    }
}

TEST_F(DropTarget, DropOfDataWithoutAFileListFails) {
    global_block text(GMEM_MOVEABLE, 4);
    STGMEDIUM medium{};
    medium.tymed = TYMED_HGLOBAL;
    // `get` leaves the block with `text`, unlike the `release` in SetUp, so no ReleaseStgMedium
    // follows here.
    medium.hGlobal = text.get();
    FORMATETC const held{CF_UNICODETEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    ComPtr<IDataObject> only_text;
    only_text.Attach(new LXDataObject(&held, &medium, 1));

    cursor_at(20, 20);
    // Starts as a copy, so finding DROPEFFECT_NONE afterwards proves that the failing call wrote
    // it.
    DWORD effect = DROPEFFECT_COPY;
    EXPECT_EQ(target->Drop(only_text.Get(), 0, POINTL{}, &effect), E_FAIL);
    EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_NONE));
    EXPECT_TRUE(drops.empty());
}

TEST_F(DropTarget, AnswersOnlyForItsOwnInterfaces) {
    ComPtr<IUnknown> unknown;
    EXPECT_EQ(target.As(&unknown), S_OK);
    ComPtr<IDataObject> other;
    // `As` goes through QueryInterface, which by COM's rules must null the out pointer when it
    // refuses.
    EXPECT_EQ(target.As(&other), E_NOINTERFACE);
    EXPECT_EQ(other, nullptr);
}

// Plays the user's part in a drag: each QueryContinueDrag takes the next answer and keeps
// the drag loop fed with the moves it waits for.
// COM interfaces have no virtual destructor by design.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
class scripted_source final : public IDropSource {
public:
    explicit scripted_source(std::vector<HRESULT> answers) : script(std::move(answers)) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override {
        if (id == IID_IUnknown || id == IID_IDropSource) {
            AddRef();
            *out = static_cast<IDropSource*>(this);
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
    ULONG STDMETHODCALLTYPE Release() override { return --references; }
    HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL, DWORD) override {
        // A message without a window goes to this thread's queue. DoDragDrop asks again when input
        // arrives, so each question brings about the next one.
        PostMessageW(nullptr, WM_MOUSEMOVE, 0, 0);
        if (asked >= script.size())
            return DRAGDROP_S_CANCEL; // a script that ran out must not hang the test
        return script[asked++];
    }
    HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD effect) override {
        // Keeps the effects in the order OLE reports them, which lets a test look at the last one
        // before the drop.
        feedback.push_back(effect);
        return DRAGDROP_S_USEDEFAULTCURSORS;
    }

    std::vector<HRESULT> script;
    std::size_t asked = 0;
    std::vector<DWORD> feedback;
    ULONG references = 1; // on the stack: counted, never deleted
};
#pragma GCC diagnostic pop

TEST_F(DropTarget, InProcessDragDropsFilesOnTheWidget) {
    cursor_at(20, 20);
    scripted_source source({S_OK, S_OK, S_OK, DRAGDROP_S_DROP});
    // The first move has to be queued before the loop starts; later ones come from
    // QueryContinueDrag.
    PostMessageW(nullptr, WM_MOUSEMOVE, 0, 0);
    DWORD effect = DROPEFFECT_NONE;
    EXPECT_EQ(DoDragDrop(data.Get(), &source, DROPEFFECT_COPY | DROPEFFECT_MOVE, &effect),
              DRAGDROP_S_DROP);
    EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_COPY));
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops[0].files.size(), 2u);
    ASSERT_FALSE(source.feedback.empty());
    EXPECT_EQ(source.feedback.back(), static_cast<DWORD>(DROPEFFECT_COPY));
    // Back at the initial count: OLE has released what it took, which matters for an object that
    // lives on the stack.
    EXPECT_EQ(source.references, 1u);
}

TEST_F(DropTarget, InProcessDragCancelledDropsNothing) {
    cursor_at(20, 20);
    scripted_source source({S_OK, DRAGDROP_S_CANCEL});
    PostMessageW(nullptr, WM_MOUSEMOVE, 0, 0);
    // Preset to a copy, so that the cancelled drag has to overwrite it.
    DWORD effect = DROPEFFECT_COPY;
    EXPECT_EQ(DoDragDrop(data.Get(), &source, DROPEFFECT_COPY, &effect), DRAGDROP_S_CANCEL);
    EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_NONE));
    EXPECT_TRUE(drops.empty());
}

} // namespace
