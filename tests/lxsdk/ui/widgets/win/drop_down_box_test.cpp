// The drop-down box in a real window: its menu is the real modal menu, driven by a timer that
// fires inside the menu's loop; looks are read back from an offscreen paint.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "lxsdk/ui/widgets/drop_down_box.h"
#include "lxsdk/ui/win/native_popup_menu.h"
#include "tests/lxsdk/ui/widgets/border_states.h"
#include "tests/lxsdk/ui/widgets/win/frame_strip.h"
#include "tests/lxsdk/ui/widgets/win/paint_probe.h"
#include "tests/support/win/at_144_dpi.h"
#include "tests/support/win/shown_window.h"

using lxsdk::math::ivec4;
using lxsdk::ui::DropDownBox;
using lxsdk::ui::event_type;
using lxsdk::ui::focus_cause;
using lxsdk::ui::image_stream;

namespace {

// What the timer does once the menu is up: nothing chosen, or the n-th item (from 1) by as
// many Down presses and Enter.
struct menu_script {
    int pick = 0;
    HWND seen = nullptr;
    RECT rect{};
};
menu_script script;

void CALLBACK drive_menu(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND const shown = FindWindowW(L"#32768", nullptr);
    if (!shown || !IsWindowVisible(shown))
        return; // not up yet; the next tick tries again
    KillTimer(nullptr, timer);
    script.seen = shown;
    GetWindowRect(shown, &script.rect);
    if (script.pick == 0) {
        EndMenu();
        return;
    }
    for (int i = 0; i < script.pick; ++i)
        PostMessageW(shown, WM_KEYDOWN, VK_DOWN, 0);
    PostMessageW(shown, WM_KEYDOWN, VK_RETURN, 0);
}

// Runs `open` with the timer armed; answers whether a menu came up.
template <class Open>
bool with_menu(int pick, Open open) {
    script = {pick, nullptr, {}};
    UINT_PTR const timer = SetTimer(nullptr, 0, 20, drive_menu);
    open();
    KillTimer(nullptr, timer);
    return script.seen != nullptr;
}

UINT checked_state(DropDownBox const& box, int id) {
    auto const& item = box.menu.get_native().items.at(static_cast<std::uint32_t>(id) + 1);
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_STATE;
    GetMenuItemInfoW(item.container, item.command, FALSE, &info);
    return info.fState & MFS_CHECKED;
}

// A bound box of 150×25 at (10, 20) in a panel at (31, 40), so at (41, 60) in the window; its
// bottom-left corner is (41, 85). Items 0, 5 and 9; item 5 is chosen.
class DropDownWin : public ShownWindow {
protected:
    void SetUp() override {
        ShownWindow::SetUp();
        panel.create(w.get_root_widget(), {31, 40, 220, 100});
        box.create(panel, {10, 20, 150, 25});
        box.add_item(0, "zero");
        box.add_item(5, "five");
        box.add_item(9, "nine");
        box.set_pointer(&bound);
        events.listen(box, "box", {event_type::value_changed});
    }

    event_recorder::log_type changes(std::size_t n) {
        return event_recorder::log_type(
            n, entry("box", event_type::value_changed, reinterpret_cast<std::uintptr_t>(&bound)));
    }

