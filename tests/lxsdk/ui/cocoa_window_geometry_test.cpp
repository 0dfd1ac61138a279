#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "lxsdk/ui/cocoa_window_geometry.h"
#include "lxsdk/ui/keyboard.h"

using lxsdk::math::_vec2;
using lxsdk::math::ivec4;
using lxsdk::ui::keyboard::key;
namespace style = lxsdk::ui::cocoa_style;
namespace code = lxsdk::ui::cocoa_key_code;

namespace {

TEST(CocoaWindowGeometry, StyleMaskPerFlagSet) {
    struct row {
        std::uint16_t flags;
        unsigned mask;
        char const* why;
    };
    std::vector<row> const rows{
        {0, style::titled | style::closable, "the plain window"},
        {2, style::closable, "popup: no title bar"},
        {8, style::titled | style::closable | style::resizable, "resizable"},
        {10, style::closable | style::resizable, "resizable popup"},
        {66, style::closable, "popup | topmost: topmost is a level, not a style"},
        {0x35, style::titled | style::closable, "borderless, caption and the boxes change nothing"},
    };
    for (auto const& r : rows)
        EXPECT_EQ(lxsdk::ui::cocoa_style_mask(r.flags), r.mask) << r.flags << ": " << r.why;
}

TEST(CocoaWindowGeometry, FlipTurnsTopLeftRectanglesIntoBottomLeftOnesAndBack) {
    ivec4 const toolkit{100, 50, 400, 300};
    EXPECT_EQ(lxsdk::ui::flip_rect(toolkit, 900), (ivec4{100, 550, 400, 300}));
    EXPECT_EQ(lxsdk::ui::flip_rect(lxsdk::ui::flip_rect(toolkit, 900), 900), toolkit);
    EXPECT_EQ(lxsdk::ui::flip_rect({0, 0, 10, 900}, 900), (ivec4{0, 0, 10, 900}));
}

TEST(CocoaWindowGeometry, FrameKeepsTheContentWhereCreationPutsIt) {
    struct row {
        ivec4 rect;
        _vec2<double> frame_size;
        _vec2<double> content_size;
        ivec4 frame;
        char const* why;
    };
    std::vector<row> const rows{
        {{100, 50, 400, 300}, {400, 300}, {400, 300}, {100, 550, 400, 300}, "no frame at all"},
        {{100, 50, 400, 300},
         {402, 325},
         {400, 300},
         {99, 549, 402, 325},
         "1-point sides and bottom, a 23-point title bar"},
        {{100, 50, 200, 100},
         {410, 330},
         {400, 300},
         {95, 745, 210, 130},
         "the frame's own size is read from the window, whatever size it asks for"},
        {{10, 20, 30, 40},
         {403.8, 326.9},
         {400, 300},
         {9, 839, 32, 66},
         "fractional frames are truncated: side 1, top 25"},
    };
    for (auto const& r : rows) {
        ivec4 const frame = lxsdk::ui::cocoa_frame_for(r.rect, 900, r.frame_size, r.content_size);
        EXPECT_EQ(frame, r.frame) << r.why;
        int const side = (frame.w - r.rect.w) / 2;
        // The content inside that frame starts at the toolkit's x and its top at H - y.
        EXPECT_EQ(frame.x + side, r.rect.x) << r.why;
        EXPECT_EQ(frame.y + side + r.rect.h, 900 - r.rect.y) << r.why;
    }
}

TEST(CocoaWindowGeometry, KeysReadFromTheVirtualKeyCodes) {
    struct row {
        key k;
        std::set<std::uint16_t> held;
        bool down;
        char const* why;
    };
    std::vector<row> const rows{
        {key::ctrl, {code::control}, true, "left Control"},
        {key::ctrl, {code::right_control}, false, "either Control is read from the left code"},
        {key::left_ctrl, {code::control}, true, "left Control alone"},
        {key::left_ctrl, {code::control, code::right_control}, false, "not with right Control"},
        {key::right_ctrl, {code::right_control}, true, "right Control"},
        {key::right_ctrl, {code::control}, false, "left Control is not the right one"},
        {key::shift, {code::shift}, true, "Shift"},
        {key::left_shift, {code::shift}, true, "left Shift alone"},
        {key::left_shift, {code::shift, code::right_shift}, false, "not with right Shift"},
        {key::right_shift, {code::right_shift}, true, "right Shift"},
        {key::shift, {code::control, code::command}, false, "other modifiers"},
        {key::alt, {code::command}, true, "Command is every alt key"},
        {key::left_alt, {code::command}, true, "Command is every alt key"},
        {key::right_alt, {code::command}, true, "left Command reads as right Alt too"},
        {key::right_alt, {}, false, "nothing held"},
        {key::space, {code::space}, true, "space"},
        {key::space, {code::tab}, false, "tab is not space"},
        {key::tab, {code::tab}, true, "tab"},
        {static_cast<key>(11), {code::tab, code::space, code::command}, false, "no such key"},
    };
    for (auto const& r : rows) {
        auto const held = [&r](std::uint16_t c) { return r.held.count(c) != 0; };
        EXPECT_EQ(lxsdk::ui::cocoa_key_down(r.k, held), r.down) << r.why;
    }
}

} // namespace
