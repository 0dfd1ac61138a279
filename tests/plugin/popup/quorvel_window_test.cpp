// The popup's behaviour that needs no platform input: search, requests, list operations and
// what the popup writes. Runs on every backend; the Windows tests drive the same popup with
// real messages.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "lxsdk/filesystem/file_path.h"
#include "lxsdk/ui/event_manager.h"
#include "lxsdk/ui/theme.h"
#include "plugin/data/effects_settings.h"
#include "tests/plugin/popup/popup_fixture.h"

using lxsdk::ui::event_manager;
using lxsdk::ui::event_type;
using popup_testing::PopupTest;
using popup_testing::read_file;
using popup_testing::write_file;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

// The search and the rows apart from the rest, so that the two groups run side by side.
class PopupSearch : public PopupTest {};

// Favourites by alias and by name, a blacklisted effect that an alias also names, and an
// alias whose favourite carries an override.
constexpr char const* search_text = "blurry = Fast Blur\n"
                                    "Camera Lens Blur\n"
                                    "-Box Blur\n"
                                    "grain = Noise # Fast Blur\n"
                                    "fade = Box Blur\n";

void press_enter_in(QuorvelWindow& popup) {
    event_manager::instance().fire_event(&popup.search_box, event_type::action, 0);
}

TEST_F(PopupSearch, SearchRanksFavouritesFirstHidesTheBlacklistAndSplitsPresets) {
    struct {
        char const* query;
        std::vector<std::string> shown;
        int height;          // of the window: header 45, + list, + 1 when there is a list
        char const* applies; // what Enter applies; empty for nothing
        char const* reason;
    } const cases[] = {
        {"", {}, 45, "", "an empty query lists nothing and shrinks to the header"},
        {"zzz", {"[No Matches]"}, 66, "", "nothing found: one header and no selection"},
        {"glow", {"[Presets]", "Glow Pulse"}, 96, "Glow Pulse", "presets only: no Effects header"},
        {"blur",
         {"[Effects]", "*Fast Blur", "*Camera Lens Blur", "CC Radial Blur", "[Presets]", "Blur Lab",
          "Blur Fade"},
         236,
         "Fast Blur",
         "alias before name matches, each effect once; Box Blur blacklisted; an installed "
         "effect without category is a preset"},
        {"fade",
         {"[Presets]", "Blur Fade"},
         96,
         "Blur Fade",
         "the blacklist wins over an alias naming the effect"},
        {"grain",
         {"[Effects]", "*Noise"},
         96,
         "Fast Blur",
         "the row shows the favourite's effect; Enter applies its override"},
        {"BLUR L", {"[Presets]", "Blur Lab"}, 96, "Blur Lab", "ASCII letters are lower-cased"},
        {"\xC3\x84", {"[Effects]", "\xC3\x84ther"}, 96, "\xC3\x84ther", "the same bytes match"},
        {"\xC3\xA4ther",
         {"[No Matches]"},
         66,
         "",
         "a non-ASCII letter is not case-folded: \xC3\xA4 does not find \xC3\x84"},
    };
    make_popup(search_text, nullptr);
    for (auto const& c : cases) {
        popup->show(true);
        applied.clear();
        type_query(c.query);
        EXPECT_THAT(listing(), ElementsAreArray(c.shown)) << c.reason;
        EXPECT_EQ(popup->native_window->get_rect().h, c.height) << c.reason;
        EXPECT_EQ(popup->scroll_bar.position, 0) << c.reason;
        if (popup->rows.empty()) {
            EXPECT_EQ(popup->selected_slot, nullptr) << c.reason;
        } else {
            EXPECT_EQ(popup->selected_slot, popup->rows.front().get()) << c.reason;
            EXPECT_TRUE(popup->rows.front()->selected) << c.reason;
        }
        press_enter_in(*popup);
        EXPECT_THAT(applied, std::string(c.applies).empty() ? std::vector<std::string>{}
                                                            : std::vector<std::string>{c.applies})
            << c.reason;
        EXPECT_FALSE(popup->native_window->is_shown()) << "Enter always hides: " << c.reason;
    }
}

