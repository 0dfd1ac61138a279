// The gallery's commands in real windows: deleting with its question, the context menu,
// exporting through the shell's real dialogs (answered from a helper thread), copying and
// dragging files out. The test prefix runs at 96 dpi, so units are pixels.

#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "lxsdk/filesystem/file_info.h"
#include "lxsdk/math/ivec4.h"
#include "lxsdk/ui/event_manager.h"
#include "lxsdk/ui/mouse.h"
#include "tests/plugin/gallery/win/gallery_fixture.h"
#include "tests/support/win/dialog_driver.h"
#include "tests/support/win/menu_driver.h"
#include "tests/support/win/menu_lines.h"
#include "tests/support/win/raw_clipboard.h"

using gallery_testing::GalleryTest;
using gallery_testing::held;
using gallery_testing::question_driver;
using lxsdk::filesystem::file_path;
using lxsdk::filesystem::testing::read_file;
using lxsdk::math::ivec4;
using lxsdk::ui::event_type;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Counts the windows of the progress popup's size (240 x 40) that this thread makes.
class progress_popups {
public:
    // A hook limited to the current thread needs no module handle, and windows made by other
    // threads are not counted.
    progress_popups() : hook(SetWindowsHookExW(WH_CBT, &seen, nullptr, GetCurrentThreadId())) {
        made() = 0;
    }
    ~progress_popups() { UnhookWindowsHookEx(hook); }
    progress_popups(progress_popups const&) = delete;
    progress_popups& operator=(progress_popups const&) = delete;
    int count() const { return made(); }

private:
    // The hook procedure is a plain function that gets no object pointer, so the count is static.
    // Each new counter resets it, so two alive at once would share one number.
    static int& made() {
        static int n = 0;
        return n;
    }
    static LRESULT CALLBACK seen(int code, WPARAM wparam, LPARAM lparam) {
        // This code arrives while the window is being created, and lpcs holds the size asked for,
        // so even a popup that closes at once is counted.
        if (code == HCBT_CREATEWND) {
            auto const* create = reinterpret_cast<CBT_CREATEWNDW const*>(lparam)->lpcs;
            if (create->cx == 240 && create->cy == 40)
                ++made();
        }
        // The chain's answer has to be returned: a nonzero result for HCBT_CREATEWND would stop
        // the window from being made.
        return CallNextHookEx(nullptr, code, wparam, lparam);
    }
    HHOOK hook;
};

// A file shorter than n gives a shorter string, which then simply fails the comparison with a
// signature.
std::string first_bytes(file_path const& path, std::size_t n) {
    return read_file(path).substr(0, n);
}

std::string const png_signature("\x89PNG\r\n\x1a\n", 8);
std::string const jpeg_start("\xFF\xD8\xFF", 3);

