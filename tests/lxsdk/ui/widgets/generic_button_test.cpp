// The button's image arithmetic, which needs no platform.

#include <gtest/gtest.h>

#include "lxsdk/ui/widgets/generic_button.h"

using lxsdk::math::ivec4;
using lxsdk::ui::button_frame;
using lxsdk::ui::button_image_rect;

namespace {

TEST(GenericButtonImage, OneFrameIsCentredInTheButton) {
    struct row {
        char const* why;
        int image_w, image_h;
        std::uint32_t frames;
        int button_w, button_h;
        ivec4 expected;
    };
    row const rows[] = {
        {"two frames share the height", 20, 40, 2, 50, 30, {15, 5, 20, 20}},
        {"halves are truncated", 21, 30, 3, 50, 30, {14, 10, 21, 10}},
        {"a height that does not divide drops the rest", 10, 41, 4, 30, 30, {10, 10, 10, 10}},
        {"no frames counts as one", 20, 40, 0, 50, 30, {15, -5, 20, 40}},
        {"an image larger than the button starts before it", 60, 20, 1, 40, 10, {-10, -5, 60, 20}},
    };
    for (row const& r : rows)
        EXPECT_EQ(button_image_rect({r.image_w, r.image_h}, r.frames, {r.button_w, r.button_h}),
                  r.expected)
            << r.why;
}

TEST(GenericButtonImage, TheFrameFollowsTheStateAsFarAsTheImageHasFrames) {
    struct row {
        char const* why;
        bool hovered, state, usable, pressed;
        std::uint32_t frames;
        std::uint32_t expected;
    };
    row const rows[] = {
        {"normal", false, false, true, false, 4, 0},
        {"hovered", true, false, true, false, 4, 1},
        {"toggled on", false, true, true, false, 4, 1},
        {"disabled over hovered", true, false, false, false, 4, 2},
        {"pressed over everything", true, true, false, true, 4, 3},
        {"one frame never changes", true, true, false, true, 1, 0},
        {"two frames: only hover and toggle switch", true, false, false, true, 2, 1},
        {"two frames, disabled and pressed alone stay", false, false, false, true, 2, 0},
        {"three frames: pressed falls back to disabled", false, false, false, true, 3, 2},
        {"no frames is one frame", true, true, false, true, 0, 0},
    };
    for (row const& r : rows)
        EXPECT_EQ(button_frame(r.hovered, r.state, r.usable, r.pressed, r.frames), r.expected)
            << r.why;
}

} // namespace
