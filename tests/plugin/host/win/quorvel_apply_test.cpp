#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "plugin/host/quorvel.h"
#include "tests/plugin/host/host_menu_window_win.h"
#include "tests/plugin/host/quorvel_fixture.h"

namespace {

using test_support::fake_host;
using test_support::host_menu_window;
using test_support::QuorvelObject;

// Applying as the user would, through the host's Effect menu, and through the effect suite
// where the menu has no such item.
class QuorvelApply : public QuorvelObject {
protected:
    void apply(EffectInfo effect) {
        lxsdk::ui::event_info info;
        info.value = reinterpret_cast<std::uintptr_t>(&effect);
        plugin->on_apply_effect(info);
        plugin->apply_pending();
    }

    host_menu_window menu_window;
};

TEST_F(QuorvelApply, TheMenuItemIsChosenWhenItIsThereAndTheEffectSuiteOtherwise) {
    struct {
        char const* why;
        int menus;
        EffectInfo effect;
        UINT command;
    } const cases[] = {
        {"the category's ampersand doubled matches in any case",
         5,
         {10, "Gaussian Blur", "gaussian blur", "Blur & Sharpen", false},
         host_menu_window::gaussian_blur},
        {"a name written with a mnemonic does not match",
         5,
         {11, "Glow", "glow", "Blur & Sharpen", false},
         0},
        {"a category the menu lacks", 5, {12, "Levels", "levels", "Color Correction", false}, 0},
        {"an effect without a category",
         5,
         {13, "Legacy Look", "legacy look", "Animation Preset", true},
         0},
        {"a bar of four menus",
         4,
         {10, "Gaussian Blur", "gaussian blur", "Blur & Sharpen", false},
         0},
        {"no menu bar", 0, {10, "Gaussian Blur", "gaussian blur", "Blur & Sharpen", false}, 0},
    };
    fake_host::scene world;
    world.items = {{"Main", host::item_type_comp}};
    world.comps = {0};
    world.layers = {{"Title", 0, -1, 0}};
    world.active_layer = 0;
    for (auto const& c : cases) {
        make(world);
        host->main_window = menu_window.window;
        menu_window.set_bar(c.menus);
        apply(c.effect);
        EXPECT_EQ(menu_window.posted_command(), c.command) << c.why;
        EXPECT_EQ(host->applied.size(), c.command ? 0u : 1u) << c.why;
        if (!host->applied.empty()) {
            EXPECT_EQ(host->applied[0].key, c.effect.key) << c.why;
            EXPECT_EQ(host->disposed, 1) << c.why;
        }
    }
}

} // namespace
