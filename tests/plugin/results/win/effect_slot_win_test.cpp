// Result rows in a real window under real messages and the real cursor: hovering, the
// context menu (the real modal menu, read back and answered by a timer that fires inside
// its loop) and the colours a row is painted in.

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "plugin/results/effect_slot.h"
#include "tests/lxsdk/ui/widgets/win/paint_probe.h"
#include "tests/plugin/data/sample_effects.h"
#include "tests/support/win/menu_driver.h"
#include "tests/support/win/menu_lines.h"
#include "tests/support/win/shown_window.h"

using lxsdk::math::vec4;
using plugin_testing::make_effect;

namespace {

class FakeOwner final : public QuorvelInterface {
public:
    void add_entry(EffectInfo const& effect, bool to_blacklist) override {
        requests.push_back(std::string(to_blacklist ? "blacklist " : "favourite ") + effect.name);
    }
    void create_shortcut(EffectInfo const& effect) override {
        requests.push_back("create " + effect.name);
    }
    void replace_shortcut(EffectInfo const& effect, unsigned index) override {
        requests.push_back("replace " + std::to_string(index) + " " + effect.name);
    }
    std::vector<std::string> requests;
};

// What is done once the menu is up: read it and move the cursor if asked; then the driver
// dismisses it or chooses its last item.
struct menu_script {
    bool choose_last = false;
    POINT move_cursor_to{-1, -1};
    HWND seen = nullptr;
    RECT rect{};
    std::vector<std::string> lines;
    bool row_highlighted = false;
    // The row whose menu is up; its flag is cleared, as a leave while the menu is up would.
    EffectSlot* row = nullptr;
};
menu_script script;

void read_open_menu() {
    HWND const shown = FindWindowW(L"#32768", nullptr);
    if (script.row) {
        script.row_highlighted = script.row->menu_open;
        script.row->selected = false;
    }
    if (auto const menu = reinterpret_cast<HMENU>(SendMessageW(shown, MN_GETHMENU, 0, 0)))
        read_menu(menu, "", script.lines);
    if (script.move_cursor_to.x >= 0)
        place_cursor(script.move_cursor_to.x, script.move_cursor_to.y);
}

menu_driver::action script_answer() {
    return script.choose_last ? menu_driver::action::pick_last : menu_driver::action::dismiss;
}

// Two rows across the window: an effect at y 20 and a preset at y 40, 20 high.
class EffectSlotWin : public ShownWindow {
protected:
    void before_show() override {
        effect_row = make_row(effect, 20, true);
        preset_row = make_row(preset, 40, true);
    }

    std::unique_ptr<EffectSlot> make_row(EffectInfo const& info, int y, bool menu) {
        auto row = std::make_unique<EffectSlot>(&owner, menu);
        row->create(w.get_root_widget(), {0, y, 300, 20});
        row->effect = &info;
        row->set_background({0.2f, 0.2f, 0.2f, 1.0f});
        row->set_colors({0.0f, 1.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 1.0f, 1.0f});
        return row;
    }

    // A right-button press and release at a point of the client area with the timer armed;
    // answers whether a menu came up and keeps the row's flag as the release left it.
    bool right_click(int x, int y, EffectSlot* row) {
        script.seen = nullptr;
        script.lines.clear();
        script.row = row;
        cursor_settled_at(x, y);
        {
            menu_driver const driver(script_answer(), read_open_menu);
            send(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(x, y));
            send(WM_RBUTTONUP, 0, MAKELPARAM(x, y));
            selected_after = row->selected;
            script.seen = driver.seen();
            script.rect = driver.rect();
        }
        pump();
        return script.seen != nullptr;
    }

