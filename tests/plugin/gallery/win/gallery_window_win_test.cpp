// The gallery window in real windows under the popup that owns it: the scan of the capture
// folder, the title band, the layout and the selection. The test prefix runs at 96 dpi, so
// units are pixels.

#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "lxsdk/filesystem/files.h"
#include "lxsdk/math/ivec4.h"
#include "lxsdk/ui/mouse.h"
#include "lxsdk/ui/native_window.h"
#include "tests/plugin/gallery/win/gallery_fixture.h"

using gallery_testing::GalleryTest;
using gallery_testing::held;
using lxsdk::math::ivec4;
using lxsdk::ui::event_type;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// A file opened with no sharing at all, so that nobody else can read it while it is held.
class locked_file {
public:
    // OPEN_EXISTING creates nothing, so a missing file leaves the handle at INVALID_HANDLE_VALUE
    // and locked() answers false. The constructor itself does not report a failure, so a test that
    // depends on the lock has to ask.
    explicit locked_file(lxsdk::filesystem::file_path const& path)
        : handle(CreateFileW(path.native().c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                             OPEN_EXISTING, 0, nullptr)) {}
    ~locked_file() {
        if (handle != INVALID_HANDLE_VALUE)
            CloseHandle(handle);
    }
    // A copy would close the same handle a second time. The test that needs several locks keeps
    // them behind unique_ptr for this reason.
    locked_file(locked_file const&) = delete;
    locked_file& operator=(locked_file const&) = delete;
    bool locked() const { return handle != INVALID_HANDLE_VALUE; }

private:
    HANDLE handle;
};

using GalleryRescan = GalleryTest;

