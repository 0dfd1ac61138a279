// The effect picker over a shown owner: what its search lists and how tall it grows, how a row
// is chosen and what label that gives, and the label box with its limit of three characters.

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "lxsdk/ui/beep.h"
#include "lxsdk/ui/event_manager.h"
#include "plugin/controls/color_scheme.h"
#include "plugin/preferences/preferences_edit_effect_popup.h"
#include "tests/plugin/data/sample_effects.h"
#include "tests/support/scoped_hook.h"
#include "tests/support/win/modal_popup_test.h"

using plugin_testing::make_effect;
using plugin_testing::named;
using plugin_testing::sample_effects;

namespace {

using popup_script = std::function<void(PreferencesEditEffectPopup&)>;

// Exercises the effect picker in its two forms: choosing an effect by search, and editing only a
// label when the popup is built with an effect's name. The search test sets the text and inspects
// the popup without running it; the others run a script through answer() and read get_result()
// when that gives 1. This list adds to the samples what those tests need: a lower-case name, a
// name whose first letter takes two bytes in UTF-8, and ten "Wipe" effects that make the list
// overflow. The fixture's popups get pointers into its vectors, so the entries and results refer
// to the same effects.
std::vector<EffectInfo> picker_effects() {
    std::vector<EffectInfo> effects = sample_effects();
    effects.push_back(make_effect(20, "iris wipe", "Transition"));
    effects.push_back(make_effect(21, "\xC3\x96lfilm", "Stylize")); // "Ölfilm"
    for (int i = 1; i <= 10; ++i)
        effects.push_back(make_effect(30 + i, "Wipe " + std::to_string(i), "Transition"));
    return effects;
}

// What the list shows from the top: header titles and row names.
std::vector<std::string> listed(PreferencesEditEffectPopup const& popup) {
    std::vector<std::string> out;
    // Headers and rows are told apart by their type, and a child of another type is passed over.
    // "No Matches" comes out of this as a header's title.
    for (lxsdk::ui::widget const* child : popup.list.children) {
        if (auto const* header = dynamic_cast<HeaderSlot const*>(child))
            out.push_back(header->title.to_string());
        else if (auto const* row = dynamic_cast<EffectSlot const*>(child))
            out.push_back(row->effect ? row->effect->name : "(none)");
    }
    return out;
}

class PreferencesEditEffectPopupWin : public ModalPopupTest {
protected:
    void SetUp() override {
        ModalPopupTest::SetUp();
        dark.fill(0);
        // The counter is static and so shared by the tests of this fixture; each one starts it at
        // zero.
        beeps = 0;
    }

    // The braces build the popup directly in the caller's variable, so the type needs neither a
    // copy nor a move. An empty effect name asks for the search form instead of the label box.
    PreferencesEditEffectPopup picker(bool presets_only) {
        return {&w,          "Add New Effect", "",          "",    &effects,
                &favourites, &blacklist,       picked_slot, &dark, presets_only};
    }

    // Runs `script` inside the modal loop once what was posted before has been handled, so
    // that it finds the rows of a search typed as the popup opened.
    static void later(PreferencesEditEffectPopup& popup, popup_script script) {
        lxsdk::ui::widget& root = popup.get_root_widget();
        lxsdk::ui::event_manager::instance().add_event(
            &root, &popup, lxsdk::ui::event_type::timer,
            [&popup, script](lxsdk::ui::event_info const& info) {
                // Other timers may reach the same root widget, so only this id runs the script.
                if (info.value == later_timer)
                    script(popup);
            });
        root.add_timer(later_timer, 10, true);
    }

