// Editing the Preferences lists in real windows: the rows' clicks and menus open the alias
// popup, the effect picker and the context menus, which are answered from timers inside
// their own loops, and what the answers do to the working lists that OK hands to the popup.

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "plugin/preferences/preferences_alias_popup.h"
#include "plugin/preferences/preferences_edit_effect_popup.h"
#include "tests/plugin/preferences/win/preferences_fixture.h"
#include "tests/support/win/menu_driver.h"
#include "tests/support/win/toolkit_dialog_driver.h"

namespace {

using preferences_testing::PreferencesTest;

// Input reaches the windows as posted characters, a placed cursor or fired events, and the lists
// are read back as plain strings, so a failed comparison prints names instead of pointers.
class PreferencesEditingWin : public PreferencesTest {
protected:
    // Posted, not sent: the call returns at once and the window's own loop handles the characters
    // later. Control characters travel the same way: \r is Enter, \b Backspace, \x1B Escape.
    static void type(lxsdk::ui::window& w, std::u16string const& text) {
        for (char16_t unit : text)
            PostMessageW(hwnd_of(w), WM_CHAR, unit, 0);
    }
    // The cursor over a point of the row, given as fractions of its size.
    static void point_at(PreferencesWindow& w, lxsdk::ui::widget const& row, float fx) {
        // The client origin in screen coordinates, to which the row's own offset is added. With fx
        // 0.5 and a row 400 wide the cursor lands 200 right of the row's left edge, halfway down
        // its height.
        POINT at{0, 0};
        ClientToScreen(hwnd_of(w), &at);
        lxsdk::math::_vec2<int> const origin = row.calc_absolute_pos();
        place_cursor(at.x + origin.x + static_cast<int>(static_cast<float>(row.rect.w) * fx),
                     at.y + origin.y + row.rect.h / 2);
    }
    // Goes straight to the target, with no hit test and no message queue. When a handler opens a
    // menu or dialog, the call returns after that nested loop has ended, so the driver that
    // answers it has to exist before.
    static void fire(lxsdk::ui::event_object* target, lxsdk::ui::event_type type,
                     std::uint64_t value) {
        lxsdk::ui::event_manager::instance().fire_event(target, type, value);
    }
    // The texts of the menu that is up, "-" for a separator, "(off)" after a disabled item.
    static std::vector<std::string> menu_items() {
        std::vector<std::string> items;
        // "#32768" is the class Windows gives to popup menu windows, and MN_GETHMENU asks such a
        // window for its menu. It works while the menu is up, hence the calls from the driver's
        // callback.
        HWND const shown = FindWindowW(L"#32768", nullptr);
        auto const menu = reinterpret_cast<HMENU>(SendMessageW(shown, MN_GETHMENU, 0, 0));
        for (int i = 0; i < GetMenuItemCount(menu); ++i) {
            wchar_t text[128]{};
            MENUITEMINFOW info{};
            info.cbSize = sizeof info;
            info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_STRING;
            info.dwTypeData = text;
            // Set afresh for each item, because GetMenuItemInfoW overwrites it with the length of
            // the text it found.
            info.cch = 128;
            GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info);
            std::string item =
                info.fType & MFT_SEPARATOR ? "-" : lxsdk::utils::to_utf8(std::wstring(text));
            if (!(info.fType & MFT_SEPARATOR) && (info.fState & MFS_DISABLED))
                item += " (off)";
            items.push_back(item);
        }
        return items;
    }
    // Empty slots stay in the result as empty strings, so an index here is the index of the slot.
    std::vector<std::string> slot_labels() const {
        std::vector<std::string> labels;
        for (EffectEntry const& e : popup->shortcuts())
            labels.push_back(e.effect ? e.name + "=" + e.effect->name : "");
        return labels;
    }
    // For example "levels=Levels#Glow Pulse"; without an override the part from '#' on is left
    // out. The effect is read unchecked, so each favourite must have one.
    std::vector<std::string> favourite_texts() const {
        std::vector<std::string> texts;
        for (EffectEntry const& e : popup->favourites())
            texts.push_back(e.name + "=" + e.effect->name +
                            (e.override_effect ? "#" + e.override_effect->name : ""));
        return texts;
    }
};

