/*
 * Checks the memory block and the two COM objects behind a drag of files out of the toolkit.
 * make_drop_files builds a file list, which is compared byte by byte with a hand-made layout and
 * then read back through the shell. The fixture wraps such a block in an LXDataObject, and its
 * tests act as a drop target would: they request formats, take a copy, enumerate and query
 * interfaces. LXDropSource is driven directly with key states, so no drag loop runs and the mouse
 * is not needed.
 */
#include <windows.h>

#include <gtest/gtest.h>
#include <shellapi.h>
#include <shlobj.h>
#include <wrl/client.h>

#include <cstring>
#include <string>
#include <vector>

#include "lxsdk/ui/win/drop_files.h"
#include "lxsdk/ui/win/global_block.h"
#include "lxsdk/ui/win/lx_data_object.h"
#include "lxsdk/ui/win/lx_drop_source.h"
#include "tests/support/win/failing_allocation.h"

using lxsdk::ui::global_block;
using lxsdk::ui::LXDataObject;
using lxsdk::ui::LXDropSource;
using lxsdk::ui::make_drop_files;
using Microsoft::WRL::ComPtr;

namespace {

// Takes the length from GlobalSize, so comparing two results checks the size of the blocks as well
// as their content.
std::vector<std::uint8_t> bytes_of(HGLOBAL block) {
    auto const* data = static_cast<std::uint8_t const*>(GlobalLock(block));
    std::vector<std::uint8_t> out(data, data + GlobalSize(block));
    GlobalUnlock(block);
    return out;
}

void append_wide(std::vector<std::uint8_t>& out, std::wstring const& text) {
    for (wchar_t unit : text) {
        auto const value = static_cast<std::uint16_t>(unit);
        out.push_back(static_cast<std::uint8_t>(value & 0xFF));
        out.push_back(static_cast<std::uint8_t>(value >> 8));
    }
    out.insert(out.end(), {0, 0});
}

// The expected block has 62 bytes: 20 for the header, 18 for the first name (8 units and a
// terminator), 22 for the second (10 and a terminator) and 2 for the end of the list.
TEST(DropFiles, BlockIsAWideListAfterTheHeader) {
    global_block const block = make_drop_files({L"C:\\a.png", L"D:\\\u00e9\\b.jpg"});
    ASSERT_TRUE(block);
    std::vector<std::uint8_t> expected = {
        20, 0, 0, 0, // names start after the 20-byte header
        0,  0, 0, 0, // drop point x
        0,  0, 0, 0, // drop point y
        0,  0, 0, 0, // in the client area
        1,  0, 0, 0, // wide names
    };
    append_wide(expected, L"C:\\a.png");
    append_wide(expected, L"D:\\\u00e9\\b.jpg");
    expected.insert(expected.end(), {0, 0}); // the list's end
    EXPECT_EQ(bytes_of(block.get()), expected);

    // As a receiver reads it.
    auto const list = static_cast<HDROP>(block.get());
    // Index 0xFFFFFFFF asks for the number of files instead of a name.
    ASSERT_EQ(DragQueryFileW(list, 0xFFFFFFFF, nullptr, 0), 2u);
    wchar_t name[MAX_PATH];
    DragQueryFileW(list, 1, name, MAX_PATH);
    EXPECT_STREQ(name, L"D:\\\u00e9\\b.jpg");
}

// The index -1 stands for the whole content; tymed is a bit mask, so a request may offer several
// media at once.
FORMATETC format(CLIPFORMAT type, DWORD tymed, DWORD aspect = DVASPECT_CONTENT) {
    return {type, nullptr, aspect, -1, tymed};
}

// A data object holding one file list, as a drag out makes it; the test keeps the medium.
class FileListData : public ::testing::Test {
protected:
    FileListData() : block(make_drop_files({L"C:\\one.png", L"C:\\two.png"})) {
        STGMEDIUM medium{};
        medium.tymed = TYMED_HGLOBAL;
        medium.hGlobal = block.get();
        FORMATETC const held = format(CF_HDROP, TYMED_HGLOBAL);
        // Attach adds no reference: the ComPtr takes over the one the new object starts with.
        data.Attach(new LXDataObject(&held, &medium, 1));
    }

