// The alias popup over a shown owner: what a favourite's alias becomes for what the user types
// and how the popup ends, where it opens, and that an entry without an effect opens nothing.

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lxsdk/base/text.h"
#include "plugin/controls/color_scheme.h"
#include "plugin/preferences/preferences_alias_popup.h"
#include "tests/plugin/data/sample_effects.h"
#include "tests/support/win/modal_popup_test.h"
#include "tests/support/win/toolkit_dialog_driver.h"

using plugin_testing::named;
using plugin_testing::sample_effects;

namespace {

// Runs PreferencesAliasPopup::edit, which returns only when the popup has ended, so each test sets
// up a toolkit_dialog_driver beforehand to act on the window titled "Add Alias" from within that
// call. The driver's callback reads the box, types and ends the popup; after edit returns, the
// test compares the entry it passed in and the returned flag. The driver also records the window
// it saw, which the placement test measures and the last test expects to be null.
class PreferencesAliasPopupWin : public ModalPopupTest {
protected:
    void SetUp() override {
        ModalPopupTest::SetUp();
        dark.fill(0);
    }

    ColorScheme dark;
    // Has to stand before fast_blur, which is initialised from it. The vector is const, so it
    // cannot reallocate under that reference.
    std::vector<EffectInfo> const effects = sample_effects();
    EffectInfo const& fast_blur = named(effects, "Fast Blur");
};

TEST_F(PreferencesAliasPopupWin, EditStoresWhatTheUserConfirmed) {
    enum class finish { enter, ok, cancel, escape };
    struct row {
        char const* why;
        std::string name;  // the favourite's name before
        std::string shown; // what the box holds as the popup opens
        std::u16string typed;
        finish end;
        std::string after;
    };
    // Eight backspaces are more than the two letters of "fb" need, so the box is empty before the
    // new text is typed.
    std::u16string const erase(8, u'\b');
    row const rows[] = {
        {"a favourite without alias opens an empty box", "fast blur", "", u"GB", finish::enter,
         "gb"},
        {"an alias is shown and replaced; capitals become small", "fb", "fb", erase + u"Blur Ä",
         finish::ok, "blur Ä"},
        {"a cleared text and OK keep the old alias", "fb", "fb", erase, finish::ok, "fb"},
        {"Escape changes nothing", "fb", "fb", u"x", finish::escape, "fb"},
        {"Cancel changes nothing", "fast blur", "", u"x", finish::cancel, "fast blur"},
        {"the effect's own name counts as no alias", "fb", "fb", erase + u"Fast Blur",
         finish::enter, "fast blur"},
        {"'=' and blanks at the ends cannot be stored", "fast blur", "", u"  f=b  ", finish::enter,
         "fb"},
        {"blanks alone are no alias and keep the old one", "fb", "fb", erase + u"   ",
         finish::enter, "fb"},
        {"a name of blanks alone is no alias to show", "  ", "", u"gb", finish::enter, "gb"},
    };
    for (row const& r : rows) {
        EffectEntry favourite{r.name, &fast_blur, nullptr};
        // If the driver's callback never runs, this text stays and the comparison with the
        // expected one fails.
        std::string shown = "(not opened)";
        std::string placeholder;
        toolkit_dialog_driver const driver(L"Add Alias", [&](lxsdk::ui::window& opened) {
            // The cast to a reference throws when the window caught under this title is not the
            // alias popup.
            auto& popup = dynamic_cast<PreferencesAliasPopup&>(opened);
            // The text and the placeholder are read before anything is typed, as they describe the
            // popup at its opening.
            shown = popup.get_text();
            placeholder = lxsdk::utils::to_utf8(popup.input.inside.default_text);
            type(popup, r.typed);
            switch (r.end) {
            case finish::enter:
                type(popup, u"\r");
                break;
            case finish::escape:
                type(popup, u"\x1B");
                break;
            case finish::ok:
                click(popup, popup.ok_button);
                break;
            case finish::cancel:
                click(popup, popup.cancel_button);
                break;
            }
        });
        bool const changed = PreferencesAliasPopup::edit(&w, favourite, &dark);
        EXPECT_EQ(shown, r.shown) << r.why;
        EXPECT_EQ(placeholder, "Alias") << r.why;
        EXPECT_EQ(favourite.name, r.after) << r.why;
        // The return value has to tell whether the name is different, not whether the user
        // confirmed: OK on a cleared box keeps "fb" and gives false.
        EXPECT_EQ(changed, r.after != r.name) << r.why;
        EXPECT_EQ(favourite.effect, &fast_blur) << r.why;
        EXPECT_TRUE(IsWindowEnabled(hwnd())) << r.why << ": the owner is usable again";
    }
}

TEST_F(PreferencesAliasPopupWin, OpensCentredOnItsOwnerAndThirtyUnitsHigher) {
    EffectEntry favourite{"fast blur", &fast_blur, nullptr};
    toolkit_dialog_driver const driver(L"Add Alias",
                                       [&](lxsdk::ui::window& popup) { type(popup, u"\x1B"); });
    EXPECT_FALSE(PreferencesAliasPopup::edit(&w, favourite, &dark));
    // Stops the test before the sizes are read if no window was caught.
    ASSERT_NE(driver.seen(), nullptr);
    EXPECT_EQ(driver.owner(), hwnd());

    RECT const owner = screen_rect_of(w);
    RECT const& placed = driver.rect();
    EXPECT_EQ(driver.client_size().cx, 300);
    EXPECT_EQ(driver.client_size().cy, 75);
    // Centring places the window's client size on the owner.
    EXPECT_EQ(placed.left, owner.left + (owner.right - owner.left - 300) / 2);
    // For an owner 700 high this is 625 / 2 = 312 in whole numbers, less 30, so the popup starts
    // 282 below the owner's top.
    EXPECT_EQ(placed.top, owner.top + (owner.bottom - owner.top - 75) / 2 - 30);
}

TEST_F(PreferencesAliasPopupWin, AnEntryWithoutEffectOpensNothing) {
    EffectEntry empty{"label", nullptr, nullptr};
    toolkit_dialog_driver const driver(L"Add Alias", {});
    EXPECT_FALSE(PreferencesAliasPopup::edit(&w, empty, &dark));
    // Lets waiting messages run first, so that a popup opened by one of them would be seen by the
    // driver.
    pump();
    EXPECT_EQ(driver.seen(), nullptr);
    EXPECT_EQ(empty.name, "label");
}

} // namespace
