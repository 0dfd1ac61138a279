// Frame requests of the popup in a build without a window system: its bitmaps cannot hold
// an image, so a capture with pixels fails at the bitmap, which shows what is given back on
// a failure.

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>

#include "lxsdk/ui/event_manager.h"
#include "plugin/host/quorvel.h"
#include "plugin/popup/host_request.h"
#include "plugin/popup/quorvel_window.h"
#include "tests/plugin/host/quorvel_fixture.h"

namespace {

using test_support::fake_host;
using test_support::QuorvelObject;

fake_host::scene scene_with_a_comp() {
    fake_host::scene world;
    world.items = {{"Main", host::item_type_comp}};
    world.comps = {0};
    world.layers = {{"Title", 0, -1, 0}};
    world.active_item = 0;
    world.project = "Shot.aep";
    world.effects = {{10, "Gaussian Blur", "Blur & Sharpen"}};
    return world;
}

class QuorvelCapture : public QuorvelObject {
protected:
    void request(HostRequest which) {
        lxsdk::ui::event_manager::instance().fire_event(plugin->popup.get(),
                                                        lxsdk::ui::event_type::application,
                                                        static_cast<std::uint64_t>(which));
    }

    void expect_all_given_back(char const* why) {
        EXPECT_EQ(host->live_frames, 0) << why << ": a frame was not checked in";
        EXPECT_EQ(host->outstanding(), 0) << why << ": a suite was left acquired";
    }
};

constexpr HostRequest every_request[] = {HostRequest::copy_frame, HostRequest::save_png,
                                         HostRequest::capture_frame, HostRequest::rescan_effects};

TEST_F(QuorvelCapture, WithoutACompositionNothingIsRenderedOrRebuilt) {
    fake_host::scene world = scene_with_a_comp();
    world.active_item = -1;
    make(world);
    plugin->idle();
    ASSERT_TRUE(plugin->popup);
    // A rebuild would ask for the effect count, which now throws.
    host->effect_count_throws = -1;
    for (HostRequest which : every_request) {
        EXPECT_NO_THROW(request(which)) << static_cast<int>(which);
        EXPECT_FALSE(plugin->popup->frame_delivered);
    }
    EXPECT_EQ(host->renders, 0);
    expect_all_given_back("no composition");
}

TEST_F(QuorvelCapture, AFailingBitmapStillGivesBackTheFrameTheOptionsAndTheSuites) {
    make(scene_with_a_comp());
    plugin->idle();
    for (HostRequest which : every_request) {
        EXPECT_THROW(request(which), std::runtime_error) << static_cast<int>(which);
        EXPECT_FALSE(plugin->popup->frame_delivered);
        expect_all_given_back("a bitmap that throws");
    }
    EXPECT_EQ(host->renders, 4);
}

TEST_F(QuorvelCapture, AnEmptyFrameDeliversNothingAndARescanStillRebuilds) {
    make(scene_with_a_comp());
    plugin->idle();
    host->world.frame_width = 0;
    host->world.frame_height = 0;
    host->world.effects.push_back({11, "Glow", "Stylize"});
    for (HostRequest which : every_request) {
        EXPECT_NO_THROW(request(which)) << static_cast<int>(which);
        EXPECT_FALSE(plugin->popup->frame_delivered);
        expect_all_given_back("an empty frame");
    }
    EXPECT_EQ(plugin->popup->effects().size(), 2u) << "request 5 read the list again";
}

} // namespace