    lxsdk::ui::widget panel;
    DropDownBox box;
    int bound = 5;
};

TEST_F(DropDownWin, TheMenuOpensUnderTheBoxAndItsChoiceIsSelected) {
    enum class opener { click, space };
    struct row {
        char const* why;
        opener how;
        int pick;
        int selected;
        std::size_t changes;
    };
    row const rows[] = {
        {"a click, the first item", opener::click, 1, 0, 1},
        {"Space, the last item", opener::space, 3, 2, 1},
        {"dismissed", opener::click, 0, 1, 0},
        {"the item already chosen is reported again", opener::space, 2, 1, 1},
    };
    for (row const& r : rows) {
        box.set_selected(5);
        events.take();
        bool const shown = with_menu(r.pick, [&] {
            if (r.how == opener::click) {
                cursor_at(100, 70);
                send(WM_LBUTTONDOWN);
                send(WM_LBUTTONUP);
            } else {
                w.set_focus(&box, focus_cause::program);
                send(WM_KEYDOWN, VK_SPACE);
                send(WM_KEYUP, VK_SPACE);
            }
        });
        ASSERT_TRUE(shown) << r.why;
        EXPECT_EQ(script.rect.left, left + 41) << r.why;
        EXPECT_EQ(script.rect.top, top + 85) << r.why;
        EXPECT_EQ(box.selected, r.selected) << r.why;
        EXPECT_EQ(bound, box.items[static_cast<std::size_t>(r.selected)].id) << r.why;
        EXPECT_EQ(events.take(), changes(r.changes)) << r.why;
    }
}

TEST_F(DropDownWin, OnlyALeftPressOrASpaceReleaseOfAnEnabledBoxOpensTheMenu) {
    struct row {
        char const* why;
        UINT message;
        WPARAM key;
        bool enabled;
    };
    row const rows[] = {
        {"right button", WM_RBUTTONDOWN, 0, true},
        {"middle button", WM_MBUTTONDOWN, 0, true},
        {"Space pressed, not released", WM_KEYDOWN, VK_SPACE, true},
        {"Enter released", WM_KEYUP, VK_RETURN, true},
        {"left button on a disabled box", WM_LBUTTONDOWN, 0, false},
        {"Space on a disabled box", WM_KEYUP, VK_SPACE, false},
    };
    for (row const& r : rows) {
        box.enable(r.enabled);
        cursor_at(100, 70);
        w.set_focus(&box, focus_cause::program);
        // A menu that did open would stay up until the timer dismisses it.
        EXPECT_FALSE(with_menu(0, [&] { send(r.message, r.key); })) << r.why;
    }
    EXPECT_TRUE(events.take().empty());
}

TEST_F(DropDownWin, OnlyTheChosenItemIsTickedInTheMenu) {
    for (int id : {9, 0, 0, 5}) {
        box.set_selected(id);
        for (int item : {0, 5, 9})
            EXPECT_EQ(checked_state(box, item), item == id ? UINT{MFS_CHECKED} : 0u)
                << "chosen " << id << ", item " << item;
    }
}

// Fills, arrow frames, borders and text, painted. The box lies at (41, 60), 150×25, so its
// button part is 30 wide, from x 161.
class DropDownLook : public DropDownWin {
protected:
    void SetUp() override {
        DropDownWin::SetUp();
        box.theme.set_theme_style("dropdown_button_image", image_stream{});
    }

