#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "lxsdk/ui/event_manager.h"
#include "lxsdk/ui/headless/input_stand_in.h"
#include "lxsdk/ui/headless/native_popup_menu.h"
#include "lxsdk/utils/thread_pool.h"
#include "plugin/host/quorvel.h"
#include "plugin/popup/popup_request.h"
#include "plugin/popup/quorvel_window.h"
#include "tests/plugin/host/quorvel_fixture.h"
#include "tests/support/scoped_hook.h"

namespace {

using lxsdk::ui::keyboard::key;
using lxsdk::ui::stand_in::set_key_down;
using test_support::QuorvelObject;
using test_support::scene_with_a_layer;

std::size_t count_of(std::string const& text, std::string const& part) {
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// The idle loop of a plug-in object with a real popup, driven by the test's keys.
class QuorvelIdle : public QuorvelObject {
protected:
    QuorvelIdle() { lxsdk::ui::stand_in::reset_input(); }
    ~QuorvelIdle() override { lxsdk::ui::stand_in::reset_input(); }

    bool shown() const { return plugin->popup && plugin->popup->native_window->is_shown(); }

    // Holds the modifier, presses the key and lets one idle call see it.
    void chord(key modifier, key pressed) {
        set_key_down(modifier, true);
        set_key_down(pressed, true);
        plugin->idle();
        set_key_down(pressed, false);
        set_key_down(modifier, false);
        plugin->idle();
    }

    lxsdk::filesystem::file_path data(char const* name) const {
        return folder / (std::string("data/") + name);
    }
};

TEST_F(QuorvelIdle, TheFirstIdleBuildsThePopupAndAChoiceIsAppliedOnTheNextOne) {
    make(scene_with_a_layer());
    plugin->idle();
    ASSERT_TRUE(plugin->popup);
    ASSERT_TRUE(plugin->host_window);
    EXPECT_FALSE(shown());
    EXPECT_EQ(plugin->popup->effects().size(), 2u);
    EXPECT_TRUE(lxsdk::filesystem::testing::is_regular_file(data("effects_settings")))
        << "a first start writes the default settings";

    EffectInfo const chosen = plugin->popup->effects()[1];
    lxsdk::ui::event_manager::instance().fire_event(plugin->popup.get(),
                                                    lxsdk::ui::event_type::action,
                                                    reinterpret_cast<std::uintptr_t>(&chosen));
    EXPECT_TRUE(host->applied.empty()) << "nothing happens inside the popup's event";
    plugin->idle();
    ASSERT_EQ(host->applied.size(), 1u);
    EXPECT_EQ(host->applied[0].key, 11);
    plugin->idle();
    EXPECT_EQ(host->applied.size(), 1u);
}

TEST_F(QuorvelIdle, AFailedEffectListIsRetriedAndReportedOnce) {
    make(scene_with_a_layer());
    host->effect_count_throws = 3;
    ::testing::internal::CaptureStderr();
    plugin->idle();
    ASSERT_TRUE(plugin->popup) << "the popup stays: only the list is tried again";
    EXPECT_TRUE(plugin->popup->effects().empty());
    int calls = 1;
    while (plugin->popup->effects().empty() && calls < 100) {
        plugin->idle();
        ++calls;
    }
    std::string const boxes = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(count_of(boxes, "the effect list is not ready"), 1u) << boxes;
    EXPECT_EQ(plugin->popup->effects().size(), 2u) << "still missing after " << calls << " calls";
    EXPECT_EQ(host->effect_count_throws, 0);

    // Connected once, although the step before it failed three times.
    EffectInfo const chosen = plugin->popup->effects()[0];
    lxsdk::ui::event_manager::instance().fire_event(plugin->popup.get(),
                                                    lxsdk::ui::event_type::action,
                                                    reinterpret_cast<std::uintptr_t>(&chosen));
    plugin->idle();
    EXPECT_EQ(host->applied.size(), 1u);
}

TEST_F(QuorvelIdle, DeathSavesTheListsOnlyWhenTheyWereLoaded) {
    struct {
        char const* why;
        int effect_count_throws;
        bool saved;
    } const cases[] = {
        {"the effect list reached the popup", 0, true},
        {"the effect list never arrived", -1, false},
    };
    for (auto const& c : cases) {
        std::filesystem::remove_all(std_path(folder / "data"));
        make(scene_with_a_layer());
        host->effect_count_throws = c.effect_count_throws;
        ::testing::internal::CaptureStderr();
        plugin->idle();
        plugin->idle();
        ::testing::internal::GetCapturedStderr();
        plugin->death();
        EXPECT_FALSE(plugin->popup) << c.why;
        EXPECT_FALSE(plugin->host_window) << c.why;
        auto& pool = lxsdk::utils::thread_pool::instance();
        std::thread::id ran_on;
        pool.job = [&ran_on](lxsdk::utils::thread_worker_data const&) {
            ran_on = std::this_thread::get_id();
        };
        pool.count = 1;
        pool.run();
        EXPECT_EQ(ran_on, std::this_thread::get_id()) << c.why << ": the workers were stopped";
        EXPECT_EQ(lxsdk::filesystem::testing::is_regular_file(data("effects_search.txt")), c.saved)
            << c.why;
        EXPECT_EQ(lxsdk::filesystem::testing::is_regular_file(data("effects_shortcuts.txt")),
                  c.saved)
            << c.why;
    }
}

TEST_F(QuorvelIdle, EachChordTogglesThePopup) {
    struct {
        std::int32_t shortcut;
        key modifier;
        key pressed;
    } const cases[] = {
        {0, key::left_ctrl, key::space},
        {1, key::shift, key::space},
        {2, key::left_ctrl, key::tab},
        {3, key::shift, key::tab},
    };
    for (auto const& c : cases) {
        make(scene_with_a_layer());
        plugin->idle();
        plugin->settings.shortcut = c.shortcut;
        chord(c.modifier, c.pressed);
        EXPECT_TRUE(shown()) << "shortcut " << c.shortcut;
        chord(c.modifier, c.pressed);
        EXPECT_FALSE(shown()) << "shortcut " << c.shortcut;
        // Another chord's keys do nothing.
        chord(c.modifier == key::shift ? key::left_ctrl : key::shift, c.pressed);
        EXPECT_FALSE(shown()) << "shortcut " << c.shortcut;
    }
}

TEST_F(QuorvelIdle, TheKeyMustGoDownWhileTheModifierIsHeld) {
    make(scene_with_a_layer());
    plugin->idle();
    set_key_down(key::space, true);
    plugin->idle();
    set_key_down(key::left_ctrl, true);
    plugin->idle();
    EXPECT_FALSE(shown());
}

TEST_F(QuorvelIdle, AnUnknownShortcutSamplesNoKey) {
    make(scene_with_a_layer());
    plugin->idle();
    plugin->settings.shortcut = 4;
    set_key_down(key::left_ctrl, true);
    set_key_down(key::space, true);
    plugin->idle();
    EXPECT_FALSE(shown());
    // Had the idle call above sampled Space, this press would already be used up.
    plugin->settings.shortcut = 0;
    plugin->idle();
    EXPECT_TRUE(shown());
}

// What the chord did while a menu of the popup was up.
Quorvel* menu_plugin = nullptr;
bool shown_under_menu = false;
int menus_tracked = 0;

int press_chord_under_menu() {
    ++menus_tracked;
    set_key_down(key::left_ctrl, true);
    set_key_down(key::space, true);
    menu_plugin->idle();
    shown_under_menu = menu_plugin->popup->native_window->is_shown();
    return -1;
}

TEST_F(QuorvelIdle, TheChordDoesNothingWhileAMenuOfThePopupIsOpen) {
    make(scene_with_a_layer());
    plugin->idle();
    menu_plugin = plugin.get();
    scoped_setting<lxsdk::ui::stand_in::menu_chooser,
                   decltype(&lxsdk::ui::stand_in::set_menu_chooser)> const
        chooser(&lxsdk::ui::stand_in::set_menu_chooser, &press_chord_under_menu);
    int result = 0;
    plugin->show_popup(result, static_cast<int>(PopupRequest::export_menu));
    ASSERT_EQ(menus_tracked, 1);
    EXPECT_FALSE(shown_under_menu);
    EXPECT_FALSE(shown()) << "the press was seen under the menu and is not taken up later";
    plugin->idle();
    EXPECT_FALSE(shown());
}

} // namespace
