// Panel behaviour that needs no platform drawing.

#include <gtest/gtest.h>

#include "lxsdk/ui/event_manager.h"
#include "lxsdk/ui/widgets/generic_panel.h"
#include "lxsdk/ui/window.h"

namespace {

class counting_panel : public lxsdk::ui::GenericPanel {
public:
    int draws = 0;

protected:
    void draw() override { ++draws; }
};

TEST(GenericPanel, ADerivedPanelsDrawingReplacesThePanelsOwn) {
    lxsdk::ui::window w;
    w.create("panel", {0, 0, 100, 100}, 0);
    counting_panel panel;
    panel.create(w.get_root_widget(), {0, 0, 50, 50});
    w.process_draw(&w.get_root_widget(), {0, 0, 100, 100});
    EXPECT_EQ(panel.draws, 1);
}

} // namespace
