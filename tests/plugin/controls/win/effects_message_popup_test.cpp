// The message popup run modally over a shown owner: its answers to the buttons and keys, where
// it opens and its size.

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "plugin/controls/color_scheme.h"
#include "plugin/controls/effects_message_popup.h"
#include "tests/support/win/modal_popup_test.h"

using lxsdk::math::_vec2;

namespace {

// The owner is the shown window at (50, 50), 300 x 200.
class EffectsMessagePopupWin : public ModalPopupTest {
protected:
    void SetUp() override {
        ModalPopupTest::SetUp();
        dark.fill(0);
    }

    // Each popup is given a pointer to this scheme; as a member of the fixture it outlives the
    // popups made in the test bodies.
    ColorScheme dark;
};

TEST_F(EffectsMessagePopupWin, YesAnswersOneAndNoOrEscapeZero) {
    enum class input { yes_click, no_click, escape, enter_at_once, other_key_then_escape };
    struct row {
        char const* why;
        input given;
        int expected;
    };
    row const rows[] = {
        {"a click on Yes", input::yes_click, 1},
        {"a click on No", input::no_click, 0},
        {"Escape", input::escape, 0},
        {"Enter right after opening: the focus is on Yes", input::enter_at_once, 1},
        {"any other key does nothing", input::other_key_then_escape, 0},
    };
    for (row const& r : rows) {
        // Each row needs a fresh popup, because an answer ends the modal run and hides the window.
        EffectsMessagePopup popup(&w, {120, 140}, &dark, "Question", "Delete the captures?");
        int const result = answer(popup, [&] {
            switch (r.given) {
            case input::yes_click:
                click(popup, popup.yes_button);
                break;
            case input::no_click:
                click(popup, popup.no_button);
                break;
            case input::escape:
                key(popup, VK_ESCAPE);
                break;
            case input::enter_at_once:
                // Nothing is clicked or tabbed to first, so only the focus the popup opens with
                // can decide the answer.
                key(popup, VK_RETURN);
                break;
            case input::other_key_then_escape:
                // Neither Y nor the space bar may close the popup. If one of them answered Yes,
                // the result would be 1 instead of the 0 that the closing Escape gives.
                key(popup, 'Y');
                key(popup, VK_SPACE);
                key(popup, VK_ESCAPE);
                break;
            }
        });
        EXPECT_EQ(result, r.expected) << r.why;
        EXPECT_FALSE(IsWindowVisible(hwnd_of(popup))) << r.why;
        // A modal window disables its owner while it runs. An owner left disabled would take no
        // mouse or keyboard input.
        EXPECT_TRUE(IsWindowEnabled(hwnd())) << r.why << ": the owner is usable again";
    }
}

// The position (0, 0) stands for "centre me", so it cannot be used to ask for the screen's own
// corner.
TEST_F(EffectsMessagePopupWin, OpensCentredOnItsOwnerAtTheOriginElseWhereAsked) {
    RECT const owner = screen_rect_of(w);
    struct row {
        char const* why;
        _vec2<int> position;
        std::string message;
        _vec2<int> expected; // the window's top-left corner on the screen
    };
    // With the owner at (50, 50) the first row expects (40, 105): 50 + (300 - 320) / 2 and 50 +
    // (200 - 90) / 2. The popup is wider than its owner and sticks out by 10 on each side.
    row const rows[] = {
        {"at (0, 0): centred on the owner",
         {0, 0},
         "Sure?",
         {owner.left + (300 - 320) / 2, owner.top + (200 - 90) / 2}},
        {"elsewhere: kept", {200, 300}, "Sure?", {200, 300}},
        {"a long message changes no size",
         {10, 20},
         std::string(400, 'w') + " and more words to wrap over several lines",
         {10, 20}},
    };
    for (row const& r : rows) {
        EffectsMessagePopup popup(&w, r.position, &dark, "Question", r.message);
        int const result = answer(popup, [&] { key(popup, VK_ESCAPE); });
        EXPECT_EQ(result, 0) << r.why;

        // The window is hidden by now but still exists as long as the popup object does, so its
        // place, size and owner can be read after the answer.
        RECT const placed = screen_rect_of(popup);
        EXPECT_EQ(placed.left, r.expected.x) << r.why;
        EXPECT_EQ(placed.top, r.expected.y) << r.why;
        RECT client{};
        // A client rectangle starts at (0, 0), so right and bottom are the width and the height,
        // without any frame.
        GetClientRect(hwnd_of(popup), &client);
        EXPECT_EQ(client.right, 320) << r.why;
        EXPECT_EQ(client.bottom, 90) << r.why;
        EXPECT_EQ(GetWindow(hwnd_of(popup), GW_OWNER), hwnd()) << r.why;
    }
}

} // namespace