TEST_F(PopupSearch, ARowAppliesOnEnterAndOnAnyPressButTheRightButton) {
    struct {
        event_type type;
        std::uint64_t value;
        bool applies;
    } const cases[] = {
        {event_type::mouse_down, 0, true},  // left
        {event_type::mouse_down, 1, true},  // middle
        {event_type::mouse_down, 2, false}, // right: the context menu's button
        {event_type::key_down, 13, true},   // Enter
        {event_type::key_down, 40, false},
    };
    make_popup(search_text, nullptr);
    for (auto const& c : cases) {
        popup->show(true);
        applied.clear();
        type_query("grain");
        ASSERT_EQ(popup->rows.size(), 1u);
        event_manager::instance().fire_event(popup->rows[0].get(), c.type, c.value);
        if (c.applies) {
            EXPECT_THAT(applied, ElementsAre("Fast Blur")) << "the favourite's override";
            EXPECT_FALSE(popup->native_window->is_shown());
        } else {
            EXPECT_THAT(applied, IsEmpty()) << static_cast<int>(c.type) << " " << c.value;
            EXPECT_TRUE(popup->native_window->is_shown());
        }
    }
}

TEST_F(PopupSearch, ARowShownAgainKeepsNothingOfItsFormerSearch) {
    // Each search after "blur" shows some of the same row widgets again; before it, every
    // row is left as the user could leave it: hovered, highlighted, drawn with its menu open.
    struct {
        char const* query;
        std::vector<std::string> shown;
        char const* reason;
    } const cases[] = {
        {"grain", {"[Effects]", "*Noise"}, "the first row: found through an alias"},
        {"noise", {"[Effects]", "Noise"}, "the same effect found by name has no favourite mark"},
        {"glow", {"[Presets]", "Glow Pulse"}, "a preset where an effect was"},
        {"zzz", {"[No Matches]"}, "no row at all"},
        {"blur",
         {"[Effects]", "*Fast Blur", "*Camera Lens Blur", "CC Radial Blur", "[Presets]", "Blur Lab",
          "Blur Fade"},
         "more rows than the search before"},
    };
    make_popup(search_text, nullptr);
    popup->show(true);
    type_query("blur");
    for (auto const& c : cases) {
        for (auto const& row : popup->rows) {
            event_manager::instance().fire_event(row.get(), event_type::mouse_enter, 0);
            row->selected = true;
            row->menu_open = true;
        }
        if (!popup->rows.empty())
            popup->hovered = popup->rows.back().get();

        type_query(c.query);
        EXPECT_THAT(listing(), ElementsAreArray(c.shown)) << c.reason;
        for (auto const& row : popup->rows) {
            EXPECT_EQ(row->selected, row == popup->rows.front()) << c.reason;
            EXPECT_FALSE(row->menu_open) << c.reason;
        }
        EXPECT_EQ(popup->selected_slot, popup->rows.empty() ? nullptr : popup->rows.front().get())
            << c.reason;
        EXPECT_FALSE(popup->modal_open()) << c.reason;
        EXPECT_EQ(popup->hovered, nullptr) << "the next mouse move enters anew: " << c.reason;
    }
}