    // Declared before data, so the block exists when the constructor body uses it and outlives the
    // fixture's reference to the object.
    global_block block;
    ComPtr<IDataObject> data;
};

TEST_F(FileListData, GetDataHandsOutACopyTheReceiverOwns) {
    FORMATETC request = format(CF_HDROP, TYMED_HGLOBAL | TYMED_ISTREAM);
    STGMEDIUM medium{};
    ASSERT_EQ(data->GetData(&request, &medium), S_OK);
    EXPECT_EQ(medium.tymed, static_cast<DWORD>(TYMED_HGLOBAL));
    // A null pUnkForRelease makes the receiver the owner: ReleaseStgMedium below frees the copy
    // itself.
    EXPECT_EQ(medium.pUnkForRelease, nullptr);
    ASSERT_NE(medium.hGlobal, nullptr);
    EXPECT_NE(medium.hGlobal, block.get());
    // For fixed memory the handle is the pointer, so locking returns the same value; a movable
    // block would give another.
    EXPECT_EQ(GlobalLock(medium.hGlobal), medium.hGlobal) << "a fixed block";
    GlobalUnlock(medium.hGlobal);
    EXPECT_EQ(bytes_of(medium.hGlobal), bytes_of(block.get()));
    ReleaseStgMedium(&medium);
    // 66 bytes: the header, two names of 10 units and a terminator at 2 bytes a unit, and the
    // final terminator.
    EXPECT_EQ(bytes_of(block.get()).size(), 20u + 2 * 11 * 2 + 2) << "the original stays";
}

TEST_F(FileListData, RequestsItDoesNotHoldAreRefused) {
    struct row {
        FORMATETC request;
        char const* why;
    };
    row const rows[] = {
        {format(CF_UNICODETEXT, TYMED_HGLOBAL), "another format"},
        {format(CF_TEXT, TYMED_HGLOBAL), "another format"},
        {format(CF_HDROP, TYMED_ISTREAM), "another medium"},
        {format(CF_HDROP, TYMED_HGLOBAL, DVASPECT_THUMBNAIL), "another aspect"},
    };
    for (row const& r : rows) {
        FORMATETC request = r.request;
        STGMEDIUM medium{};
        EXPECT_EQ(data->GetData(&request, &medium), DV_E_FORMATETC) << r.why;
        EXPECT_EQ(data->QueryGetData(&request), DV_E_FORMATETC) << r.why;
    }
    // The matching request succeeds, so each refusal above is due to the one field that differs.
    FORMATETC request = format(CF_HDROP, TYMED_HGLOBAL);
    EXPECT_EQ(data->QueryGetData(&request), S_OK);
}

TEST_F(FileListData, GetDataWithoutMemoryForTheCopyFails) {
    FORMATETC request = format(CF_HDROP, TYMED_HGLOBAL);
    STGMEDIUM medium{};
    // Set up after the fixture has built its block and object, so the allocation refused is one
    // made during GetData.
    failing_allocation const refuse;
    EXPECT_EQ(data->GetData(&request, &medium), E_OUTOFMEMORY);
    EXPECT_EQ(medium.hGlobal, nullptr);
}

TEST_F(FileListData, EnumeratesItsFormatsForReading) {
    ComPtr<IEnumFORMATETC> formats;
    ASSERT_EQ(data->EnumFormatEtc(DATADIR_GET, formats.GetAddressOf()), S_OK);
    FORMATETC next[2]{};
    ULONG fetched = 0;
    // Two are asked for and one is held: S_FALSE reports the short count, and fetched tells how
    // many entries are valid.
    EXPECT_EQ(formats->Next(2, next, &fetched), S_FALSE);
    ASSERT_EQ(fetched, 1u);
    EXPECT_EQ(next[0].cfFormat, CF_HDROP);
    EXPECT_EQ(next[0].tymed, static_cast<DWORD>(TYMED_HGLOBAL));

    ComPtr<IEnumFORMATETC> for_writing;
    EXPECT_EQ(data->EnumFormatEtc(DATADIR_SET, for_writing.GetAddressOf()), E_NOTIMPL);
    EXPECT_EQ(for_writing, nullptr);
}

TEST_F(FileListData, AnswersOnlyForItsOwnInterfaces) {
    ComPtr<IUnknown> unknown;
    EXPECT_EQ(data.As(&unknown), S_OK);
    ComPtr<IDataObject> again;
    EXPECT_EQ(unknown.As(&again), S_OK);
    // The way through IUnknown and back must end at the same interface pointer.
    EXPECT_EQ(again.Get(), data.Get());
    ComPtr<IDropSource> other;
    EXPECT_EQ(data.As(&other), E_NOINTERFACE);
    EXPECT_EQ(other, nullptr);
}

TEST(LXDropSourceTest, EscapeCancelsAndReleasingTheLeftButtonDrops) {
    struct row {
        BOOL escape;
        DWORD keys;
        HRESULT expected;
        char const* why;
    };
    row const rows[] = {
        {FALSE, MK_LBUTTON, S_OK, "still dragging"},
        {FALSE, MK_LBUTTON | MK_SHIFT, S_OK, "still dragging with a modifier"},
        {FALSE, 0, DRAGDROP_S_DROP, "left button released"},
        {FALSE, MK_RBUTTON, DRAGDROP_S_DROP, "only the right button down"},
        {TRUE, MK_LBUTTON, DRAGDROP_S_CANCEL, "escape while dragging"},
        {TRUE, 0, DRAGDROP_S_CANCEL, "escape wins over the release"},
    };
    ComPtr<IDropSource> source;
    source.Attach(new LXDropSource());
    // Drop and cancel are success codes too, so the exact value is compared. One source answers
    // all rows, and an earlier drop or cancel must not colour the next answer.
    for (row const& r : rows)
        EXPECT_EQ(source->QueryContinueDrag(r.escape, r.keys), r.expected) << r.why;
    EXPECT_EQ(source->GiveFeedback(DROPEFFECT_COPY), DRAGDROP_S_USEDEFAULTCURSORS);
}

} // namespace