// An alias and an override each add their own Clear item, and a missing alias turns "Edit Alias"
// into "Add Alias". The three favourites have both, neither, and an '&' in the name.
TEST_F(PreferencesEditingWin, AFavouritesMenuListsItsItemsInOrder) {
    make_popup("cc = Curves # Blur Fade\nLevels\nSharpen & Blur\n", shortcut_text);
    auto effects = plugin_testing::sample_effects();
    effects.push_back(plugin_testing::make_effect(50, "Sharpen & Blur", "Blur & Sharpen"));
    popup->set_effects(std::move(effects));
    std::vector<std::string> with_both, with_neither, with_ampersand;
    run({[&](PreferencesWindow& w) {
             // Made before the click, which does not return until the menu has closed. Dismissing
             // chooses nothing, so the next step finds the lists unchanged.
             menu_driver const m(menu_driver::action::dismiss, [&] { with_both = menu_items(); });
             fire(w.favorites_list.rows[0].get(), lxsdk::ui::event_type::mouse_up, 2);
         },
         [&](PreferencesWindow& w) {
             menu_driver const m(menu_driver::action::dismiss,
                                 [&] { with_neither = menu_items(); });
             fire(w.favorites_list.rows[1].get(), lxsdk::ui::event_type::mouse_up, 2);
         },
         [&](PreferencesWindow& w) {
             menu_driver const m(menu_driver::action::dismiss,
                                 [&] { with_ampersand = menu_items(); });
             fire(w.favorites_list.rows[2].get(), lxsdk::ui::event_type::mouse_up, 2);
         },
         [&](PreferencesWindow& w) { press(w.cancel_button); }});
    // front() on an empty vector is undefined, so a menu that was not read stops the test here.
    ASSERT_FALSE(with_ampersand.empty());
    EXPECT_EQ(with_ampersand.front(), "Sharpen && Blur (off)")
        << "doubled, so that the menu shows the '&' as written";
    EXPECT_EQ(with_both, (std::vector<std::string>{"Curves (off)", "-", "Remove Favorite",
                                                   "Edit Alias", "Clear Alias", "Clear Override"}));
    EXPECT_EQ(with_neither,
              (std::vector<std::string>{"Levels (off)", "-", "Remove Favorite", "Add Alias"}));
}

// Each case clicks at a fraction of the row's width, answers the dialog with the expected title
// and reads the favourites that OK handed over. An entry without an alias carries the lower-case
// effect name, hence "levels=Levels" before the override.
TEST_F(PreferencesEditingWin, AFavouriteRowOpensTheAliasPopupAndItsRightPartTheOverridePicker) {
    struct row {
        float fx;
        std::wstring title;
        std::u16string typed;
        std::vector<std::string> expected;
        char const* reason;
    };
    for (auto const& r : std::vector<row>{
             {0.3f, L"Add Alias", u"GB\r", {"gb=Levels"}, "the left part: \"GB\" becomes \"gb\""},
             {0.55f, L"Add Alias", u"GB\r", {"gb=Levels"}, "the alias cell is the left part too"},
             {0.9f,
              L"Set Override",
              u"glow\r",
              {"levels=Levels#Glow Pulse"},
              "the right 152 units: presets only"},
         }) {
        make_popup("Levels\n", shortcut_text);
        toolkit_dialog_driver const driver(
            r.title, [&](lxsdk::ui::window& dialog) { type(dialog, r.typed); });
        run({[&](PreferencesWindow& w) {
                 PreferencesEffectSlot& fav = *w.favorites_list.rows[0];
                 // The fired event carries no coordinates, so the cursor has to be in place first:
                 // it decides which of the two windows opens.
                 point_at(w, fav, r.fx);
                 fire(&fav, lxsdk::ui::event_type::mouse_up, 0);
             },
             [&](PreferencesWindow& w) { press(w.ok_button); }});
        EXPECT_NE(driver.seen(), nullptr) << r.reason;
        EXPECT_EQ(favourite_texts(), r.expected) << r.reason;
        popup.reset();
    }
}

