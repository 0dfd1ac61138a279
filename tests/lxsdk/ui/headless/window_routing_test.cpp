// Mouse routing where there is no window system: the cursor rests at the window's origin, so
// every mouse event is for the widget at (0, 0). The sanitizers of this build catch any read
// of a widget that a handler destroyed while its event was being routed.

#include <gtest/gtest.h>

#include <memory>

#include "lxsdk/ui/mouse.h"
#include "lxsdk/ui/window.h"
#include "tests/support/event_recorder.h"

using lxsdk::ui::event_info;
using lxsdk::ui::event_manager;
using lxsdk::ui::event_type;
using lxsdk::ui::widget;
using lxsdk::ui::window;

namespace {

class RoutingAtTheOrigin : public ::testing::Test {
protected:
    void SetUp() override {
        w.create("routing", {0, 0, 100, 100}, 0);
        target = std::make_unique<widget>();
        target->create(w.get_root_widget(), {0, 0, 20, 20});
        events.listen(w.get_root_widget(), "root", {event_type::mouse_down});
    }

    void destroy_target_on(event_type type) {
        event_manager::instance().add_event(target.get(), &events, type,
                                            [this](event_info const&) { target.reset(); });
    }

    window w;
    std::unique_ptr<widget> target;
    event_recorder events;
};

TEST_F(RoutingAtTheOrigin, APressWhoseFocusHandlerDestroysTheTargetGoesNoFurther) {
    destroy_target_on(event_type::focus_in);
    w.process_event(event_type::mouse_down, 0);
    EXPECT_EQ(target, nullptr);
    EXPECT_EQ(w.focused, nullptr);
    EXPECT_TRUE(events.take().empty()) << "nothing climbs to the root";
}

TEST_F(RoutingAtTheOrigin, EnteringAWidgetThatTheLeaveHandlerDestroyedHoversNothing) {
    widget first;
    first.create(w.get_root_widget(), {0, 0, 10, 10});
    w.hovered = &first;
    first.show(false); // the cursor is now over the target
    event_manager::instance().add_event(&first, &events, event_type::mouse_leave,
                                        [this](event_info const&) { target.reset(); });
    w.process_event(event_type::mouse_move, 0);
    EXPECT_EQ(w.hovered, nullptr);

    auto again = std::make_unique<widget>();
    again->create(w.get_root_widget(), {0, 0, 10, 10});
    event_manager::instance().add_event(again.get(), &events, event_type::mouse_enter,
                                        [&](event_info const&) { again.reset(); });
    w.process_event(event_type::mouse_move, 0);
    EXPECT_EQ(w.hovered, nullptr) << "the enter handler destroyed it";
}

TEST_F(RoutingAtTheOrigin, AHandlerMayDestroyTheRoutingWindow) {
    auto doomed = std::make_unique<window>();
    doomed->create("doomed", {0, 0, 50, 50}, 0);
    event_manager::instance().add_event(&doomed->get_root_widget(), &events, event_type::key_down,
                                        [&](event_info const&) { doomed.reset(); });
    doomed->process_event(event_type::key_down, 1);
    EXPECT_EQ(doomed, nullptr);
}

} // namespace