TEST_F(GalleryRescan, ListsNewestFirstAndSelectsPreviewsAndShowsTheNewest) {
    write_image("old.png", 1'700'000'100);
    write_image("newest.jpg", 1'700'000'300, 2);
    write_image("middle.png", 1'700'000'200);
    // Their times, 1'600'000'000 to 1'600'000'011, all lie before the three images above, so they
    // come after them in the list. They also make the column long enough to scroll, which the
    // second half of the test needs.
    for (int i = 0; i < 12; ++i)
        write_image("older" + std::to_string(i) + ".png", 1'600'000'000 + i);
    GalleryPopupWindow& g = open();

    std::vector<std::string> const names = listed();
    ASSERT_EQ(names.size(), 15u);
    // The files were written in the order 100, 300, 200, so neither the order of writing nor that
    // of the names gives this result; only the times do.
    EXPECT_THAT(std::vector<std::string>(names.begin(), names.begin() + 3),
                ElementsAre("newest.jpg", "middle.png", "old.png"));
    EXPECT_THAT(selected(), ElementsAre("newest.jpg"));
    EXPECT_THAT(previewed(), ElementsAre("newest.jpg"));
    EXPECT_TRUE(named("newest.jpg")->selected);
    EXPECT_EQ(g.current, named("newest.jpg"));
    EXPECT_EQ(g.anchor, named("newest.jpg"));
    EXPECT_TRUE(IsWindowVisible(gallery_hwnd()));

    // Scrolled far down first: the rescan brings the newest (the top one) back into view.
    g.scroll_bar.set_value(100000, true);
    // Without a position above 0 at this point, the check for 0 after the rescan would prove
    // nothing.
    ASSERT_GT(g.scroll_bar.position, 0);
    g.rescan();
    EXPECT_EQ(g.scroll_bar.position, 0);
}

TEST_F(GalleryRescan, AnUnchangedFolderKeepsItsThumbnailsAndReadsNoFileNorTheCache) {
    write_shots(3);
    GalleryPopupWindow& g = open();
    // The pointers are kept, not the names, because the test compares identity: a thumbnail made
    // anew for the same file would be a different object.
    std::vector<GalleryThumbnail*> const first = g.grid_thumbnails();
    ASSERT_EQ(first.size(), 3u);
    // Index 2 is the oldest, shot1. The selection thus has to move during the rescan, which shows
    // that keeping the objects does not mean keeping their flags.
    g.select_thumbnail(first[2]);
    ASSERT_TRUE(first[2]->selected);

    // With every image and both cache files locked, a reading rescan would lose them all.
    std::vector<std::unique_ptr<locked_file>> locks;
    for (auto const& p : {captures().append("shot1.png"), captures().append("shot2.png"),
                          captures().append("shot3.png"), folder / "effects_cache",
                          folder / "effects_cache.header"})
        locks.push_back(std::make_unique<locked_file>(p));
    // The first three entries are the images, and their locks have to hold for the test to mean
    // anything. An absent cache file would only leave its own lock empty.
    for (std::size_t i = 0; i < 3; ++i)
        ASSERT_TRUE(locks[i]->locked());
    // The locks are still held here and until the test body ends, when the vector goes, which is
    // before the fixture's teardown.
    g.rescan();

    EXPECT_EQ(g.grid_thumbnails(), first) << "the same objects, in the same order";
    EXPECT_FALSE(first[2]->selected) << "every flag is cleared before the newest is selected";
    EXPECT_THAT(selected(), ElementsAre("shot3.png"));
}

TEST_F(GalleryRescan, ListsPngAndJpgOfAnyCaseInTheFolderItselfOnly) {
    // The times fall from a.PNG to f.png.txt, so the accepted files are expected in the order they
    // are written here. The image in the subfolder has the latest time of all and would stand
    // first if the scan went down into folders.
    write_image("a.PNG", 1'700'000'005);
    write_image("b.Jpg", 1'700'000'004, 2);
    write_image("c.jpeg", 1'700'000'003, 2);
    write_image("d.bmp", 1'700'000'002);
    make_dir(captures().append("sub"));
    write_image("sub\\e.png", 1'700'000'009);
    write_image("f.png.txt", 1'700'000'001);
    open();
    EXPECT_THAT(listed(), ElementsAre("a.PNG", "b.Jpg"));
}

TEST_F(GalleryRescan, AnEmptyOrMissingFolderShowsAnEmptyListAndPreview) {
    for (bool missing : {false, true}) {
        // The first round uses the folder that exists and holds no image; the second names one
        // that was never made. The window is opened again in each round, after the setting has
        // changed.
        if (missing)
            settings.save_location = (folder / "no such folder").to_string();
        GalleryPopupWindow& g = open();
        EXPECT_THAT(listed(), IsEmpty()) << missing;
        EXPECT_THAT(g.selection, IsEmpty()) << missing;
        EXPECT_THAT(g.preview.panels, IsEmpty()) << missing;
        // The layout divides by the grid's height nowhere: a resize of the empty grid holds.
        g.update_layout(700, 500);
        EXPECT_EQ(g.scroll_bar.position, 0) << missing;
    }
}

TEST_F(GalleryRescan, AnOverwrittenCaptureGetsANewThumbnailAndABrokenOneIsLeftOut) {
    write_shots(2);
    GalleryPopupWindow& g = open();
    GalleryThumbnail const* const before = named("shot1.png");
    ASSERT_NE(before, nullptr);

    // The new time is later than that of shot2, so shot1 also moves to the top of the list. The
    // time the thumbnail reports shows below whether it was made from the new file.
    write_image("shot1.png", 1'700'000'050, 1, 64, 36, 0x10);
    lxsdk::filesystem::testing::write_file(captures().append("broken.png"), "not an image");
    // The broken file gets the latest time in the folder. A rescan that chose the newest file
    // before it knew which thumbnails could be made would pick this one.
    lxsdk::filesystem::testing::set_last_write_time(captures().append("broken.png"), 1'700'000'090,
                                                    0);
    g.rescan();

    EXPECT_THAT(listed(), ElementsAre("shot1.png", "shot2.png"));
    ASSERT_NE(named("shot1.png"), nullptr);
    EXPECT_EQ(named("shot1.png")->get_time(), 1'700'000'050);
    EXPECT_THAT(selected(), ElementsAre("shot1.png"))
        << "the newest thumbnail that was made, not the broken file";
}

TEST_F(GalleryRescan, SelectsTheNewestAloneWhateverModifierIsHeld) {
    write_shots(4);
    GalleryPopupWindow& g = open();
    // Clicks read these keys: Shift extends a range and Ctrl on a selected thumbnail takes it out.
    // Since shot4 is already selected when the rescan runs, a selection that obeyed Ctrl would end
    // up empty.
    for (WORD modifier : {WORD{VK_LSHIFT}, WORD{VK_LCONTROL}}) {
        held const keys({modifier});
        g.rescan();
        EXPECT_THAT(selected(), ElementsAre("shot4.png")) << modifier;
        EXPECT_THAT(previewed(), ElementsAre("shot4.png")) << modifier;
    }
}

TEST_F(GalleryRescan, ARescanAskedForUnderAQuestionRunsOnceItIsAnswered) {
    write_shots(2);
    GalleryPopupWindow& g = open();
    // Filled by the callback while confirm_delete has not yet returned, so it shows the list as it
    // stood under the question.
    std::vector<std::string> listed_under_question;
    {
        // A capture arrives while the question is up, and the popup asks for a rescan.
        gallery_testing::question_driver const answer(false, [&] {
            write_image("shot3.png", 1'700'000'003);
            g.rescan();
            listed_under_question = listed();
        });
        // The driver answers no, so both shots must still be in the list at the end. The question
        // has closed by the time this call returns, and the checks after the block see the result
        // of the delayed rescan.
        EXPECT_FALSE(g.confirm_delete(g.selection));
        EXPECT_EQ(answer.questions().size(), 1u);
    }
    EXPECT_THAT(listed_under_question, ElementsAre("shot2.png", "shot1.png"))
        << "no rescan under the question";
    EXPECT_THAT(listed(), ElementsAre("shot3.png", "shot2.png", "shot1.png"))
        << "the rescan ran once it closed";
    EXPECT_FALSE(g.rescan_pending);
}

using GalleryWindow = GalleryTest;

TEST_F(GalleryWindow, IsOwnedByThePopupsOwnerAndKeepsItsMinimumSize) {
    GalleryPopupWindow& g = open();
    EXPECT_EQ(GetWindow(gallery_hwnd(), GW_OWNER), static_cast<HWND>(host.native_window->hwnd));
    EXPECT_EQ(g.native_window->min_size, (lxsdk::math::_vec2<int>{480, 400}));
    ivec4 const r = g.native_window->get_rect();
    // The width of 960 less 8 at either side gives the split panel its 944. A quarter of that is
    // 236, and 1 less is the 235 expected below.
    EXPECT_EQ(r.w, 960);
    EXPECT_EQ(r.h, 540);
    // A quarter of the split panel's 944 units, less half the bar, for the column's pane.
    EXPECT_EQ(g.split_panel.first->rect.w, 235);
    // The system asks for the limits before every sizing by the user.
    MINMAXINFO limits{};
    // SendMessageW returns only after the window procedure has handled the message, so the limits
    // are filled in when they are read.
    SendMessageW(gallery_hwnd(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    EXPECT_EQ(limits.ptMinTrackSize.x, 480);
    EXPECT_EQ(limits.ptMinTrackSize.y, 400);
}

TEST_F(GalleryWindow, ThePressInTheTitleBandMovesItBelowFortyAndNeverWhileMaximized) {
    GalleryPopupWindow& g = open();
    struct row {
        // Counted from the top of the window. The band covers 0 to 39, so the rows at 39 and 40
        // test its edge from both sides, while 10 lies well inside and only the maximized flag can
        // stop that move.
        int y;
        bool maximized;
        bool moves;
        char const* reason;
    };
    for (row const& r :
         {row{39, false, true, "the band's last line"},
          row{40, false, false, "just below the band"}, row{10, true, false, "maximized"}}) {
        // Every row starts from the same place, because the row before it may have moved the
        // window.
        g.native_window->set_rect({100, 80, 960, 540});
        g.native_window->maximized = r.maximized;
        // Messages that the new size has queued are handled first, so that the start position is
        // read from a settled window.
        pump_messages();
        ivec4 const start = g.native_window->get_rect();
        // The events below carry a button but no position, so the cursor is put in place before
        // the press and again before the move. The distance between the two places is 40 to the
        // right and 25 down, which is what the window must follow.
        place_cursor(start.x + 300, start.y + r.y);
        fire(&g.root, event_type::mouse_down, 0);
        place_cursor(start.x + 340, start.y + r.y + 25);
        fire(&g.root, event_type::mouse_move, 0);
        fire(&g.root, event_type::mouse_up, 0);
        ivec4 const end = g.native_window->get_rect();
        if (r.moves) {
            EXPECT_EQ(end.x, start.x + 40) << r.reason;
            EXPECT_EQ(end.y, start.y + 25) << r.reason;
        } else {
            EXPECT_EQ(end.x, start.x) << r.reason;
            EXPECT_EQ(end.y, start.y) << r.reason;
        }
        // Holds for the rows without a move too: whatever the press did, no widget may keep the
        // mouse after the release.
        EXPECT_EQ(lxsdk::ui::mouse::get_captured_widget(), nullptr) << r.reason;
    }
    // The last row leaves the flag set, so it is put back before the fixture closes the window.
    g.native_window->maximized = false;
}

TEST_F(GalleryWindow, AResizeKeepsTheColumnWidthAndTheRelativeScroll) {
    write_shots(30);
    GalleryPopupWindow& g = open();
    int const column = g.list_view.rect.w;
    g.scroll_bar.set_value(600, true);
    // The point of the grid at the middle of the view, as a share of the grid's height. With a
    // view of 400 and a grid of 4000, position 600 gives (600 + 200) / 4000 = 0.2. The position
    // alone would not do for the comparison, since the height of the view changes with the window.
    double const middle_before =
        (g.scroll_bar.position + g.list_view.rect.h * 0.5) / g.thumbnail_grid->rect.h;

    ivec4 const r = g.native_window->get_rect();
    g.native_window->set_rect({r.x, r.y, 1200, 700});
    pump_messages();

    EXPECT_EQ(g.list_view.rect.w, column) << "the first pane keeps its size";
    // The panel leaves 8 at the left, right and bottom and 40 for the title band, here 1184 by
    // 652.
    EXPECT_EQ(g.split_panel.rect, (ivec4{8, 40, 1200 - 16, 700 - 48}));
    // Both buttons are placed from the right edge: 1200 - 30 = 1170 for close, and 30 further left
    // for maximize, which leaves 10 between them.
    EXPECT_EQ(g.close_button.rect, (ivec4{1200 - 30, 10, 20, 20}));
    EXPECT_EQ(g.maximize_button.rect, (ivec4{1200 - 60, 10, 20, 20}));
    double const middle_after =
        (g.scroll_bar.position + g.list_view.rect.h * 0.5) / g.thumbnail_grid->rect.h;
    // The tolerance leaves room for the rounding to whole units.
    EXPECT_NEAR(middle_after, middle_before, 0.01);
}

TEST_F(GalleryWindow, AfterTheSwapTheBarIsAtTheLeftAndTheThumbnailsStartAt19) {
    write_shots(2);
    GalleryPopupWindow& g = open();
    EXPECT_EQ(g.scroll_bar.rect.x, g.list_view.rect.w) << "at first the bar is right of the list";
    fire(&g.swap_button, event_type::action, 0);
    // The swap exchanges the panes' contents: the preview now sits in the first one, so the list
    // and its bar are in the other. The positions below are relative to that pane.
    EXPECT_EQ(g.preview.parent, g.split_panel.first);
    EXPECT_EQ(g.scroll_bar.rect.x, 0);
    EXPECT_EQ(g.swap_button.rect, (ivec4{0, 0, 18, 24}));
    EXPECT_EQ(g.list_view.rect.x, 19);
    // Measured from the pane, not from the list, to show that the list's own offset of 19 is the
    // only one and the grid adds none.
    EXPECT_EQ(at(0)->calc_absolute_pos().x - g.list_view.parent->calc_absolute_pos().x, 19);
    EXPECT_EQ(at(0)->rect.w, g.list_view.rect.w);
}

TEST_F(GalleryWindow, EscapeAndCloseHideAndShowGalleryShowsAndRescans) {
    write_shots(1);
    GalleryPopupWindow& g = open();
    struct row {
        char const* reason;
        std::function<void()> hide;
    };
    // The rows depend on each other: show_gallery at the end of one makes the window visible again
    // for the check at the start of the next.
    for (row const& r :
         {row{"Escape", [&] { fire(&g, event_type::key_down, VK_ESCAPE); }},
          row{"the close button", [&] { fire(&g.close_button, event_type::action); }}}) {
        ASSERT_TRUE(IsWindowVisible(gallery_hwnd())) << r.reason;
        r.hide();
        EXPECT_FALSE(IsWindowVisible(gallery_hwnd())) << r.reason;
        // The names become moreEsc.png and morethe.png. Both get the same time, later than that of
        // shot1, so in the second round either may come first; the check below therefore compares
        // only the first four letters.
        write_image("more" + std::string(r.reason).substr(0, 3) + ".png", 1'800'000'000);
        // The file arrived while the window was hidden and no rescan was asked for, so it can be
        // listed only if showing the gallery scans the folder.
        g.show_gallery(g.scheme);
        EXPECT_TRUE(IsWindowVisible(gallery_hwnd())) << r.reason;
        EXPECT_EQ(listed().front().substr(0, 4), "more") << r.reason;
    }
}

TEST_F(GalleryWindow, TheMaximizeButtonAndADoubleClickInTheBandToggleMaximized) {
    GalleryPopupWindow& g = open();
    ivec4 const normal = g.native_window->get_rect();
    fire(&g.maximize_button, event_type::action);
    pump_messages();
    EXPECT_TRUE(g.native_window->maximized);
    ivec4 const r = g.native_window->get_rect();
    EXPECT_GT(r.w, normal.w) << "the window fills the screen";
    EXPECT_EQ(g.close_button.rect.x, r.w - 30) << "the layout follows";
    // The point is taken from the maximized window's own corner, 20 below its top and so inside
    // the band.
    place_cursor(r.x + 300, r.y + 20);
    fire(&g.root, event_type::mouse_double_click, 0);
    pump_messages();
    EXPECT_FALSE(g.native_window->maximized);
    // The second toggle must give back the exact place and size, not just clear the flag.
    EXPECT_EQ(g.native_window->get_rect(), normal);
}

using GallerySelection = GalleryTest;

TEST_F(GallerySelection, ClicksAndModifiersFollowTheirRules) {
    // Thumbnails by display index: 0 is shot6 (newest) ... 5 is shot1.
    struct step {
        // For six shots the number in the name is 6 - index, so index 4 is shot2.
        int index;
        std::vector<WORD> keys;
    };
    struct row {
        char const* reason;
        std::vector<step> clicks;
        // The rescan before each row makes the newest thumbnail the anchor, so a missing anchor
        // has to be brought about by hand.
        bool forget_anchor;
        std::vector<std::string> selection;
        int current;
    };
    // Ranges are expected from the top down even where the clicks went upwards: from index 4 to 2
    // the result is shot4, shot3, shot2. The last row also loses the selection the rescan had
    // made, yet the clicked thumbnail still becomes the current one.
    std::vector<row> const rows{
        {"a click selects only it", {{3, {}}}, false, {"shot3.png"}, 3},
        {"Ctrl+click adds", {{1, {}}, {3, {VK_CONTROL}}}, false, {"shot5.png", "shot3.png"}, 3},
        {"Ctrl+click on a selected one takes it out and still makes it current",
         {{1, {}}, {3, {VK_CONTROL}}, {1, {VK_CONTROL}}},
         false,
         {"shot3.png"},
         1},
        {"Shift+click downwards",
         {{1, {}}, {4, {VK_SHIFT}}},
         false,
         {"shot5.png", "shot4.png", "shot3.png", "shot2.png"},
         4},
        {"Shift+click upwards",
         {{4, {}}, {2, {VK_SHIFT}}},
         false,
         {"shot4.png", "shot3.png", "shot2.png"},
         2},
        {"Shift+click without an anchor selects nothing", {{2, {VK_SHIFT}}}, true, {}, 2},
    };
    write_shots(6);
    GalleryPopupWindow& g = open();
    for (row const& r : rows) {
        // Gives every row the same start: shot6 alone selected, and both current and anchor.
        g.rescan();
        if (r.forget_anchor)
            g.anchor = nullptr;
        for (step const& s : r.clicks) {
            // Lives for one click only, so the keys of one step are not held during the next.
            held const keys(s.keys);
            click(at(static_cast<std::size_t>(s.index)));
        }
        EXPECT_EQ(selected(), r.selection) << r.reason;
        EXPECT_EQ(previewed(), r.selection) << r.reason;
        EXPECT_EQ(g.current, at(static_cast<std::size_t>(r.current))) << r.reason;
        // The selection is recorded twice, in the window's list and as a flag on each thumbnail.
        // The two must agree for the thumbnails outside the selection as well.
        for (GalleryThumbnail* t : g.grid_thumbnails())
            EXPECT_EQ(t->selected,
                      std::find(g.selection.begin(), g.selection.end(), t) != g.selection.end())
                << r.reason;
        EXPECT_EQ(lxsdk::ui::mouse::get_captured_widget(), nullptr) << r.reason;
    }
}

TEST_F(GallerySelection, APressOnOneOfSeveralSelectedKeepsThemAndTheReleaseLeavesOnlyIt) {
    write_shots(4);
    GalleryPopupWindow& g = open();
    click(at(0));
    {
        held const shift({VK_SHIFT});
        click(at(2));
    }
    ASSERT_EQ(g.selection.size(), 3u);
    // The pressed thumbnail is the middle one of the three. Reducing the selection on the press
    // would leave a drag with a single file, so that waits for a release without a drag.
    fire(at(1), event_type::mouse_down, 0);
    EXPECT_EQ(g.selection.size(), 3u) << "kept for a drag";
    EXPECT_EQ(lxsdk::ui::mouse::get_captured_widget(), at(1));
    fire(at(1), event_type::mouse_up, 0);
    EXPECT_THAT(selected(), ElementsAre("shot3.png"));
    EXPECT_EQ(lxsdk::ui::mouse::get_captured_widget(), nullptr);
}

TEST_F(GallerySelection, OnlyTheButtonThatTookTheCaptureReleasesIt) {
    write_shots(2);
    open();
    // The last argument is the button: 0 for left, 1 for middle.
    fire(at(1), event_type::mouse_down, 1);
    EXPECT_EQ(lxsdk::ui::mouse::get_captured_widget(), at(1)) << "a middle press captures";
    fire(at(1), event_type::mouse_up, 0);
    EXPECT_EQ(lxsdk::ui::mouse::get_captured_widget(), at(1)) << "a left release does not free it";
    fire(at(1), event_type::mouse_up, 1);
    EXPECT_EQ(lxsdk::ui::mouse::get_captured_widget(), nullptr);
}

TEST_F(GallerySelection, BadgesCountTheSelectionAndCopyShowsForExactlyOne) {
    write_shots(150);
    GalleryPopupWindow& g = open();
    struct row {
        std::size_t count;
        char const* badge;
        bool copy;
    };
    for (row const& r : {row{1, "", true}, row{2, "(2)", false}, row{99, "(99)", false},
                         row{150, "(99+)", false}}) {
        // The plain click reduces the selection to the first thumbnail and makes it the anchor.
        // The Shift+click then takes everything up to index count - 1, so 99 selected ones end at
        // index 98.
        click(at(0));
        if (r.count > 1) {
            held const shift({VK_SHIFT});
            click(at(r.count - 1));
        }
        ASSERT_EQ(g.selection.size(), r.count);
        EXPECT_EQ(g.export_button.badge, r.badge) << r.count;
        EXPECT_EQ(g.delete_button.badge, r.badge) << r.count;
        EXPECT_EQ(g.copy_button.shown, r.copy) << r.count;
    }
    // Ctrl+A selects every one.
    {
        held const ctrl({VK_CONTROL});
        fire(&g, event_type::key_down, 'A');
    }
    EXPECT_EQ(g.selection.size(), 150u);
}

TEST_F(GallerySelection, ScrollsAThumbnailIntoViewAtEitherEdgeAndLeavesAVisibleOne) {
    write_shots(20);
    GalleryPopupWindow& g = open();
    int const view = g.list_view.rect.h;
    GalleryThumbnail* const low = at(10);
    // Puts the view's bottom edge at half the thumbnail's height. With y 1000, height 100 and a
    // view of 400 the position is 650, and the smallest scroll that shows all of it ends at 1000 +
    // 100 - 400 = 700.
    g.scroll_bar.set_value(low->rect.y - view + low->rect.h / 2, true);
    g.scroll_to_thumbnail(low);
    EXPECT_EQ(g.scroll_bar.position, low->rect.y + low->rect.h - view) << "bottom edge at bottom";
    // The opposite case: the upper half is hidden above the view. With the same numbers the
    // position goes from 1050 back to 1000.
    g.scroll_bar.set_value(low->rect.y + low->rect.h / 2, true);
    g.scroll_to_thumbnail(low);
    EXPECT_EQ(g.scroll_bar.position, low->rect.y) << "top edge at top";
    int const before = g.scroll_bar.position;
    g.scroll_to_thumbnail(low);
    EXPECT_EQ(g.scroll_bar.position, before) << "wholly visible: no scroll";

    // Down and Up walk the column from the current one.
    g.select_thumbnail(at(10));
    // One step down and two up, from 10 to 11 and back to 9, so that Up is seen to pass the
    // starting point.
    fire(&g, event_type::key_down, VK_DOWN);
    EXPECT_EQ(g.current, at(11));
    fire(&g, event_type::key_down, VK_UP);
    fire(&g, event_type::key_down, VK_UP);
    EXPECT_EQ(g.current, at(9));
}

TEST_F(GallerySelection, TheCornerButtonShowsOnEnterAndHidesOnLeave) {
    write_shots(1);
    open();
    GalleryThumbnail* const t = at(0);
    EXPECT_FALSE(t->delete_button.shown);
    fire(t, event_type::mouse_enter);
    EXPECT_TRUE(t->delete_button.shown);
    fire(t, event_type::mouse_leave);
    EXPECT_FALSE(t->delete_button.shown);
}

} // namespace
