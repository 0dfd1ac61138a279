// The Preferences window in real windows under the popup that opens it: how it ends and what
// the popup then keeps and saves, moving it by its title band, "Reset Settings", "Choose"
// and "Clear". Nested modal windows are answered from timers inside their loops.

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lxsdk/filesystem/file_info.h"
#include "lxsdk/ui/native_window.h"
#include "lxsdk/ui/win/file_dialog_factory.h"
#include "lxsdk/utils/mapped_cache.h"
#include "tests/plugin/preferences/win/preferences_fixture.h"
#include "tests/support/win/dialog_driver.h"

namespace {

using gallery_testing::question_driver;
using lxsdk::filesystem::file_path;
using preferences_testing::PreferencesTest;

class PreferencesWin : public PreferencesTest {
protected:
    // An entry's name is its alias, or the lower-case effect name where it has none: the fixture's
    // lists give "cc" and "levels".
    std::vector<std::string> favourite_keys() const {
        std::vector<std::string> keys;
        for (EffectEntry const& e : popup->favourites())
            keys.push_back(e.name);
        return keys;
    }
    // Reads the text the window holds for its Choose button, with no hovering. "(none)" covers
    // both a missing entry and an entry without parts, so neither is dereferenced.
    static std::string tooltip_of(PreferencesWindow& w) {
        auto const found = w.tooltip_map.find(&w.choose_button);
        return found == w.tooltip_map.end() || found->second.empty() ? "(none)"
                                                                     : found->second[0].text;
    }
};

// Each case saves once, notes the texts, deletes the files and then ends Preferences in its own
// way. A file that exists afterwards was written by that ending, which tells "writes nothing" from
// "writes the same again".
TEST_F(PreferencesWin, OkTakesTheCopiesOverAndSavesThemCancelAndEscapeChangeNothing) {
    enum class ending { ok, cancel, escape };
    struct row {
        ending end;
        bool edit;
        char const* reason;
    };
    for (auto const& r : std::vector<row>{
             {ending::ok, false, "OK without changes saves the unchanged settings and lists"},
             {ending::ok, true, "OK keeps and saves the edits"},
             {ending::cancel, true, "Cancel writes nothing and changes nothing"},
             {ending::escape, true, "Escape is Cancel"},
         }) {
        // The settings outlive the popup of a case, and OK with edits leaves colour 1 in them for
        // the next one.
        settings.ui_color = 0;
        make_lists();
        ASSERT_TRUE(popup->save_settings());
        std::vector<std::string> const saved = file_texts();
        std::vector<std::string> const keys = favourite_keys();
        remove_files();
        bool modal_meanwhile = false;
        ColorScheme const* recoloured = nullptr;
        run({[&](PreferencesWindow& w) {
            modal_meanwhile = popup->modal_open();
            if (r.edit) {
                w.ui_color_box.set_selected(1);
                // Read while the window is still open, right after the selection, because the
                // colours have to follow without waiting for OK.
                recoloured = w.color_scheme;
                w.favorites_list.remove_row(w.favorites_list.rows[0].get());
            }
            // Escape is a posted key, handled by the window's loop after this step has returned;
            // the buttons get their action event directly.
            if (r.end == ending::escape)
                key(w, VK_ESCAPE);
            else
                press(r.end == ending::ok ? w.ok_button : w.cancel_button);
        }});
        EXPECT_TRUE(modal_meanwhile) << "requests are refused under Preferences: " << r.reason;
        EXPECT_FALSE(popup->modal_open()) << r.reason;
        if (r.edit) {
            EXPECT_EQ(recoloured, &popup->schemes[1]) << "\"Light\" recolours at once";
        }
        bool const kept = r.end == ending::ok;
        // True in one of the four cases, OK with edits: the popup moves to scheme 1 and the keys
        // go from {"cc", "levels"} to {"levels"}. In the others both stay.
        bool const changed = kept && r.edit;
        EXPECT_EQ(popup->current_scheme, &popup->schemes[changed ? 1 : 0]) << r.reason;
        EXPECT_EQ(settings.ui_color, changed ? 1 : 0) << r.reason;
        EXPECT_EQ(favourite_keys(),
                  changed ? std::vector<std::string>(keys.begin() + 1, keys.end()) : keys)
            << r.reason;
        if (!kept) {
            EXPECT_EQ(file_texts(), (std::vector<std::string>{"(none)", "(none)", "(none)"}))
                << r.reason;
        } else if (!r.edit) {
            EXPECT_EQ(file_texts(), saved) << r.reason;
        } else {
            // Index 1 is the search file, the second that file_texts() reads.
            EXPECT_NE(file_texts()[1], saved[1]) << "the favourites file lost one: " << r.reason;
        }
        popup.reset();
    }
}

// Makes its own driver because run() enters through open_preferences(), and the other two ways in
// are the subject here. After Cancel the request returns -1; the button gives no answer, so the 0
// stays.
TEST_F(PreferencesWin, RequestFourAndTheSettingsButtonOpenItOverAFreshEffectList) {
    for (bool by_button : {false, true}) {
        make_lists();
        // Drops the requests made so far, so the list then holds just what opening Preferences
        // asks of the host.
        host_requests.clear();
        int answer = 0;
        {
            preferences_testing::preferences_driver const driver(
                {[](PreferencesWindow& w) { press(w.cancel_button); }});
            if (by_button)
                press(popup->settings_button);
            else
                answer = request(PopupRequest::open_preferences);
            EXPECT_EQ(driver.ran(), 1u) << "Preferences opened, by button " << by_button;
        }
        EXPECT_EQ(answer, by_button ? 0 : -1);
        EXPECT_EQ(host_requests, std::vector<std::uint64_t>{5})
            << "the effect list rescanned first";
        popup.reset();
    }
}

// With 7 in the settings the window falls back to scheme 0 for its colours and its box alike, and
// OK then writes that 0 over the 7.
TEST_F(PreferencesWin, AColourSchemeOutsideTheTwoIsTakenAsDark) {
    make_lists();
    settings.ui_color = 7;
    ColorScheme const* shown = nullptr;
    int item = -1;
    run({[&](PreferencesWindow& w) {
        shown = w.color_scheme;
        item = w.ui_color_box.get_selected().id;
        press(w.ok_button);
    }});
    EXPECT_EQ(shown, &popup->schemes[0]);
    EXPECT_EQ(item, 0);
    EXPECT_EQ(settings.ui_color, 0) << "OK keeps what the window showed";
}

// The band covers y 0 to 29. A press at (700, 29) and a move to (740, 54) shift the window by 40
// and 25; from (700, 30) it stays put. Press, move and check are separate steps, since posted
// messages are handled after the step that posts them.
TEST_F(PreferencesWin, APressInTheTopThirtyUnitsMovesTheWindow) {
    make_lists();
    struct row {
        int y;
        bool moves;
    };
    for (auto const& r : std::vector<row>{{29, true}, {30, false}}) {
        lxsdk::math::ivec4 before{};
        lxsdk::math::ivec4 after{};
        run({[&](PreferencesWindow& w) {
                 before = w.native_window->get_rect();
                 POINT at{700, r.y};
                 ClientToScreen(hwnd_of(w), &at);
                 // The real cursor goes where the message says, so asking for the cursor and
                 // reading the message give the same point.
                 place_cursor(at.x, at.y);
                 PostMessageW(hwnd_of(w), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(700, r.y));
             },
             [&](PreferencesWindow& w) {
                 POINT at{740, r.y + 25};
                 ClientToScreen(hwnd_of(w), &at);
                 place_cursor(at.x, at.y);
                 PostMessageW(hwnd_of(w), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(740, r.y + 25));
                 PostMessageW(hwnd_of(w), WM_LBUTTONUP, 0, MAKELPARAM(740, r.y + 25));
             },
             [&](PreferencesWindow& w) {
                 after = w.native_window->get_rect();
                 press(w.cancel_button);
             }});
        lxsdk::math::ivec4 const expected =
            r.moves ? lxsdk::math::ivec4{before.x + 40, before.y + 25, before.w, before.h} : before;
        EXPECT_EQ(after.x, expected.x) << "y " << r.y;
        EXPECT_EQ(after.y, expected.y) << "y " << r.y;
        EXPECT_EQ(after.w, before.w) << "the size stays";
    }
}

// Both answers start from the same changed values: yes has to bring back the defaults, no has to
// leave the values alone. They are read from the window's own copies before Cancel drops them.
TEST_F(PreferencesWin, ResetAnsweredYesEmptiesTheListsAndRestoresTheDefaultsButTheNewsTime) {
    std::string const default_folder = EffectsSettings().save_location;
    for (bool yes : {true, false}) {
        make_lists();
        // These differ from what a reset gives, otherwise a value that the reset skipped would go
        // unnoticed.
        settings.ui_color = 1;
        settings.shortcut = 2;
        settings.full_resolution = true;
        settings.save_location = folder.path().to_string();
        settings.news_time = 12345;
        popup->apply_color_scheme(1, false);
        question_driver const answer(yes);
        struct seen {
            std::size_t slots = 0, set_slots = 0, favourites = 0, blacklist = 0;
            int colour = -1, chord = -1;
            bool full = true;
            std::string tooltip;
            std::int64_t news = 0;
            ColorScheme const* scheme = nullptr;
            lxsdk::math::ivec4 button{};
        } s;
        // The question runs its own loop inside this press, so the second step sees the window as
        // the answer left it.
        run({[&](PreferencesWindow& w) { press(w.reset_button); },
             [&](PreferencesWindow& w) {
                 s.slots = w.shortcuts_list.entries->size();
                 for (EffectEntry const& e : *w.shortcuts_list.entries)
                     s.set_slots += e.effect || !e.name.empty();
                 s.favourites = w.favorites_list.entries->size();
                 s.blacklist = w.blacklist_list.entries->size();
                 s.colour = w.ui_color_box.get_selected().id;
                 s.chord = w.shortcut_box.get_selected().id;
                 s.full = w.full_resolution_box.state;
                 s.tooltip = tooltip_of(w);
                 s.news = w.settings->news_time;
                 s.scheme = w.color_scheme;
                 lxsdk::math::ivec4 const r = w.native_window->get_rect();
                 // Where the question's top left corner is expected, in screen coordinates from
                 // the window's corner. It relies on the window not having moved since the
                 // question was up.
                 s.button = {r.x + 325, r.y + 112 + 20 + 1, 0, 0};
                 press(w.cancel_button);
             }});
        ASSERT_EQ(answer.questions().size(), 1u);
        auto const& q = answer.questions()[0];
        EXPECT_EQ(q.title, "Reset Settings");
        EXPECT_EQ(q.message, "Are you sure you want to reset all settings?");
        EXPECT_EQ(q.rect.x, s.button.x) << "just under the button";
        EXPECT_EQ(q.rect.y, s.button.y) << "just under the button";
        EXPECT_EQ(s.slots, 9u) << "the nine slots stay";
        EXPECT_EQ(s.set_slots, yes ? 0u : 2u);
        EXPECT_EQ(s.favourites, yes ? 0u : 2u);
        EXPECT_EQ(s.blacklist, yes ? 0u : 1u);
        EXPECT_EQ(s.colour, yes ? 0 : 1);
        EXPECT_EQ(s.chord, yes ? 0 : 2);
        EXPECT_EQ(s.full, !yes);
        EXPECT_EQ(s.tooltip, yes ? default_folder : folder.path().to_string());
        EXPECT_EQ(s.news, 12345) << "the last visit of the products page is kept";
        EXPECT_EQ(s.scheme, &popup->schemes[yes ? 0 : 1]) << "a reset scheme shows at once";
        popup.reset();
    }
}

// The folder dialog ends in a choice, a cancel or a failure to open. In each case setting and
// tooltip have to agree, and the window has to go on working, even after an error inside the
// press.
TEST_F(PreferencesWin, ChooseReplacesTheFolderAndItsTooltipOnlyWithAChosenFolder) {
    // Stands in for the function that creates the dialog object and fails each call. Without
    // captures the lambda converts to the plain function pointer that the setter takes.
    HRESULT(*const failing)
    (CLSID const&, IID const&, void**) = [](CLSID const&, IID const&, void**) -> HRESULT {
        return E_FAIL;
    };
    std::wstring const chosen = folder.path().native();
    struct row {
        std::wstring typed;
        bool fails;
        bool replaced;
        char const* reason;
    };
    for (auto const& r : std::vector<row>{
             {chosen, false, true, "a chosen folder"},
             {L"", false, false, "a cancelled dialog"},
             {L"", true, false, "a dialog that cannot be made: the error box, the folder kept"},
         }) {
        make_lists();
        settings.save_location = "C:\\old captures";
        std::vector<std::string> errors;
        // Collects what the press of Choose raises. The error arrives as an exception_ptr, which
        // has to be rethrown before its text can be read.
        lxsdk::ui::native_window::set_error_sink([&errors](std::exception_ptr e) {
            try {
                std::rethrow_exception(e);
            } catch (std::exception const& error) {
                errors.push_back(error.what());
            }
        });
        // Swapped in the failing case alone. The restore below has the same condition, so the null
        // of the other cases is never installed.
        auto const previous =
            r.fails ? lxsdk::filesystem::set_file_dialog_factory(failing) : nullptr;
        std::string location, tooltip;
        bool found = false;
        run({[&](PreferencesWindow& w) {
            {
                // The press returns once the dialog is done, so the driver has to be waiting
                // before it. The driver ends with this block, so its finding is copied out inside.
                dialog_driver driver(L"Select Folder", r.typed);
                press(w.choose_button);
                found = driver.found();
            }
            location = w.settings->save_location;
            tooltip = tooltip_of(w);
            // Still usable: OK ends it as ever.
            press(w.ok_button);
        }});
        if (r.fails)
            lxsdk::filesystem::set_file_dialog_factory(previous);
        // The sink refers to errors, which ends with this round of the loop, so it is taken out
        // before that.
        lxsdk::ui::native_window::set_error_sink(nullptr);
        std::string const expected = r.replaced ? lxsdk::filesystem::file_path(chosen).to_string()
                                                : std::string("C:\\old captures");
        EXPECT_EQ(found, !r.fails) << r.reason;
        EXPECT_EQ(location, expected) << r.reason;
        EXPECT_EQ(tooltip, expected) << r.reason;
        EXPECT_EQ(settings.save_location, expected) << "after OK: " << r.reason;
        // A cancelled dialog is no error: the list has to be empty there, and to hold exactly one
        // text when the dialog cannot be made.
        EXPECT_EQ(errors, r.fails ? std::vector<std::string>{"unable to create the folder "
                                                             "\"select\" dialog box"}
                                  : std::vector<std::string>{})
            << r.reason;
        popup.reset();
    }
}

// An entry is planted so that there are files to delete even where no gallery was opened. A shown
// gallery makes its three thumbnails again and with them new cache files; in the other states the
// files stay gone.
TEST_F(PreferencesWin, ClearDeletesTheCacheAndEmptiesOrRebuildsTheGallery) {
    enum class gallery_state { never_made, hidden, shown };
    struct row {
        gallery_state state;
        std::size_t thumbnails_after;
        char const* reason;
    };
    write_shots(3);
    for (auto const& r : std::vector<row>{
             {gallery_state::never_made, 0, "only the cache files go"},
             {gallery_state::hidden, 0, "the thumbnails go, and no rescan makes them again"},
             {gallery_state::shown, 3, "a shown gallery rebuilds its thumbnails"},
         }) {
        make_lists();
        std::vector<GalleryThumbnail*> before;
        if (r.state != gallery_state::never_made) {
            open();
            before = gallery().grid_thumbnails();
            ASSERT_EQ(before.size(), 3u) << r.reason;
            if (r.state == gallery_state::hidden)
                gallery().show(false);
        }
        {
            // Closed at the end of the block, because Windows does not delete a file that is still
            // mapped.
            lxsdk::utils::mapped_cache cache;
            cache.set_path(folder / "effects_cache");
            cache.write("planted", "pixels", 6);
        }
        ASSERT_TRUE(lxsdk::filesystem::file_info(folder / "effects_cache.header").exists);
        run({[&](PreferencesWindow& w) {
            press(w.clear_cache_button);
            press(w.cancel_button);
        }});
        // A shown gallery fills the cache again as it rebuilds its thumbnails.
        bool const refilled = r.state == gallery_state::shown;
        EXPECT_EQ(lxsdk::filesystem::file_info(folder / "effects_cache").exists, refilled)
            << r.reason;
        EXPECT_EQ(lxsdk::filesystem::file_info(folder / "effects_cache.header").exists, refilled)
            << r.reason;
        if (r.state != gallery_state::never_made) {
            std::vector<GalleryThumbnail*> const after = gallery().grid_thumbnails();
            EXPECT_EQ(after.size(), r.thumbnails_after) << r.reason;
            if (!after.empty()) {
                EXPECT_NE(after, before) << "made again: " << r.reason;
            }
        }
        popup.reset();
        lxsdk::utils::mapped_cache cache;
        cache.set_path(folder / "effects_cache");
        // Size 0 means the key is not there. For a shown gallery the files exist again, so a
        // missing key, not a missing file, shows that the old contents went.
        EXPECT_EQ(cache.read("planted").size, 0u) << "what the cache held is gone: " << r.reason;
    }
}

} // namespace