// Both lists open a picker with the same title, so the case says whose new row is clicked. The
// choice goes to the end of that list, and the other one has to stay as it was.
TEST_F(PreferencesEditingWin, NewOpensTheEffectPickerAndAppendsTheChoiceToItsList) {
    struct row {
        bool favourites;
        std::u16string typed;
        std::vector<std::string> favourites_after;
        std::vector<std::string> blacklist_after;
        char const* reason;
    };
    for (auto const& r : std::vector<row>{
             {true, u"box\r", {"Levels", "Box Blur"}, {"Noise"}, "a new favourite at the end"},
             {false, u"curv\r", {"Levels"}, {"Noise", "Curves"}, "a new blacklist entry"},
             {true, u"lev\r", {"Levels", "Levels"}, {"Noise"}, "a favourite can come twice"},
             {true, u"\x1B", {"Levels"}, {"Noise"}, "Escape adds nothing"},
         }) {
        // The leading '-' puts Noise on the blacklist. With one entry in each list, an addition to
        // the wrong one is seen.
        make_popup("Levels\n-Noise\n", shortcut_text);
        toolkit_dialog_driver const driver(
            L"Add New Effect", [&](lxsdk::ui::window& dialog) { type(dialog, r.typed); });
        run({[&](PreferencesWindow& w) {
                 PreferencesEffectsScrollPanel& list =
                     r.favourites ? w.favorites_list : w.blacklist_list;
                 fire(list.new_row.get(), lxsdk::ui::event_type::mouse_up, 0);
             },
             [&](PreferencesWindow& w) { press(w.ok_button); }});
        EXPECT_NE(driver.seen(), nullptr) << r.reason;
        std::vector<std::string> favourites, blacklisted;
        for (EffectEntry const& e : popup->favourites())
            favourites.push_back(e.effect->name);
        for (EffectEntry const& e : popup->blacklist())
            blacklisted.push_back(e.effect->name);
        EXPECT_EQ(favourites, r.favourites_after) << r.reason;
        EXPECT_EQ(blacklisted, r.blacklist_after) << r.reason;
        popup.reset();
    }
}

// A slot with a label of its own opens the label editor; without one, the click opens the effect
// picker, and the chosen effect brings a label with it: Levels gets "Lev".
TEST_F(PreferencesEditingWin, ChoosingAnEffectForAnEmptySlotFillsTheFirstEmptySlot) {
    struct row {
        char const* shortcuts;
        bool second_emptied;
        std::size_t clicked;
        std::wstring title;
        std::u16string typed;
        std::vector<std::string> expected;
        char const* reason;
    };
    // Stands for an empty slot in the expected lists, which have nine entries however few are set.
    std::string const e;
    // Clicked indexes count from 0. In the first case index 1 is emptied, so the click on index 6
    // fills index 1. In the second, "noise" is just the lower-case effect name and counts as no
    // label. In the last two, \b deletes the X: then Z replaces it, or the text is left empty and
    // Enter keeps the old label.
    std::vector<row> const rows{
        {"Cur = Curves\nBox = Box Blur\nNoi = Noise\n",
         true,
         6,
         L"Set Shortcut",
         u"levels\r",
         {"Cur=Curves", "Lev=Levels", "Noi=Noise", e, e, e, e, e, e},
         "empty slot 7 while slot 2 is empty fills slot 2"},
        {"Cur = Curves\nnoise = Noise\n",
         false,
         1,
         L"Set Shortcut",
         u"levels\r",
         {"Cur=Curves", "Lev=Levels", e, e, e, e, e, e, e},
         "a set slot without a label of its own gets the new effect and label"},
        {"Cur = Curves\nX = Noise\n",
         false,
         1,
         L"Set Label for Noise",
         u"\bZ\r",
         {"Cur=Curves", "Z=Noise", e, e, e, e, e, e, e},
         "a slot with a label edits only the label"},
        {"Cur = Curves\nX = Noise\n",
         false,
         1,
         L"Set Label for Noise",
         u"\b\r",
         {"Cur=Curves", "X=Noise", e, e, e, e, e, e, e},
         "an empty label changes nothing"},
    };
    for (auto const& r : rows) {
        make_popup("", r.shortcuts);
        toolkit_dialog_driver const driver(
            r.title, [&](lxsdk::ui::window& dialog) { type(dialog, r.typed); });
        run({[&](PreferencesWindow& w) {
                 // The gap is made in the window's working list; rebuild() brings the rows in line
                 // with it before one is clicked.
                 if (r.second_emptied) {
                     (*w.shortcuts_list.entries)[1] = EffectEntry{};
                     w.shortcuts_list.rebuild();
                 }
                 fire(w.shortcuts_list.rows[r.clicked].get(), lxsdk::ui::event_type::mouse_up, 0);
             },
             [&](PreferencesWindow& w) { press(w.ok_button); }});
        EXPECT_NE(driver.seen(), nullptr) << r.reason;
        EXPECT_EQ(slot_labels(), r.expected) << r.reason;
        popup.reset();
    }
}

} // namespace

