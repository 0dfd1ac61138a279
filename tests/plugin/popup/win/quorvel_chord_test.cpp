/*
 * Presses Ctrl+Space through the system's key state and checks when the popup opens or closes. The
 * fixture builds a one-layer scene, makes one of two real windows the plugin's main window and
 * runs an idle call to get the popup. Tests then change which window is in front and send the
 * chord. Key changes are pumped before the idle call that is to see them, so that order has to
 * stay.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include "plugin/host/quorvel.h"
#include "plugin/popup/quorvel_window.h"
#include "tests/plugin/host/host_menu_window_win.h"
#include "tests/plugin/host/quorvel_fixture.h"
#include "tests/support/win/held_keys.h"
#include "tests/support/win/pump_messages.h"

namespace {

using test_support::fake_host;
using test_support::host_menu_window;
using test_support::QuorvelObject;

// The chord through the system's keyboard, with the host's window and another program's
// taking turns in front.
class QuorvelChord : public QuorvelObject {
protected:
    void SetUp() override {
        ShowWindow(host_window.window, SW_SHOW);
        ShowWindow(other_window.window, SW_SHOW);
        fake_host::scene world;
        world.items = {{"Main", host::item_type_comp}};
        world.comps = {0};
        world.layers = {{"Title", 0, -1, 0}};
        world.active_layer = 0;
        make(world);
        host->main_window = host_window.window;
        bring_to_front(host_window.window);
        plugin->idle();
        ASSERT_TRUE(plugin->popup);
    }
    void TearDown() override {
        // SpaceHeldBeforeTheModifierOpensNothing ends with both keys down, so they are let go
        // here.
        hold(VK_SPACE, false);
        hold(VK_LCONTROL, false);
        pump_messages();
        // The two windows are members and outlive this call, so the plugin goes while its main
        // window still exists.
        plugin.reset();
        QuorvelObject::TearDown();
    }

    static void bring_to_front(HWND window) {
        SetForegroundWindow(window);
        pump_messages();
    }

    void chord() {
        hold(VK_LCONTROL, true);
        hold(VK_SPACE, true);
        pump_messages();
        // One idle call sees both keys down and the later one sees both up, so the next chord
        // starts from released keys.
        plugin->idle();
        hold(VK_SPACE, false);
        hold(VK_LCONTROL, false);
        pump_messages();
        plugin->idle();
        pump_messages();
    }

    bool shown() const {
        return IsWindowVisible(static_cast<HWND>(plugin->popup->native_window->hwnd)) != FALSE;
    }

    host_menu_window host_window;
    host_menu_window other_window;
};

TEST_F(QuorvelChord, OpensOnlyOverTheHostButClosesOverAnything) {
    chord();
    ASSERT_TRUE(shown()) << "the host's window was in front";
    bring_to_front(other_window.window);
    chord();
    EXPECT_FALSE(shown()) << "a shown popup closes whatever is in front";
    chord();
    EXPECT_FALSE(shown()) << "another window is in front";
    bring_to_front(host_window.window);
    chord();
    EXPECT_TRUE(shown());
}

TEST_F(QuorvelChord, SpaceHeldBeforeTheModifierOpensNothing) {
    // An idle call passes with Space alone down before Ctrl joins it, so the chord's two keys end
    // up held in the wrong order.
    hold(VK_SPACE, true);
    pump_messages();
    plugin->idle();
    hold(VK_LCONTROL, true);
    pump_messages();
    plugin->idle();
    EXPECT_FALSE(shown());
}

} // namespace