    static void point_at(PreferencesEditEffectPopup& popup, lxsdk::ui::widget const& target) {
        POINT at{0, 0};
        ClientToScreen(hwnd_of(popup), &at);
        lxsdk::math::_vec2<int> const origin = target.calc_absolute_pos();
        // Adds the client area's place on the screen, the widget's place in it and half the
        // widget's size. With the client area at (100, 200), a 280 by 30 row at (10, 55) gives
        // (250, 270).
        place_cursor(at.x + origin.x + target.rect.w / 2, at.y + origin.y + target.rect.h / 2);
        PostMessageW(hwnd_of(popup), WM_MOUSEMOVE, 0, 0);
        PostMessageW(hwnd_of(popup), WM_MOUSEMOVE, 0, 0);
    }

    static constexpr std::uint32_t later_timer = 3;
    static constexpr std::uint64_t picked_slot = 4;
    // Static because the hook's lambda captures nothing and could not reach a counter held by the
    // object.
    static inline int beeps = 0;
    scoped_setting<lxsdk::ui::beep_hook, decltype(&lxsdk::ui::set_beep_hook)> const beep_counter{
        lxsdk::ui::set_beep_hook, [] { ++beeps; }};

    ColorScheme dark;
    // Stands before the two lists below, which take addresses into it as they are initialised.
    std::vector<EffectInfo> const effects = picker_effects();
    std::vector<EffectEntry> const favourites{{"gb", &named(effects, "Box Blur"), nullptr}};
    std::vector<EffectEntry> const blacklist{{"fast blur", &named(effects, "Fast Blur"), nullptr}};
};

TEST_F(PreferencesEditEffectPopupWin, ListsTheSearchAndGrowsWithItUpToAListOf300) {
    // Names that start with the query come before those that only contain it.
    std::vector<std::string> wipes{"Effects"};
    // "iris wipe" comes before the ten in the effects' vector but is expected last, since it only
    // contains the query.
    for (int i = 1; i <= 10; ++i)
        wipes.push_back("Wipe " + std::to_string(i));
    wipes.push_back("iris wipe");
    struct row {
        char const* why;
        bool presets_only;
        std::string query;
        std::vector<std::string> shown;
        int height; // of the client area
        bool scroll_bar;
    };
    // The heights are 55 for the window without a list, 20 for a header and 30 for a row: "gb"
    // gives 55 + 20 + 30 = 105. "wipe" would need 20 + 11 * 30 = 350 for its list, is held at 300
    // and so gives 355.
    row const rows[] = {
        {"nothing typed lists nothing", false, "", {}, 55, false},
        {"effects, then presets; the blacklisted one is left out",
         false,
         "BLUR",
         {"Effects", "Box Blur", "Camera Lens Blur", "CC Radial Blur", "Presets", "Blur Lab",
          "Blur Fade"},
         55 + 2 * 20 + 5 * 30,
         false},
        {"a favourite's alias finds its effect", false, "gb", {"Effects", "Box Blur"}, 105, false},
        {"only the blacklisted effect matches", false, "fast", {"No Matches"}, 75, false},
        {"for an override only presets are listed",
         true,
         "blur",
         {"Presets", "Blur Lab", "Blur Fade"},
         135,
         false},
        {"for an override a query matching only effects has no matches",
         true,
         "curves",
         {"No Matches"},
         75,
         false},
        {"a longer list scrolls in 300", false, "wipe", wipes, 355, true},
    };
    for (row const& r : rows) {
        PreferencesEditEffectPopup popup = picker(r.presets_only);
        popup.search_box.inside.set_text(r.query);
        EXPECT_EQ(listed(popup), r.shown) << r.why;
        RECT client{};
        GetClientRect(hwnd_of(popup), &client);
        EXPECT_EQ(client.right, 300) << r.why;
        EXPECT_EQ(client.bottom, r.height) << r.why;
        EXPECT_EQ(popup.scroll_bar.shown, r.scroll_bar) << r.why;
        // The scroll bar takes 16 units from the rows' width while it is shown.
        EXPECT_EQ(popup.viewport.rect.w, r.scroll_bar ? 264 : 280) << r.why;
        EXPECT_FALSE(popup.label_box.shown) << r.why;
        EXPECT_FALSE(popup.ok_button.shown) << r.why;
        // A search without matches has no rows, and front() must not be called on an empty vector.
        if (!popup.rows.empty()) {
            EXPECT_EQ(popup.selected_slot, popup.rows.front().get()) << r.why;
            EXPECT_TRUE(popup.rows.front()->selected) << r.why;
        }
    }
}

TEST_F(PreferencesEditEffectPopupWin, ChoosingARowEndsWithItsEffectAndLabel) {
    struct row {
        char const* why;
        popup_script script;
        int result;
        char const* effect; // null: no result to read
        std::string label;
    };
    // A search for "blur" gives rows 0 to 4: "Box Blur", "Camera Lens Blur", "CC Radial Blur",
    // "Blur Lab", "Blur Fade". The headers are not counted, so Down from row 0 gives 1 and Up
    // gives 4.
    row const rows[] = {
        {"Enter chooses the first row; \"Curves\" gives \"Cur\"",
         [](auto& p) { type(p, u"curves\r"); }, 1, "Curves", "Cur"},
        {"a lower-case first letter is upper-cased", [](auto& p) { type(p, u"iris\r"); }, 1,
         "iris wipe", "Iri"},
        {"the label takes three whole characters", [](auto& p) { type(p, u"\u00D6lf\r"); }, 1,
         "\xC3\x96lfilm", "\xC3\x96lf"},
        {"Down moves the selection",
         [](auto& p) {
             type(p, u"blur");
             key(p, VK_DOWN);
             type(p, u"\r");
         },
         1, "Camera Lens Blur", "Cam"},
        {"Up from the first row wraps to the last",
         [](auto& p) {
             type(p, u"blur");
             key(p, VK_UP);
             type(p, u"\r");
         },
         1, "Blur Fade", "Blu"},
        {"hovering a row selects it and Enter chooses it; the label loses its blank",
         [](auto& p) {
             type(p, u"blur");
             // `rows` can be indexed only once the typed search has been handled, so this part
             // waits for the timer. The label is the first three characters, "CC ", without the
             // blank at its end.
             later(p, [](auto& q) {
                 point_at(q, *q.rows[2]);
                 type(q, u"\r");
             });
         },
         1, "CC Radial Blur", "CC"},
        {"a click chooses the row",
         [this](auto& p) {
             type(p, u"blur");
             later(p, [this](auto& q) { click(q, *q.rows[3]); });
         },
         1, "Blur Lab", "Blu"},
        {"a right click chooses nothing",
         [this](auto& p) {
             type(p, u"blur");
             later(p, [this](auto& q) {
                 // The right click goes to row 1 and the left click after it to row 3. A result of
                 // "Blur Lab" shows that the first click neither chose a row nor closed the popup.
                 point_at(q, *q.rows[1]);
                 PostMessageW(hwnd_of(q), WM_RBUTTONDOWN, 0, 0);
                 PostMessageW(hwnd_of(q), WM_RBUTTONUP, 0, 0);
                 click(q, *q.rows[3]);
             });
         },
         1, "Blur Lab", "Blu"},
        {"Enter without rows does nothing", [](auto& p) { type(p, u"zzz\r\x1B"); }, 0, nullptr, ""},
        {"Escape ends with 0", [](auto& p) { type(p, u"cur\x1B"); }, 0, nullptr, ""},
    };
    for (row const& r : rows) {
        PreferencesEditEffectPopup popup = picker(false);
        int const result = answer(popup, [&] { r.script(popup); });
        ASSERT_EQ(result, r.result) << r.why;
        // Cases that end with 0 have no result, so nothing more is read for them.
        if (!r.effect)
            continue;
        PreferencesEditEffectPopup::result_record const got = popup.get_result();
        EXPECT_EQ(got.index, picked_slot) << r.why;
        ASSERT_NE(got.effect, nullptr) << r.why;
        EXPECT_EQ(got.effect, &named(effects, r.effect)) << r.why;
        EXPECT_EQ(got.label, r.label) << r.why;
        EXPECT_EQ(got.label_only, 0) << r.why;
    }
}

TEST_F(PreferencesEditEffectPopupWin, TheLabelBoxHoldsThreeCharactersAndConfirmsWhatItHolds) {
    // One character in two UTF-16 units; the string below is the same character in UTF-8, where it
    // takes four bytes.
    std::u16string const grinning = u"\xD83D\xDE00";
    std::string const grinning8 = "\xF0\x9F\x98\x80";
    struct row {
        char const* why;
        std::string label;
        popup_script script;
        int result;
        std::string confirmed;
        int beeps;
    };
    // "Cu" has room for one more: "r" fits, "v" and "x" are refused, hence two beeps. The box with
    // one emoji takes two more and refuses the third, hence one beep.
    row const rows[] = {
        {"the label opens selected, so typing replaces it", "Cur",
         [](auto& p) { type(p, u"Xy\r"); }, 1, "Xy", 0},
        {"a fourth character is refused with a beep", "Cu",
         [](auto& p) {
             // End drops the selection the box opens with; without it the first typed character
             // would replace the label instead of adding to it.
             key(p, VK_END);
             type(p, u"rvx\r");
         },
         1, "Cur", 2},
        {"the limit counts characters, not UTF-16 units", grinning8,
         [&](auto& p) {
             key(p, VK_END);
             type(p, grinning + grinning + grinning + u"\r");
         },
         1, grinning8 + grinning8 + grinning8, 1},
        {"Enter on an empty box confirms an empty label", "Cur", [](auto& p) { type(p, u"\b\r"); },
         1, "", 0},
        {"'=' and blanks at the ends cannot be stored", "Cur", [](auto& p) { type(p, u" =a\r"); },
         1, "a", 0},
        {"OK confirms the box", "Cur", [this](auto& p) { click(p, p.ok_button); }, 1, "Cur", 0},
        {"Cancel changes nothing", "Cur", [this](auto& p) { click(p, p.cancel_button); }, 0, "", 0},
        {"Escape changes nothing", "Cur", [](auto& p) { type(p, u"Ab\x1B"); }, 0, "", 0},
    };
    for (row const& r : rows) {
        // Set back for each case, because the counter runs on over the whole test.
        beeps = 0;
        // The effect's name "Curves" is what brings up the label box, and the window's title is
        // made from it rather than from "Set Shortcut".
        PreferencesEditEffectPopup popup(&w, "Set Shortcut", "Curves", r.label, &effects,
                                         &favourites, &blacklist, picked_slot, &dark, false);
        wchar_t title[64]{};
        GetWindowTextW(hwnd_of(popup), title, 64);
        EXPECT_EQ(std::wstring(title), L"Set Label for Curves") << r.why;
        RECT client{};
        GetClientRect(hwnd_of(popup), &client);
        EXPECT_EQ(client.bottom, 85) << r.why;
        EXPECT_FALSE(popup.search_box.shown) << r.why;
        EXPECT_EQ(popup.label_box.rect, (lxsdk::math::ivec4{10, 10, 280, 25})) << r.why;
        EXPECT_EQ(popup.ok_button.rect.y, 55) << r.why;

        int const result = answer(popup, [&] { r.script(popup); });
        ASSERT_EQ(result, r.result) << r.why;
        EXPECT_EQ(beeps, r.beeps) << r.why;
        if (result != 1)
            continue;
        PreferencesEditEffectPopup::result_record const got = popup.get_result();
        EXPECT_EQ(got.index, picked_slot) << r.why;
        // A null effect together with label_only 1 tells a label edit from a choice in the list,
        // which gives an effect and 0.
        EXPECT_EQ(got.effect, nullptr) << r.why;
        EXPECT_EQ(got.label, r.confirmed) << r.why;
        EXPECT_EQ(got.label_only, 1) << r.why;
    }
}

} // namespace
