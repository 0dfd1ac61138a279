// The popup under the menus of its rows and of its export button, with the headless menu
// answering as the user would while it is up. Natively, under the sanitizers, this is where a
// row destroyed by its own menu's choice would show.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "lxsdk/ui/event_manager.h"
#include "lxsdk/ui/headless/native_popup_menu.h"
#include "tests/plugin/popup/popup_fixture.h"
#include "tests/support/scoped_hook.h"

using lxsdk::ui::event_manager;
using lxsdk::ui::event_type;
using popup_testing::PopupTest;
using popup_testing::read_file;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

namespace {

namespace stand_in = lxsdk::ui::stand_in;

// What the open menu answers, and the popup's answers to the host's requests meanwhile.
int menu_choice = -1;
QuorvelWindow* menu_owner = nullptr;
std::vector<int> answers_during_menu;
// What else happens while the menu is up, after the requests.
std::function<void()> during_menu;

int choose_while_open() {
    for (int code = 1; code <= 7; ++code) {
        int result = 0;
        menu_owner->handle_request(result, "project.aep", "Comp 1", "Layer 1",
                                   static_cast<PopupRequest>(code));
        answers_during_menu.push_back(result);
    }
    if (during_menu)
        during_menu();
    return menu_choice;
}

class PopupMenus : public PopupTest {
protected:
    void open_menu(int choice) {
        menu_choice = choice;
        menu_owner = popup.get();
        answers_during_menu.clear();
    }
    ~PopupMenus() override { during_menu = nullptr; }

    scoped_setting<stand_in::menu_chooser, decltype(&stand_in::set_menu_chooser)> chooser{
        &stand_in::set_menu_chooser, &choose_while_open};
};

constexpr char const* search_text = "blurry = Fast Blur\nCamera Lens Blur\n-Box Blur\n";
std::vector<int> const refused = {-1, -1, -1, -1, -1, -1, 5};

TEST_F(PopupMenus, AFavouriteOrBlacklistEntryChosenOnARowRebuildsTheListUnderIt) {
    struct {
        int id;
        std::vector<std::string> shown;
        char const* line;
    } const cases[] = {
        {4,
         {"[Effects]", "*Fast Blur", "*Camera Lens Blur", "[Presets]", "Blur Lab", "Blur Fade"},
         "-CC Radial Blur\n"},
        {3,
         {"[Effects]", "*Fast Blur", "*Camera Lens Blur", "*CC Radial Blur", "[Presets]",
          "Blur Lab", "Blur Fade"},
         "\nCC Radial Blur\n"},
    };
    for (auto const& c : cases) {
        make_popup(search_text, nullptr);
        popup->news_count = 5;
        type_query("blur");
        EffectSlot* const row = popup->rows[2].get();
        ASSERT_EQ(row->effect->name, "CC Radial Blur");
        open_menu(c.id);
        event_manager::instance().fire_event(row, event_type::mouse_up, 2);

        EXPECT_EQ(answers_during_menu, refused) << "nothing replaces the list under the menu";
        EXPECT_THAT(listing(), ElementsAreArray(c.shown));
        EXPECT_EQ(popup->selected_slot, popup->rows.front().get());
        EXPECT_THAT(read_file(folder / EffectLists::search_file_name), HasSubstr(c.line));
        EXPECT_FALSE(popup->modal_open());
    }
}

TEST_F(PopupMenus, ARowWhoseListIsRebuiltUnderItsOpenMenuActsOnNothing) {
    // The rows live on for later searches, so the row itself is still there afterwards: it
    // must know that it left its list and what it showed.
    struct {
        std::function<void(QuorvelWindow&)> rebuild;
        char const* reason;
    } const cases[] = {
        {[](QuorvelWindow& p) { p.search_box.inside.set_text("glow"); }, "a new search"},
        {[](QuorvelWindow& p) { p.set_effects(plugin_testing::sample_effects()); },
         "a new effect list"},
    };
    for (auto const& c : cases) {
        make_popup(search_text, nullptr);
        type_query("blur");
        EffectSlot* const row = popup->rows[2].get();
        ASSERT_EQ(row->effect->name, "CC Radial Blur");
        std::string const before = read_file(folder / EffectLists::search_file_name);
        open_menu(3); // "Add to Favorites"
        during_menu = [&] { c.rebuild(*popup); };
        event_manager::instance().fire_event(row, event_type::mouse_up, 2);
        during_menu = nullptr;

        EXPECT_EQ(read_file(folder / EffectLists::search_file_name), before) << c.reason;
        EXPECT_FALSE(row->menu_open) << c.reason;
        EXPECT_FALSE(popup->modal_open()) << c.reason;
        type_query("blur");
        EXPECT_THAT(listing(), ElementsAre("[Effects]", "*Fast Blur", "*Camera Lens Blur",
                                           "CC Radial Blur", "[Presets]", "Blur Lab", "Blur Fade"))
            << c.reason;
        for (auto const& shown : popup->rows) {
            EXPECT_FALSE(shown->menu_open) << c.reason;
            EXPECT_EQ(shown->selected, shown == popup->rows.front()) << c.reason;
        }
    }
}

TEST_F(PopupMenus, TheExportMenuAsksTheHostOnlyForAChoiceAndRefusesRequestsMeanwhile) {
    struct {
        int id;
        std::vector<std::uint64_t> host_requests;
    } const cases[] = {{3, {0}}, {5, {2}}, {-1, {}}};
    make_popup(search_text, nullptr);
    popup->news_count = 5;
    for (auto const& c : cases) {
        host_requests.clear();
        open_menu(c.id);
        EXPECT_EQ(request(PopupRequest::export_menu), -1);
        EXPECT_EQ(answers_during_menu, refused);
        EXPECT_EQ(host_requests, c.host_requests) << c.id;
        EXPECT_FALSE(popup->modal_open());
    }
    open_menu(3);
    host_requests.clear();
    EXPECT_EQ(request(PopupRequest::export_menu, "", ""), -1);
    EXPECT_THAT(answers_during_menu, ElementsAre()) << "no menu without a layer or composition";
    EXPECT_THAT(host_requests, ElementsAre());
}

} // namespace