TEST_F(PopupSearch, EverySearchPlacesItsRowsAtTheListsWidthWithTheWholeListsScrollRange) {
    make_popup(nullptr, nullptr);
    popup->set_effects(plugin_testing::glow_effects());
    popup->show(true);
    // "glow" lists nine effects under their header and the preset under its own: 340 units
    // in a list of at most 231. Rows come back from wider and narrower lists.
    struct {
        char const* query;
        std::size_t rows;
        int content;
        char const* reason;
    } const cases[] = {
        {"glow", 10, 340, "from an empty list: beside the scroll bar"},
        {"glow 1", 1, 50, "one of the same rows: across the window"},
        {"glow", 10, 340, "back beside the bar"},
        {"glow f", 1, 50, "a preset row in the place of an effect row"},
        {"", 0, 0, "an empty query"},
        {"glow", 10, 340, "from nothing again"},
    };
    for (auto const& c : cases) {
        type_query(c.query);
        ASSERT_EQ(popup->rows.size(), c.rows) << c.reason;
        bool const scrolls = c.content > popup->max_list_height;
        int const width = popup->current_size.x - (scrolls ? 20 : 2);
        EXPECT_EQ(popup->flow_panel.rect.h, c.content) << c.reason;
        EXPECT_EQ(popup->list_panel.rect.w, width) << c.reason;
        EXPECT_EQ(popup->scroll_bar.shown, scrolls) << c.reason;
        EXPECT_EQ(popup->scroll_bar.max_position, scrolls ? c.content - 231 : 0) << c.reason;
        int y = 0;
        for (lxsdk::ui::widget const* child : popup->flow_panel.children) {
            EXPECT_EQ(child->rect, (lxsdk::math::ivec4{0, y, width, child->rect.h})) << c.reason;
            y += child->rect.h;
        }
        EXPECT_EQ(y, c.content) << c.reason;
    }
}

TEST_F(PopupSearch, ReplacingTheEffectsDropsRowsHeadersAndSelectionFirst) {
    make_popup(search_text, nullptr);
    type_query("blur");
    ASSERT_FALSE(popup->rows.empty());

    popup->set_effects(plugin_testing::sample_effects());
    EXPECT_TRUE(popup->rows.empty());
    EXPECT_EQ(popup->effects_header, nullptr);
    EXPECT_EQ(popup->presets_header, nullptr);
    EXPECT_EQ(popup->selected_slot, nullptr);
    EXPECT_THAT(popup->flow_panel.children, IsEmpty());
    // Nothing left that points into the old list: painting and Enter read none of it.
    popup->process_draw(&popup->root, {0, 0, 400, 300});
    press_enter_in(*popup);
    EXPECT_THAT(applied, IsEmpty());
}

TEST_F(PopupTest, AColourSchemeOtherThanLightIsTheDarkOne) {
    struct {
        std::int32_t ui_color;
        std::size_t scheme;
    } const cases[] = {{0, 0}, {1, 1}, {2, 0}, {-1, 0}};
    for (auto const& c : cases) {
        settings.ui_color = c.ui_color;
        construct();
        ASSERT_NE(popup->current_scheme, nullptr);
        EXPECT_EQ(popup->current_scheme, &popup->schemes[c.scheme]) << c.ui_color;
        EXPECT_EQ(popup->current_scheme->id, c.scheme);
        EXPECT_EQ(lxsdk::ui::theme::plugin_map.at("tooltip_back_color").color,
                  popup->schemes[c.scheme].tooltip_back)
            << c.ui_color;
        EXPECT_EQ(popup->root.theme.get_theme_color("default_back_color"),
                  popup->schemes[c.scheme].header_back);
    }
    popup->apply_color_scheme(1, false);
    popup->apply_color_scheme(7, false);
    EXPECT_EQ(popup->current_scheme, &popup->schemes[0]);
}

TEST_F(PopupTest, TheConstructorWritesOnlyASettingsRecordThatIsMissing) {
    auto const settings_path = folder / "effects_settings";
    auto const search_path = folder / EffectLists::search_file_name;
    auto const shortcut_path = folder / EffectLists::shortcut_file_name;
    EffectsSettings stored;
    stored.ui_color = 1;
    stored.news_time = 12345;

    struct {
        bool settings_file;
        bool list_files;
        char const* reason;
    } const cases[] = {
        {false, false, "a first start: the settings, and no empty list files"},
        {false, true, "the user's lists survive a lost settings file"},
        {true, true, "an existing record is not rewritten"},
    };
    for (auto const& c : cases) {
        for (auto const& path : {settings_path, search_path, shortcut_path})
            std::filesystem::remove(lxsdk::filesystem::testing::std_path(path));
        if (c.settings_file) {
            ASSERT_TRUE(stored.save(settings_path));
        }
        std::string const stored_bytes = read_file(settings_path);
        if (c.list_files) {
            write_file(search_path, "Curves\n");
            write_file(shortcut_path, "Cur = Curves\n");
        }
        construct();
        popup.reset();

        EXPECT_TRUE(lxsdk::filesystem::testing::is_regular_file(settings_path)) << c.reason;
        if (c.settings_file) {
            EXPECT_EQ(read_file(settings_path), stored_bytes) << c.reason;
        }
        EXPECT_EQ(lxsdk::filesystem::testing::exists(search_path), c.list_files) << c.reason;
        EXPECT_EQ(lxsdk::filesystem::testing::exists(shortcut_path), c.list_files) << c.reason;
        if (c.list_files) {
            EXPECT_EQ(read_file(search_path), "Curves\n") << c.reason;
            EXPECT_EQ(read_file(shortcut_path), "Cur = Curves\n") << c.reason;
        }
    }
}