std::vector<std::string> files_in(file_path const& folder) {
    std::vector<std::string> names;
    for (auto const& entry :
         std::filesystem::directory_iterator(std::filesystem::path(folder.native())))
        names.push_back(entry.path().filename().string());
    // Directory iteration has no set order, so the names are sorted to compare with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

bool exists(file_path const& path) {
    return lxsdk::filesystem::file_info(path).exists;
}

using GalleryCommands = GalleryTest;

// Each row rebuilds the folder with five captures, deletes some through the Delete key and
// compares grid, selection, preview and disk. With index 1 (shot4) gone, shot3 moves up into its
// place and becomes the selected one.
TEST_F(GalleryCommands, DeletingSelectsTheImageThatTakesThePlaceOfTheDeletedOnes) {
    struct row {
        char const* reason;
        std::vector<int> deleted; // display indices of the five, newest (shot5) first
        std::vector<std::string> left;
        std::vector<std::string> selected;
    };
    std::vector<row> const rows{
        {"the second of five: the former third",
         {1},
         {"shot5.png", "shot3.png", "shot2.png", "shot1.png"},
         {"shot3.png"}},
        {"the last: the new last",
         {4},
         {"shot5.png", "shot4.png", "shot3.png", "shot2.png"},
         {"shot2.png"}},
        {"all of them: nothing", {0, 1, 2, 3, 4}, {}, {}},
    };
    for (row const& r : rows) {
        // The previous row has deleted files, so the folder is emptied and refilled before the
        // gallery opens again.
        std::filesystem::remove_all(std::filesystem::path(captures().native()));
        make_dir(captures());
        write_shots(5);
        GalleryPopupWindow& g = open();
        // The plain click starts a new selection; the Ctrl clicks that follow add to it one at a
        // time.
        click(at(static_cast<std::size_t>(r.deleted.front())));
        for (std::size_t i = 1; i < r.deleted.size(); ++i) {
            held const ctrl({VK_CONTROL});
            click(at(static_cast<std::size_t>(r.deleted[i])));
        }
        // The driver has to be in place before the key event, because the question runs its own
        // modal loop and only the driver's timer answers it.
        question_driver const yes(true);
        fire(&g, event_type::key_down, VK_DELETE);
        EXPECT_EQ(yes.questions().size(), 1u) << r.reason;
        EXPECT_EQ(listed(), r.left) << r.reason;
        EXPECT_EQ(selected(), r.selected) << r.reason;
        EXPECT_EQ(previewed(), r.selected) << r.reason;
        EXPECT_EQ(g.thumbnails.size(), r.left.size()) << r.reason;
        // Display order is newest first while file numbers grow with age reversed, so index i is
        // shot(5 - i): index 1 is shot4.png, index 4 is shot1.png.
        for (int i : r.deleted)
            EXPECT_FALSE(exists(captures().append("shot" + std::to_string(5 - i) + ".png")))
                << r.reason;
    }
}

TEST_F(GalleryCommands, TheQuestionNamesTheCountAndNothingSelectedAsksNothing) {
    write_shots(4);
    GalleryPopupWindow& g = open();
    struct row {
        int selected;
        char const* message;
    };
    // Answering No leaves all four images, so both rows can use the same open gallery.
    for (row const& r : {row{1, "Are you sure you want to delete this image?"},
                         row{3, "Are you sure you want to delete these 3 images?"}}) {
        // Clicking the first image reduces the selection to it, and the Shift click extends from
        // there: for 3 selected it lands on index 2.
        click(at(0));
        if (r.selected > 1) {
            held const shift({VK_SHIFT});
            click(at(static_cast<std::size_t>(r.selected - 1)));
        }
        question_driver const no(false);
        fire(&g.delete_button, event_type::action);
        ASSERT_EQ(no.questions().size(), 1u) << r.message;
        EXPECT_EQ(no.questions()[0].title, "Delete?");
        EXPECT_EQ(no.questions()[0].message, r.message);
        EXPECT_EQ(listed().size(), 4u) << "No deletes nothing";
    }

    // A click followed by a Ctrl click on the same thumbnail takes it out again, which leaves
    // nothing selected.
    click(at(0));
    {
        held const ctrl({VK_CONTROL});
        click(at(0));
    }
    ASSERT_THAT(g.selection, IsEmpty());
    // This driver would say Yes, so a question asked by mistake would show up both in its list and
    // in the number of images left.
    question_driver const yes(true);
    fire(&g, event_type::key_down, VK_DELETE);
    fire(&g.delete_button, event_type::action);
    EXPECT_THAT(yes.questions(), IsEmpty());
    EXPECT_EQ(listed().size(), 4u);
}

TEST_F(GalleryCommands, TheCornerButtonAsksBesideItsThumbnailAndDeletesWhatWasConfirmed) {
    write_shots(3);
    GalleryPopupWindow& g = open();
    GalleryThumbnail* const t = at(1);
    click(t);
    // The thumbnail's position is relative to the window, so the window's own origin is added to
    // get screen coordinates. This is done before the event, as the confirmed deletion takes the
    // thumbnail out of the grid.
    ivec4 const window = g.native_window->get_rect();
    lxsdk::math::_vec2<int> const in_window = t->calc_absolute_pos();
    int const right = window.x + in_window.x + t->rect.w;
    int const bottom = window.y + in_window.y + t->rect.h;
    question_driver const yes(true);
    fire(t, event_type::application, 1);
    ASSERT_EQ(yes.questions().size(), 1u);
    ivec4 const asked = yes.questions()[0].rect;
    // The question's left edge meets the thumbnail's right edge, and their bottom edges line up.
    EXPECT_EQ(asked.x, right);
    EXPECT_EQ(asked.y + asked.h, bottom);
    EXPECT_THAT(listed(), ElementsAre("shot3.png", "shot1.png"));
}

// The menu is read while it is open and then dismissed, so no command runs. Copying and opening in
// Explorer take one image, and are therefore greyed for two, while saving and deleting stay
// enabled.
TEST_F(GalleryCommands, TheContextMenuGreysWhatDoesNotApplyToTwoImages) {
    write_shots(3);
    GalleryPopupWindow& g = open();
    click(at(0));
    {
        held const ctrl({VK_CONTROL});
        click(at(2));
    }
    std::vector<std::string> lines;
    {
        menu_driver const dismiss(menu_driver::action::dismiss, [&] {
            // "#32768" is the system's window class for menus, and MN_GETHMENU asks such a window
            // for the menu it shows.
            HWND const shown = FindWindowW(L"#32768", nullptr);
            read_menu(reinterpret_cast<HMENU>(SendMessageW(shown, MN_GETHMENU, 0, 0)), "", lines);
        });
        fire(at(2), event_type::mouse_down, 2);
    }
    // The platform's menu numbers each item one above the id the gallery gives it.
    EXPECT_THAT(lines, ElementsAre("4 Copy to Clipboard (disabled)", "6 Save to PNG", "8 Delete",
                                   "----", "10 Open in Explorer (disabled)"));
    EXPECT_EQ(g.selection.size(), 2u) << "a right press on a selected one keeps the selection";
}

TEST_F(GalleryCommands, OpenInExplorerShowsTheOneSelectedFile) {
    write_shots(2);
    open();
    click(at(1));
    {
        // Open in Explorer is the bottom entry of the menu, so picking the last one runs it.
        menu_driver const last(menu_driver::action::pick_last);
        fire(at(1), event_type::mouse_down, 2);
    }
    ASSERT_EQ(shell_parameters.size(), 1u);
    EXPECT_NE(shell_parameters[0].find("shot1.png"), std::string::npos) << shell_parameters[0];
}

TEST_F(GalleryCommands, ACancelledDialogWritesNothingAndShowsNoProgress) {
    write_shots(3);
    GalleryPopupWindow& g = open();
    file_path const out = folder / "out";
    make_dir(out);
    struct row {
        int selected;
        wchar_t const* dialog;
    };
    // One selected image leads to a file dialog and several lead to a folder dialog; each is
    // cancelled by the driver's empty answer.
    for (row const& r : {row{1, L"Save to File"}, row{3, L"Select Folder"}}) {
        click(at(0));
        if (r.selected > 1) {
            held const shift({VK_SHIFT});
            click(at(static_cast<std::size_t>(r.selected - 1)));
        }
        // Made anew for each row, so the count starts from zero and covers only this export.
        progress_popups const progress;
        dialog_driver cancel(r.dialog, L"");
        fire(&g.export_button, event_type::action);
        EXPECT_TRUE(cancel.found()) << r.selected;
        EXPECT_EQ(progress.count(), 0) << r.selected;
    }
    EXPECT_TRUE(std::filesystem::is_empty(std::filesystem::path(out.native())));
    EXPECT_EQ(listed().size(), 3u);
}

using GalleryExport = GalleryTest;

// The falling file times put the images in the grid as a, b, c, so a click on the first and a
// Shift click on the third select them all.
TEST_F(GalleryExport, SeveralAreCopiedUnchangedOrConvertedToPngInTheChosenFolder) {
    write_image("a.png", 1'700'000'003);
    write_image("b.jpg", 1'700'000'002, 2);
    write_image("c.png", 1'700'000'001);
    GalleryPopupWindow& g = open();
    struct row {
        int format;
        std::vector<std::string> names;
        char const* reason;
    };
    for (row const& r : {row{0, {"a.png", "b.jpg", "c.png"}, "format 0 copies bytes"},
                         row{1, {"a.png", "b.png", "c.png"}, "Save to PNG converts"}}) {
        // Each format gets a folder of its own, out0 and out1, so the list of files found there
        // comes from one export only.
        file_path const out = folder / ("out" + std::to_string(r.format));
        make_dir(out);
        click(at(0));
        {
            held const shift({VK_SHIFT});
            click(at(2));
        }
        progress_popups const progress;
        {
            dialog_driver choose(L"Select Folder", out.native());
            g.export_images(g.selection, r.format);
            EXPECT_TRUE(choose.found()) << r.reason;
        }
        // One popup serves the whole export, not one per image.
        EXPECT_EQ(progress.count(), 1) << r.reason;
        EXPECT_EQ(files_in(out), r.names) << r.reason << ": no temporary left behind";
        for (std::string const& name : {std::string("a"), std::string("b"), std::string("c")}) {
            std::string const source = name == "b" ? "b.jpg" : name + ".png";
            // The expected name follows the format: b.jpg stays b.jpg when copied and becomes
            // b.png when converted.
            file_path const target = out.append(r.format == 0 ? source : name + ".png");
            // A copy must match its source byte for byte. A conversion is checked by its first
            // eight bytes, enough to tell that b.jpg was really encoded as PNG and not just
            // renamed.
            if (r.format == 0)
                EXPECT_EQ(read_file(target), read_file(captures().append(source))) << source;
            else
                EXPECT_EQ(first_bytes(target, 8), png_signature) << source;
        }
    }
}

// Both images would be saved as a.png, which is itself a source in that folder. The numbering
// therefore starts at "a (2).png" and the second image gets "a (3).png".
TEST_F(GalleryExport, IntoTheCaptureFolderItNeverWritesOverASource) {
    write_image("a.png", 1'700'000'002);
    write_image("a.jpg", 1'700'000'001, 2);
    GalleryPopupWindow& g = open();
    // The sources are read before the export so that their bytes can be compared afterwards.
    std::string const png_before = read_file(captures().append("a.png"));
    std::string const jpg_before = read_file(captures().append("a.jpg"));
    click(at(0));
    {
        held const shift({VK_SHIFT});
        click(at(1));
    }
    {
        // The folder as the user might type it: another case, a trailing separator.
        std::wstring typed = captures().native() + L"\\";
        // Upper-cases the string in place. Windows treats the result as the same folder, though it
        // no longer equals the capture path as text.
        CharUpperW(typed.data());
        dialog_driver choose(L"Select Folder", typed);
        g.export_images(g.selection, 1);
        EXPECT_TRUE(choose.found());
    }
    EXPECT_EQ(read_file(captures().append("a.png")), png_before);
    EXPECT_EQ(read_file(captures().append("a.jpg")), jpg_before);
    EXPECT_EQ(first_bytes(captures().append("a (2).png"), 8), png_signature);
    EXPECT_EQ(first_bytes(captures().append("a (3).png"), 8), png_signature);
}

// Names are typed with the filter's extension in its own case: Wine's dialog adds the
// filter's extension to "x.PNG", as Windows' does not; the case rule itself is
// ExportTargets.OneImageIsEncodedByTheChosenExtensionInAnyCase.
TEST_F(GalleryExport, OneImageIsEncodedByTheExtensionTheDialogReturns) {
    write_image("shot.png", 1'700'000'002);
    write_image("frame.jpg", 1'700'000'001, 2);
    GalleryPopupWindow& g = open();
    file_path const out = folder / "single";
    make_dir(out);
    struct row {
        std::size_t index; // 0 shot.png, 1 frame.jpg
        std::wstring typed;
        std::string written;
        // Refers to one of the signature strings above, which live for the whole program and so
        // outlast the rows.
        std::string const& start;
        char const* reason;
    };
    std::vector<row> const rows{
        {0, L"bare", "bare.png", png_signature, "a PNG preselects the PNG filter"},
        {1, L"other", "other.jpg", jpeg_start, "a JPG preselects the JPG filter"},
        {1, L"w.jpg", "w.jpg", jpeg_start, "a JPG typed with its extension"},
    };
    // The output folder is shared by the rows and fills up as they run, so each looks for its own
    // file among the others.
    for (row const& r : rows) {
        g.select_thumbnail(at(r.index));
        {
            dialog_driver choose(L"Save to File", out.native() + L"\\" + r.typed);
            fire(&g.export_button, event_type::action);
            EXPECT_TRUE(choose.found()) << r.reason;
        }
        file_path const target = out.append(r.written);
        // Checked with an assertion before the file is read, so a missing file is reported by the
        // folder's real contents.
        ASSERT_THAT(files_in(out), ::testing::Contains(r.written)) << r.reason;
        EXPECT_EQ(first_bytes(target, r.start.size()), r.start) << r.reason;
    }
}

// Nothing is clicked here: the exports use the selection the gallery has after opening. Format 0
// keeps the source's extension, while format 1 offers frame.png for frame.jpg.
TEST_F(GalleryExport, TheSaveDialogOffersTheNameWithTheTargetsExtension) {
    write_image("frame.jpg", 1'700'000'001, 2);
    GalleryPopupWindow& g = open();
    struct row {
        int format;
        wchar_t const* title;
        wchar_t const* offered;
    };
    for (row const& r :
         {row{0, L"Save to File", L"frame.jpg"}, row{1, L"Save to PNG", L"frame.png"},
          row{2, L"Save to JPG", L"frame.jpg"}}) {
        dialog_driver cancel(r.title, L"");
        g.export_images(g.selection, r.format);
        // The offered name is only looked at once the dialog is known to have appeared.
        ASSERT_TRUE(cancel.found()) << r.format;
        EXPECT_EQ(cancel.offered_name(), r.offered) << r.format;
    }
}

TEST_F(GalleryExport, CopyPutsTheOnePreviewedImageOnTheClipboard) {
    write_shots(2);
    GalleryPopupWindow& g = open();
    // Emptied first, so that an image found later can only come from the button.
    empty_clipboard();
    // The event goes straight to the button, so its visibility is checked separately.
    ASSERT_TRUE(g.copy_button.shown);
    ASSERT_EQ(g.preview.get_bitmaps().size(), 1u);
    fire(&g.copy_button, event_type::action);
    std::vector<std::uint8_t> const dib = block_of(CF_DIB);
    // The size is checked before the header is copied out, as a shorter block would be read past
    // its end.
    ASSERT_GE(dib.size(), sizeof(BITMAPINFOHEADER));
    BITMAPINFOHEADER header{};
    std::memcpy(&header, dib.data(), sizeof(header));
    // The width write_image gives a picture by default.
    EXPECT_EQ(header.biWidth, 64);
}

using GalleryDrag = GalleryTest;

// Each row presses on a thumbnail, moves the cursor and looks twice: event handlers note the state
// during the drag, and the checks after it make sure that capture, timer, window and list are all
// cleared.
TEST_F(GalleryDrag, AMoveOfMoreThanFiveUnitsWithTheLeftButtonDragsAndEverythingEndsAfter) {
    write_shots(3);
    GalleryPopupWindow& g = open();
    struct row {
        // The button number as the mouse events carry it: 0 left, 1 middle, 2 right.
        std::uint64_t button;
        int selected;
        bool emptied; // the selection empties after the press
        int dx, dy;
        bool drags;
        char const* reason;
    };
    // The limit is tested per axis and must be exceeded: 5 and 5 together start nothing, though
    // the straight distance is about 7, while 6 along one axis is enough.
    std::vector<row> const rows{
        {0, 3, false, 5, 5, false, "5 units each way start nothing"},
        {0, 3, false, 6, 0, true, "6 units across start it"},
        {0, 1, false, 0, -6, true, "6 units up, one image"},
        {1, 1, false, 20, 20, false, "the middle button drags nothing"},
        {0, 1, true, 20, 20, false, "an empty selection drags nothing"},
    };
    for (row const& r : rows) {
        click(at(0));
        if (r.selected > 1) {
            held const shift({VK_SHIFT});
            click(at(static_cast<std::size_t>(r.selected - 1)));
        }
        // The one clicked last, which the click scrolled into view.
        GalleryThumbnail* const pressed = at(static_cast<std::size_t>(r.selected - 1));
        // The press point is 30 units inside the thumbnail, in screen coordinates, because the
        // cursor is placed on the screen.
        lxsdk::math::_vec2<int> const in_window = pressed->calc_absolute_pos();
        ivec4 const window = g.native_window->get_client_rect();
        int const x = window.x + in_window.x + 30;
        int const y = window.y + in_window.y + 30;

        // Filled in by the handlers while the drag is running, since the gallery has cleared this
        // state again by the time the mouse_move call and the pumping are over.
        struct seen_drag {
            bool shown = false;
            lxsdk::math::_vec2<int> position{};
            int count = 0;
            bool timer = false;
            std::size_t dropped = 0;
        } during;
        lxsdk::ui::event_object watcher;
        lxsdk::ui::event_manager::instance().add_event(
            g.drag_window.get(), &watcher, event_type::show, [&](lxsdk::ui::event_info const&) {
                during.shown = true;
                during.position = g.drag_window->position;
                during.count = g.drag_window->count;
            });
        // With no button held the drag drops at once, onto the thumbnail under the cursor.
        lxsdk::ui::event_manager::instance().add_event(
            pressed, &watcher, event_type::files_dropped, [&](lxsdk::ui::event_info const& info) {
                // The event's value is a pointer to the list of dropped paths, so its size is
                // taken here, inside the handler.
                during.dropped =
                    reinterpret_cast<std::vector<file_path> const*>(info.value)->size();
                // The drag's timer is the one on the root widget with key 1; it has to be looked
                // for now, because it is gone after the drop.
                for (auto const& [id, entry] : g.native_window->timers)
                    during.timer |= entry.widget == &g.root && entry.key == 1;
            });

        // The mouse events carry no position, only a button, so the real cursor is put in place
        // before each of them.
        place_cursor(x, y);
        fire(pressed, event_type::mouse_down, r.button);
        // Clearing the selection between press and move leaves a pressed thumbnail with nothing to
        // drag.
        if (r.emptied)
            g.select_thumbnail(nullptr);
        place_cursor(x + r.dx, y + r.dy);
        fire(pressed, event_type::mouse_move, 0);
        pump_messages();

        EXPECT_EQ(during.shown, r.drags) << r.reason;
        if (r.drags) {
            // The position is counted from the press point, not from where the cursor moved to:
            // the move 6 across and the move 6 up both expect x + 4, y - 104.
            EXPECT_EQ(during.position, (lxsdk::math::_vec2<int>{x + 4, y - 104})) << r.reason;
            EXPECT_EQ(during.count, r.selected) << r.reason;
            EXPECT_TRUE(during.timer) << r.reason << ": the drag window follows the cursor";
            EXPECT_EQ(during.dropped, static_cast<std::size_t>(r.selected)) << r.reason;
            EXPECT_EQ(lxsdk::ui::mouse::get_captured_widget(), nullptr) << r.reason;
        }
        // From here on the checks hold for every row, whether it dragged or not.
        EXPECT_EQ(g.dragged, nullptr) << r.reason;
        EXPECT_FALSE(IsWindowVisible(static_cast<HWND>(g.drag_window->native_window->hwnd)))
            << r.reason;
        EXPECT_THAT(g.drag_window->thumbnails, IsEmpty()) << r.reason;
        for (auto const& [id, entry] : g.native_window->timers)
            EXPECT_FALSE(entry.widget == &g.root && entry.key == 1) << r.reason;
        // The late release ends the press of the rows that did not drag, and after a drag it must
        // not capture the mouse again.
        fire(pressed, event_type::mouse_up, r.button);
        EXPECT_EQ(lxsdk::ui::mouse::get_captured_widget(), nullptr) << r.reason;
        // Dropping the files on the gallery's own thumbnail neither adds nor removes an image.
        EXPECT_EQ(listed().size(), 3u) << r.reason;
    }
}

} // namespace