    // The default theme fills with gradients.
    void flat(std::uint32_t text, std::uint32_t text_hover, std::uint32_t button,
              std::uint32_t button_hover) {
        box.theme.set_theme_style("dropdown_gradient_text", false);
        box.theme.set_theme_style("dropdown_text_part_color", colour_of(text));
        box.theme.set_theme_style("dropdown_text_part_color_hover", colour_of(text_hover));
        box.theme.set_theme_style("dropdown_button_part_color", colour_of(button));
        box.theme.set_theme_style("dropdown_button_part_color_hover", colour_of(button_hover));
    }
};

TEST_F(DropDownLook, OneFlagChoosesGradientsForBothPartsElseFlatColoursPairedWithHover) {
    constexpr std::uint32_t t = 0x202020, th = 0x404040, b = 0x606060, bh = 0x808080;
    flat(t, th, b, bh);
    box.theme.set_theme_style("dropdown_gradient_text_1", colour_of(0xFF0000));
    box.theme.set_theme_style("dropdown_gradient_text_2", colour_of(0x0000FF));
    box.theme.set_theme_style("dropdown_gradient_button_1", colour_of(0x00FF00));
    box.theme.set_theme_style("dropdown_gradient_button_2", colour_of(0xFF00FF));
    box.items.clear(); // no text over the probes
    box.selected = -1;
    struct row {
        char const* why;
        bool gradient_text, gradient_button, hovered;
        std::uint32_t text_top, text_bottom, button_top, button_bottom; // 0: a gradient
    };
    row const rows[] = {
        {"at rest: the keys ending in _hover", false, false, false, th, th, bh, bh},
        {"hovered: the plain keys", false, false, true, t, t, b, b},
        {"the button's own flag plays no part", false, true, false, th, th, bh, bh},
        {"gradients", true, false, false, 0, 0, 0, 0},
        {"gradients whatever the hover", true, true, true, 0, 0, 0, 0},
    };
    for (row const& r : rows) {
        box.theme.set_theme_style("dropdown_gradient_text", r.gradient_text);
        box.theme.set_theme_style("dropdown_gradient_button", r.gradient_button);
        box.hovered = r.hovered;
        painted_window const shot(w);
        if (r.text_top != 0) {
            EXPECT_EQ(rgb_at(shot, 100, 62), r.text_top) << r.why;
            EXPECT_EQ(rgb_at(shot, 100, 82), r.text_bottom) << r.why;
            EXPECT_EQ(rgb_at(shot, 175, 62), r.button_top) << r.why;
            EXPECT_EQ(rgb_at(shot, 175, 82), r.button_bottom) << r.why;
            continue;
        }
        auto const text_top = shot.at(100, 61), bottom = shot.at(100, 83);
        EXPECT_GT(text_top.r, text_top.b + 100) << r.why << ": red at the top of the text part";
        EXPECT_GT(bottom.b, bottom.r + 100) << r.why << ": blue at its bottom";
        auto const button_top = shot.at(175, 61), button_bottom = shot.at(175, 83);
        EXPECT_GT(button_top.g, button_top.r + 100) << r.why << ": green at the button's top";
        EXPECT_GT(button_bottom.r, button_bottom.g + 100) << r.why << ": magenta at its bottom";
    }
}

TEST_F(DropDownLook, TheArrowIsCentredInTheButtonAndShowsFrameTwoWhileHovered) {
    std::vector<std::uint8_t> const png = frame_strip(10, 10, {0xFF0000, 0x00FF00});
    flat(0, 0, 0, 0);
    struct row {
        char const* why;
        std::uint32_t frames;
        bool hovered;
        int probe_y;
        std::uint32_t expected;
    };
    // The frame's top: (25 - frame height) / 2 below the box's top at 60.
    row const rows[] = {
        {"two frames at rest", 2, false, 67 + 5, 0xFF0000},
        {"two frames hovered", 2, true, 67 + 5, 0x00FF00},
        {"one frame hovered: the top half", 1, true, 62 + 5, 0xFF0000},
        {"one frame: the whole strip", 1, true, 62 + 15, 0x00FF00},
        {"no frames counts as one", 0, true, 62 + 5, 0xFF0000},
    };
    for (row const& r : rows) {
        box.theme.set_theme_style("dropdown_button_image", stream_of(png, r.frames));
        box.arrow.unload();
        box.hovered = r.hovered;
        painted_window const shot(w);
        EXPECT_EQ(rgb_at(shot, 161 + 10 + 5, r.probe_y), r.expected) << r.why;
        EXPECT_EQ(rgb_at(shot, 161 + 9, r.probe_y), 0u) << r.why << ": the arrow starts at 171";
        EXPECT_EQ(rgb_at(shot, 161 + 20, r.probe_y), 0u) << r.why << ": and is 10 wide";
    }
}

TEST_F(DropDownLook, TheBorderShowsHoverOverFocus) {
    box.theme.set_theme_style("dropdown_border_color_normal", colour_of(border_colours.normal));
    box.theme.set_theme_style("dropdown_border_color_hover", colour_of(border_colours.hover));
    box.theme.set_theme_style("dropdown_border_color_focus", colour_of(border_colours.focus));
    for (border_state const& r : border_states) {
        box.hovered = r.hovered;
        w.set_focus(r.focused ? static_cast<lxsdk::ui::widget*>(&box) : &panel,
                    focus_cause::program);
        painted_window const shot(w);
        EXPECT_EQ(rgb_at(shot, 41, 72), r.expected) << r.why;
        EXPECT_EQ(rgb_at(shot, 190, 72), r.expected) << r.why << ": the right edge";
    }
}

TEST_F(DropDownLook, TheChosenTextIsDrawnAlignedByTheTheme) {
    flat(0, 0, 0, 0);
    box.theme.set_theme_style("dropdown_font_color", colour_of(0xFFFFFF));
    // The text area is inset by the margins and ends before the button: x 46 to 156.
    ivec4 const left_half{47, 62, 50, 21}, right_half{105, 62, 50, 21};
    struct row {
        char const* why;
        int align; // 0 left, 2 right
        bool items;
        bool left_lit, right_lit;
    };
    row const rows[] = {
        {"left aligned", 0, true, true, false},
        {"right aligned", 2, true, false, true},
        {"nothing chosen, nothing drawn", 0, false, false, false},
    };
    for (row const& r : rows) {
        box.theme.set_theme_style("dropdown_text_align", std::int32_t{r.align});
        if (!r.items) {
            box.items.clear();
            box.selected = -1;
        }
        painted_window const shot(w);
        EXPECT_EQ(brightest_in(shot, left_half) > 150, r.left_lit) << r.why;
        EXPECT_EQ(brightest_in(shot, right_half) > 150, r.right_lit) << r.why;
    }
}

// The menu at 144 dpi (1.5 device pixels per unit), in a window of its own.
using Dpi144DropDownBox = At144Dpi<>;

TEST_F(Dpi144DropDownBox, TheMenuCornerIsScaledWithRoundingAndMovedByTheClientOrigin) {
    lxsdk::ui::window w;
    w.create("drop-down", {100, 100, 300, 200}, lxsdk::ui::window_flags::popup);
    w.show(true);
    lxsdk::ui::widget panel;
    panel.create(w.get_root_widget(), {31, 40, 220, 100});
    DropDownBox box;
    box.create(panel, {10, 20, 150, 25});
    int bound = 0;
    box.set_pointer(&bound);
    box.add_item(0, "zero");
    box.add_item(1, "one");
    w.set_focus(&box, focus_cause::program);
    ASSERT_TRUE(with_menu(
        2, [&] { SendMessageW(static_cast<HWND>(w.native_window->hwnd), WM_KEYUP, VK_SPACE, 0); }));
    // The corner (41, 85) is (61.5, 127.5) pixels, rounded away from zero, after the client
    // origin at (150, 150).
    EXPECT_EQ(script.rect.left, 150 + 62);
    EXPECT_EQ(script.rect.top, 150 + 128);
    EXPECT_EQ(bound, 1);
}

} // namespace
