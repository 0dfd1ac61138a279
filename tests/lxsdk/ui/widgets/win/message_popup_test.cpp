// The message popup run modally over a shown owner: its answers to the buttons, the keys and
// the close box, its size from real text and where it opens.

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lxsdk/ui/drawer.h"
#include "lxsdk/ui/widgets/message_popup.h"
#include "tests/support/win/modal_popup_test.h"

using lxsdk::ui::MessagePopup;
using lxsdk::ui::msg_button_type;

namespace {

// The owner is the shown window at (50, 50), wide enough that a wide popup centred on it
// stays on the screen.
class MessagePopupWin : public ModalPopupTest {
protected:
    MessagePopupWin() : ModalPopupTest(800, 400) {}
};

TEST_F(MessagePopupWin, TheFirstButtonAnswersOneAndEverythingElseZero) {
    enum class input { first, second, enter, tab_enter, escape, other_keys_then_escape, close };
    struct row {
        char const* why;
        msg_button_type type;
        input given;
        int expected;
    };
    row const rows[] = {
        {"OK alone, clicked", msg_button_type::ok, input::first, 1},
        {"OK alone, Enter right after opening: the focus is on it", msg_button_type::ok,
         input::enter, 1},
        {"OK alone, Escape", msg_button_type::ok, input::escape, 0},
        {"OK alone, the close box", msg_button_type::ok, input::close, 0},
        {"OK of OK and Cancel", msg_button_type::ok_cancel, input::first, 1},
        {"Cancel", msg_button_type::ok_cancel, input::second, 0},
        {"Tab to Cancel, then Enter", msg_button_type::ok_cancel, input::tab_enter, 0},
        {"OK and Cancel, the close box", msg_button_type::ok_cancel, input::close, 0},
        {"Yes", msg_button_type::yes_no, input::first, 1},
        {"No", msg_button_type::yes_no, input::second, 0},
        {"Yes and No, Escape", msg_button_type::yes_no, input::escape, 0},
        {"other keys do nothing", msg_button_type::yes_no, input::other_keys_then_escape, 0},
        {"Yes and No, the close box", msg_button_type::yes_no, input::close, 0},
    };
    for (row const& r : rows) {
        MessagePopup popup;
        popup.create(&w, "Question", "Do you want to retry?", r.type);
        owner_enabled_at_click = true;
        bool const clicked = r.given == input::first || r.given == input::second;
        int const result = answer(popup, [&] {
            switch (r.given) {
            case input::first:
                click(popup, popup.first_button);
                break;
            case input::second:
                click(popup, popup.second_button);
                break;
            case input::enter:
                key(popup, VK_RETURN);
                break;
            case input::tab_enter:
                PostMessageW(hwnd_of(popup), WM_CHAR, '\t', 0);
                key(popup, VK_RETURN);
                break;
            case input::escape:
                key(popup, VK_ESCAPE);
                break;
            case input::other_keys_then_escape:
                key(popup, 'Y');
                key(popup, VK_SPACE);
                key(popup, VK_ESCAPE);
                break;
            case input::close:
                PostMessageW(hwnd_of(popup), WM_CLOSE, 0, 0);
                break;
            }
        });
        EXPECT_EQ(result, r.expected) << r.why;
        EXPECT_FALSE(IsWindowVisible(hwnd_of(popup))) << r.why;
        if (clicked) {
            EXPECT_FALSE(owner_enabled_at_click) << r.why << ": the owner waits";
        }
        EXPECT_TRUE(IsWindowEnabled(hwnd())) << r.why << ": the owner is usable again";
    }
}

TEST_F(MessagePopupWin, SizesItselfToItsTextAndOpensCentredOnItsOwner) {
    RECT const owner = screen_rect_of(w);
    struct row {
        char const* why;
        std::string text;
        bool wider;
        int lines; // at least
    };
    row const rows[] = {
        {"a short line: the narrowest popup", "Sure?", false, 1},
        {"a long line widens it", std::string(80, 'w'), true, 1},
        {"paragraphs keep their lines and blank lines, unwrapped",
         "The installation failed!\n\nUnable to copy the file.\n\nDo you want to retry?", false, 5},
    };
    for (row const& r : rows) {
        MessagePopup popup;
        popup.create(&w, "Question", r.text, msg_button_type::yes_no);
        RECT client{};
        int const result = answer(popup, [&] {
            GetClientRect(hwnd_of(popup), &client);
            key(popup, VK_ESCAPE);
        });
        ASSERT_EQ(result, 0) << r.why;

        EXPECT_EQ(client.right, popup.text_rect.w + 40) << r.why;
        EXPECT_EQ(client.right == 360, !r.wider) << r.why;
        EXPECT_EQ(client.bottom, popup.text_rect.h + 90) << r.why;
        lxsdk::ui::drawer& d = *popup.drawer;
        d.set_text_font("Tahoma", 12.0f, lxsdk::ui::font_weight::normal,
                        lxsdk::ui::font_style::normal);
        int const line = d.calc_text_size("Sure?", {0, 0}).y;
        EXPECT_GE(popup.text_rect.h, r.lines * (line - 1)) << r.why;
        EXPECT_LT(popup.text_rect.h, (r.lines + 1) * line) << r.why << ": nothing wrapped";
        EXPECT_EQ(popup.get_root_widget().rect.w, client.right) << r.why;
        EXPECT_EQ(popup.second_button.rect.x + 100 + 20, client.right) << r.why;

        // The toolkit centres the client size; the frame hangs to the right and below.
        RECT const placed = screen_rect_of(popup);
        EXPECT_EQ(placed.left, owner.left + (owner.right - owner.left - client.right) / 2) << r.why;
        EXPECT_EQ(placed.top, owner.top + (owner.bottom - owner.top - client.bottom) / 2) << r.why;
        EXPECT_EQ(GetWindow(hwnd_of(popup), GW_OWNER), hwnd()) << r.why;
    }
}

} // namespace
