// The shortcut bar's buttons and its drawing, read from the headless drawer's record.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lxsdk/math/ivec4.h"
#include "lxsdk/ui/drawer.h"
#include "lxsdk/ui/headless/native_drawer.h"
#include "tests/plugin/popup/popup_fixture.h"

using lxsdk::math::ivec4;
using lxsdk::ui::drawn_operation;
using popup_testing::PopupTest;

namespace {

class ShortcutsBarHeadless : public PopupTest {};

std::string slot_lines(int count) {
    char const* const names[] = {"Curves",    "Levels",         "Noise",
                                 "Fast Blur", "Box Blur",       "Camera Lens Blur",
                                 "EXtractoR", "CC Radial Blur", "Glow Pulse"};
    std::string text;
    for (int i = 0; i < count; ++i)
        text += std::to_string(i + 1) + " = " + names[i] + "\n";
    return text;
}

TEST_F(ShortcutsBarHeadless, TheBarPacksOneButtonPerSetSlotWithSeparatorsBetween) {
    struct {
        int slots;
        std::vector<int> separators; // x of each separator line
    } const cases[] = {
        {9, {44, 88, 132, 176, 220, 264, 308, 352}}, // none after the ninth
        {3, {44, 88, 132}},                          // the third gets one
    };
    for (auto const& c : cases) {
        make_popup("", slot_lines(c.slots).c_str());
        request(PopupRequest::show);
        auto const& bar = popup->shortcuts_bar;
        ASSERT_TRUE(bar.is_visible());
        ASSERT_EQ(bar.buttons.size(), static_cast<std::size_t>(c.slots));
        for (int i = 0; i < c.slots; ++i) {
            auto const& button = *bar.buttons[static_cast<std::size_t>(i)];
            EXPECT_EQ(button.rect, (ivec4{1 + 44 * i, 1, 43, 34})) << i;
            EXPECT_EQ(button.number, i + 1);
            EXPECT_EQ(button.caption, std::to_string(i + 1));
        }

        auto& recorded = popup->drawer->get_native().operations;
        recorded.clear();
        popup->process_draw(&popup->shortcuts_bar, {0, 0, 397, 80});
        std::vector<int> separators;
        for (drawn_operation const& op : recorded) {
            if (op.what == drawn_operation::kind::line &&
                op.color == popup->current_scheme->bar_separator) {
                EXPECT_EQ(op.rect.y, 7);
                EXPECT_EQ(op.rect.h, 36 - 7) << "ends 6.5 above the bottom";
                separators.push_back(op.rect.x);
            }
        }
        EXPECT_EQ(separators, c.separators) << c.slots << " slots";
    }
}

} // namespace