TEST_F(PopupTest, RequestsTakeTheHostsSelectionAndOnlyTheNewsCountAnswers) {
    struct {
        int code;
        char const* layer;
        char const* comp;
        int result;
        std::vector<std::uint64_t> host_requests;
        char const* reason;
    } const cases[] = {
        {1, "", "", -1, {3}, "a screenshot into the capture folder, also without a layer"},
        {3, "Layer 1", "Comp 1", -1, {}, "the gallery: not there yet"},
        {7, "Layer 1", "Comp 1", 4, {}, "the news count"},
        {8, "Layer 1", "Comp 1", -1, {}, "an unknown code"},
        {-1, "", "Comp 1", -1, {}, "an unknown code"},
    };
    construct();
    popup->news_count = 4;
    for (auto const& c : cases) {
        host_requests.clear();
        EXPECT_EQ(request(static_cast<PopupRequest>(c.code), c.layer, c.comp), c.result)
            << c.reason;
        EXPECT_EQ(host_requests, c.host_requests) << c.reason;
        EXPECT_EQ(popup->layer_selected, *c.layer != 0) << c.reason;
        EXPECT_EQ(popup->comp_present, *c.comp != 0) << c.reason;
        EXPECT_FALSE(popup->native_window->is_shown()) << c.reason;
    }
}

TEST_F(PopupTest, SavingWritesTheSettingsTheCaptureFolderAndTheListsThatWereRead) {
    make_popup("Curves\n", "Lev = Levels\n");
    settings.shortcut = 2;
    popup->add_entry(effect("Noise"), true);
    EXPECT_EQ(request(PopupRequest::save_settings), -1);

    EXPECT_EQ(EffectsSettings::load_shortcut(folder / "effects_settings"), 2);
    EXPECT_TRUE(lxsdk::filesystem::testing::is_folder(folder / "captures"));
    EXPECT_EQ(read_file(folder / EffectLists::search_file_name), "-Noise\nCurves\n");
    EXPECT_EQ(read_file(folder / EffectLists::shortcut_file_name), "Lev = Levels\n");
    EXPECT_TRUE(popup->save_settings());
}

TEST_F(PopupTest, TheProductsPageOpensThroughTheShellAndRestartsTheNewsCount) {
    construct();
    popup->news_button.show(true);
    settings.news_time = 0;
    auto const before = std::chrono::duration_cast<std::chrono::seconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();

    EXPECT_EQ(request(PopupRequest::open_products_page), -1);
    EXPECT_THAT(opened, ElementsAre(products_url));
    EXPECT_FALSE(popup->news_button.shown);
    EXPECT_GE(settings.news_time, before);
    EffectsSettings saved;
    saved.load(folder / "effects_settings");
    EXPECT_EQ(saved.news_time, settings.news_time) << "saved at once";
}

TEST_F(PopupTest, CreatingOrReplacingAShortcutHidesThePopup) {
    make_popup("", "Cur = Curves\n");
    for (bool create : {true, false}) {
        popup->show(true);
        if (create)
            popup->create_shortcut(effect("Levels"));
        else
            popup->replace_shortcut(effect("Noise"), 0);
        EXPECT_FALSE(popup->native_window->is_shown());
    }
    EXPECT_EQ(read_file(folder / EffectLists::shortcut_file_name), "Noi = Noise\nLev = Levels\n");
    EXPECT_THAT(applied, IsEmpty());
}

} // namespace