    EffectInfo const effect = make_effect(3, "Blur & Sharpen", "Blur & Sharpen");
    EffectInfo const preset = make_effect(-1, "Blur Fade", "");
    FakeOwner owner;
    std::unique_ptr<EffectSlot> effect_row, preset_row;
    bool selected_after = false;
};

TEST_F(EffectSlotWin, HoverSelectsTheRowUnderTheCursorAndLeavingClearsOnlyItsFlag) {
    cursor_at(100, 30);
    EXPECT_TRUE(effect_row->selected);
    EXPECT_EQ(owner.selected_slot, effect_row.get());

    cursor_at(100, 50);
    EXPECT_FALSE(effect_row->selected);
    EXPECT_TRUE(preset_row->selected);
    EXPECT_EQ(owner.selected_slot, preset_row.get());

    cursor_at(100, 150);
    EXPECT_FALSE(preset_row->selected);
    EXPECT_EQ(owner.selected_slot, preset_row.get());
}

TEST_F(EffectSlotWin, TheRightReleaseOpensTheRealMenuAtTheCursor) {
    script = {};
    effect_row->shortcut_labels = {"Fas", "B&W"};
    ASSERT_TRUE(right_click(100, 30, effect_row.get()));
    std::vector<std::string> const expected{"2 Blur && Sharpen (disabled)",
                                            "----",
                                            "4 Add to Favorites",
                                            "6 Create Shortcut",
                                            "Replace Shortcut",
                                            "  62 1. Fas",
                                            "  63 2. B&&W",
                                            "5 Blacklist"};
    EXPECT_EQ(script.lines, expected) << "commands are the ids plus one";
    EXPECT_TRUE(script.row_highlighted) << "the row draws highlighted while its menu is up";
    EXPECT_EQ(script.rect.left, left + 100);
    EXPECT_EQ(script.rect.top, top + 30);
    EXPECT_TRUE(owner.requests.empty());
    EXPECT_TRUE(selected_after) << "the cursor is still on the row";
    EXPECT_FALSE(effect_row->menu_open);
}

TEST_F(EffectSlotWin, NoMenuWithoutTheRightButtonOrOnARowWithoutAMenu) {
    script = {};
    auto const picker_row = make_row(effect, 100, false);
    EXPECT_FALSE(right_click(100, 110, picker_row.get()));

    cursor_at(100, 30);
    {
        menu_driver const driver(menu_driver::action::dismiss);
        send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 30));
        send(WM_LBUTTONUP, 0, MAKELPARAM(100, 30));
        send(WM_MBUTTONDOWN, MK_MBUTTON, MAKELPARAM(100, 30));
        send(WM_MBUTTONUP, 0, MAKELPARAM(100, 30));
        EXPECT_EQ(driver.seen(), nullptr);
    }
    EXPECT_TRUE(owner.requests.empty());
}

TEST_F(EffectSlotWin, DismissingHighlightsAgainOnlyWhileTheCursorIsOnTheRow) {
    struct dismiss_case {
        POINT cursor_during_menu; // client position; -1 keeps it
        bool selected;
    };
    dismiss_case const cases[] = {
        {{-1, -1}, true},
        {{200, 35}, true},
        {{100, 150}, false},
        {{100, 40}, false}, // the bottom edge, where the preset row starts
    };
    for (dismiss_case const& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.cursor_during_menu.x << ", " << c.cursor_during_menu.y);
        script = {};
        if (c.cursor_during_menu.x >= 0)
            script.move_cursor_to = {left + c.cursor_during_menu.x, top + c.cursor_during_menu.y};
        ASSERT_TRUE(right_click(100, 30, effect_row.get()));
        EXPECT_EQ(selected_after, c.selected);
        EXPECT_TRUE(owner.requests.empty()) << "dismissing changes no list";
    }
}

TEST_F(EffectSlotWin, ChoosingAnItemReachesTheOwner) {
    script = {};
    script.choose_last = true;
    ASSERT_TRUE(right_click(100, 30, effect_row.get()));
    EXPECT_EQ(owner.requests, std::vector<std::string>{"blacklist Blur & Sharpen"});
}

// The brightest pixel of the row's text area and the colour the row is filled with.
struct row_pixels {
    offscreen_target::pixel fill;
    bool white_text = false;
    bool green_text = false;
};

row_pixels probe(painted_window const& picture, int row_top) {
    row_pixels found{picture.at(20, row_top + 10)};
    for (int y = row_top + 2; y < row_top + 18; ++y) {
        for (int x = 42; x < 140; ++x) {
            auto const p = picture.at(x, y);
            found.white_text = found.white_text || (p.r > 230 && p.g > 230 && p.b > 230);
            found.green_text = found.green_text || (p.g > 200 && p.r < 80 && p.b < 80);
        }
    }
    return found;
}

TEST_F(EffectSlotWin, HighlightIsRedForPresetsBlueForEffectsWithWhiteText) {
    struct paint_case {
        bool selected;
        int r, g, b;
        bool white;
    };
    paint_case const effect_cases[] = {{true, 0, 113, 188, true}, {false, 51, 51, 51, false}};
    paint_case const preset_cases[] = {{true, 192, 23, 21, true}, {false, 51, 51, 51, false}};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        effect_row->selected = effect_cases[i].selected;
        preset_row->selected = preset_cases[i].selected;
        painted_window const picture(w);
        for (auto [row_top, c] : {std::pair{20, effect_cases[i]}, std::pair{40, preset_cases[i]}}) {
            row_pixels const found = probe(picture, row_top);
            EXPECT_TRUE(same_colour(found.fill, c.r, c.g, c.b))
                << "row at " << row_top << ": " << found.fill.r << ", " << found.fill.g << ", "
                << found.fill.b;
            EXPECT_EQ(found.white_text, c.white) << "row at " << row_top;
            EXPECT_EQ(found.green_text, !c.white) << "row at " << row_top;
        }
    }
}

} // namespace