namespace {

class PreferencesRoundTripWin : public preferences_testing::PreferencesTest {};

// The edits run in one window in the order of the table and address entries by index, so a new
// edit has to fit what the earlier ones left behind.
TEST_F(PreferencesRoundTripWin, AFreshPopupReadsBackExactlyWhatOkKept) {
    using edit = std::function<void(PreferencesWindow&)>;
    // Looks at popup when it is called, not when it is defined, so it can stand before
    // make_lists() but needs a popup by the time an edit runs.
    auto const effect = [this](char const* name) {
        return &plugin_testing::named(popup->effects(), name);
    };
    struct row {
        char const* what;
        edit change;
    };
    std::vector<row> const edits{
        {"a new alias", [](PreferencesWindow& w) { (*w.favorites_list.entries)[1].name = "lv"; }},
        {"a cleared alias and override",
         [](PreferencesWindow& w) {
             EffectEntry& f = (*w.favorites_list.entries)[0];
             // Having no alias is kept as the lower-case effect name, not as an empty name, so
             // that is what clearing puts back.
             f.name = f.effect->lower_name;
             f.override_effect = nullptr;
         }},
        {"a new favourite with an override",
         [&](PreferencesWindow& w) {
             w.favorites_list.entries->push_back(
                 {"box blur", effect("Box Blur"), effect("Glow Pulse")});
             w.favorites_list.rebuild();
         }},
        {"a moved and a new shortcut with labels",
         [&](PreferencesWindow& w) {
             std::vector<EffectEntry>& slots = *w.shortcuts_list.entries;
             // Lev is now first and Cur second, so a save that lost the order of the slots would
             // be noticed.
             std::swap(slots[0], slots[1]);
             slots[2] = {"Bx", effect("Box Blur"), nullptr};
             w.shortcuts_list.rebuild();
         }},
        {"a removed and a new blacklist entry",
         [&](PreferencesWindow& w) {
             // Noise leaves before Curves comes, so one entry remains; a save that merely added
             // would read back two.
             w.blacklist_list.remove_row(w.blacklist_list.rows[0].get());
             w.blacklist_list.entries->push_back({"curves", effect("Curves"), nullptr});
             w.blacklist_list.rebuild();
         }},
    };
    make_lists();
    std::vector<EffectEntry> favourites, blacklist, shortcuts;
    run({[&](PreferencesWindow& w) {
        for (row const& r : edits)
            r.change(w);
        favourites = *w.favorites_list.entries;
        blacklist = *w.blacklist_list.entries;
        shortcuts = *w.shortcuts_list.entries;
        press(w.ok_button);
    }});
    popup.reset();
    // Read from the files alone: the texts that the ones above pointed to are gone with the
    // first popup, so entries compare by names.
    auto const texts = [](std::vector<EffectEntry> const& list) {
        std::vector<std::string> out;
        for (EffectEntry const& e : list)
            out.push_back(e.name + "|" + (e.effect ? e.effect->name : "") + "|" +
                          (e.override_effect ? e.override_effect->name : ""));
        return out;
    };
    std::vector<std::string> const kept[] = {texts(favourites), texts(blacklist), texts(shortcuts)};
    make_popup(nullptr, nullptr);
    EXPECT_EQ(texts(popup->favourites()), kept[0]);
    EXPECT_EQ(texts(popup->blacklist()), kept[1]);
    EXPECT_EQ(texts(popup->shortcuts()), kept[2]);
    // Two favourites from the text and one pushed. The fixed values keep the comparisons above
    // from passing on lists that are empty on both sides.
    EXPECT_EQ(kept[0].size(), 3u);
    EXPECT_EQ(kept[2][2], "Bx|Box Blur|");
}

} // namespace
