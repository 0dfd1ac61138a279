// The message popup's layout from its text and button type, measured by the headless
// drawer's rule (Tahoma 12: a code point is 6 units wide, a line 15 high, plus one unit each
// way), and what it paints.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "lxsdk/ui/widgets/message_popup.h"
#include "tests/support/headless/recorded_paint.h"

using lxsdk::math::ivec4;
using lxsdk::math::vec4;
using lxsdk::ui::drawn_operation;
using lxsdk::ui::MessagePopup;
using lxsdk::ui::msg_button_type;

namespace {

struct placed_button {
    std::string caption;
    ivec4 rect;
};

TEST(MessagePopupLayout, GrowsToItsTextAndPlacesTheButtonsAtTheBottomRight) {
    struct row {
        char const* why;
        std::string text;
        msg_button_type type;
        int width;
        int height;
        std::vector<placed_button> buttons;
    };
    row const rows[] = {
        {"a short line: the width for three buttons, the height of one line plus 90",
         "Sure?",
         msg_button_type::ok_cancel,
         360,
         106,
         {{"OK", {130, 56, 100, 30}}, {"Cancel", {240, 56, 100, 30}}}},
        {"a line of 60 code points (361 wide) widens the popup by it plus 40",
         std::string(60, 'w'),
         msg_button_type::yes_no,
         401,
         106,
         {{"Yes", {171, 56, 100, 30}}, {"No", {281, 56, 100, 30}}}},
        {"three paragraphs stay five lines; a single OK sits where the second button would",
         "One.\n\nTwo.\n\nThree.",
         msg_button_type::ok,
         360,
         166,
         {{"OK", {240, 116, 100, 30}}}},
        {"no text: margins, gaps and the buttons only",
         "",
         msg_button_type::ok,
         360,
         90,
         {{"OK", {240, 40, 100, 30}}}},
    };
    for (row const& r : rows) {
        MessagePopup popup;
        popup.create(nullptr, "Question", r.text, r.type);

        ivec4 const window_rect = popup.native_window->get_rect();
        EXPECT_EQ(window_rect.w, r.width) << r.why;
        EXPECT_EQ(window_rect.h, r.height) << r.why;
        int const text_height = r.height - 90;
        EXPECT_EQ(popup.text_rect, (ivec4{20, 20, r.width - 40, text_height})) << r.why;
        EXPECT_EQ(popup.dont_show_box.rect, (ivec4{20, 30 + text_height, r.width, 0})) << r.why;

        std::vector<placed_button> got{{popup.first_button.caption, popup.first_button.rect}};
        if (popup.second_button.created)
            got.push_back({popup.second_button.caption, popup.second_button.rect});
        ASSERT_EQ(got.size(), r.buttons.size()) << r.why;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].caption, r.buttons[i].caption) << r.why;
            EXPECT_EQ(got[i].rect, r.buttons[i].rect) << r.why;
        }
        EXPECT_EQ(popup.focused, &popup.first_button) << r.why << ": Enter answers the first";
    }
}

TEST(MessagePopupLayout, TheCheckBoxIsThereButNeverShown) {
    MessagePopup popup;
    popup.create(nullptr, "Question", "Sure?", msg_button_type::yes_no);
    EXPECT_TRUE(popup.dont_show_box.created);
    EXPECT_FALSE(popup.dont_show_box.is_visible());
    EXPECT_FALSE(popup.dont_show_box.state);
    EXPECT_EQ(popup.dont_show_box.caption, "Do not show this again");
}

TEST(MessagePopupDraw, PaintsItsOwnCopyOfTheTextAlignedAsAsked) {
    struct row {
        int text_align;
        lxsdk::ui::text_align expected;
    };
    row const rows[] = {
        {0, lxsdk::ui::text_align::left},
        {1, lxsdk::ui::text_align::center},
        {2, lxsdk::ui::text_align::right},
        {7, lxsdk::ui::text_align::center},
    };
    for (row const& r : rows) {
        MessagePopup popup;
        {
            // Long enough to live on the heap, and gone before the popup paints.
            auto message = std::make_unique<std::string>("The installation failed!\n\nRetry?");
            popup.create(nullptr, "Failed", *message, msg_button_type::yes_no);
        }
        popup.text_align = r.text_align;
        lxsdk::ui::widget& root = popup.get_root_widget();
        // The root's own drawing, without the buttons inside it.
        std::vector<drawn_operation> const drawn = recorded_paint(root, false);
        ASSERT_EQ(drawn.size(), 2u) << r.text_align;
        EXPECT_EQ(drawn[0].rect, (ivec4{0, 0, root.rect.w, root.rect.h}));
        EXPECT_EQ(drawn[0].color, (vec4{0.2313f, 0.2313f, 0.2549f, 1.0f}));
        drawn_operation const& text = drawn[1];
        EXPECT_EQ(text.text, "The installation failed!\n\nRetry?");
        EXPECT_EQ(text.rect, popup.text_rect);
        EXPECT_EQ(text.color, (vec4{0.882f, 0.882f, 0.882f, 1.0f}));
        EXPECT_EQ(text.font_family, "Tahoma");
        EXPECT_EQ(text.font_size, 12.0f);
        EXPECT_EQ(text.weight, lxsdk::ui::font_weight::normal);
        EXPECT_EQ(text.align, r.expected) << r.text_align;
        EXPECT_EQ(text.valign, lxsdk::ui::text_valign::top);
    }
}

} // namespace
