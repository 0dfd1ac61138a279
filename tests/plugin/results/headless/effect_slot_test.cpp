// Result rows in a window of the headless backend: what the owner hears from hovering and
// from the context menu (whose answer the tests choose), and the exact calls a row draws.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "lxsdk/ui/drawer.h"
#include "lxsdk/ui/event_manager.h"
#include "lxsdk/ui/headless/input_stand_in.h"
#include "lxsdk/ui/headless/native_drawer.h"
#include "lxsdk/ui/headless/native_popup_menu.h"
#include "lxsdk/ui/window.h"
#include "plugin/results/effect_slot.h"
#include "plugin/results/header_slot.h"
#include "tests/plugin/data/sample_effects.h"
#include "tests/support/scoped_hook.h"

using lxsdk::math::ivec4;
using lxsdk::math::vec4;
using lxsdk::ui::drawn_operation;
using lxsdk::ui::event_manager;
using lxsdk::ui::event_type;
using plugin_testing::named;
using plugin_testing::sample_effects;
namespace stand_in = lxsdk::ui::stand_in;

namespace {

using chooser_setting =
    scoped_setting<stand_in::menu_chooser, stand_in::menu_chooser (*)(stand_in::menu_chooser)>;

constexpr std::uint64_t left_button = 0;
constexpr std::uint64_t right_button = 2;

// Records what a row asks for and, when told to, destroys the row inside the request, as a
// new search does.
class FakeOwner final : public QuorvelInterface {
public:
    void add_entry(EffectInfo const& effect, bool to_blacklist) override {
        heard(std::string(to_blacklist ? "blacklist " : "favourite ") + effect.name);
    }
    void create_shortcut(EffectInfo const& effect) override { heard("create " + effect.name); }
    void replace_shortcut(EffectInfo const& effect, unsigned index) override {
        heard("replace " + std::to_string(index) + " " + effect.name);
    }

    void heard(std::string request) {
        requests.push_back(std::move(request));
        if (destroy_on_request)
            destroy_on_request->reset();
    }

    std::vector<std::string> requests;
    std::unique_ptr<EffectSlot>* destroy_on_request = nullptr;
};

// What the chooser sees and answers; the chooser is a plain function, so it lives here.
struct menu_script {
    int answer = -1;
    int tracked = 0;
    bool row_highlighted = false;
    EffectSlot const* row = nullptr;
    std::unique_ptr<EffectSlot>* destroy = nullptr;
};
menu_script script;

int scripted_choice() {
    ++script.tracked;
    script.row_highlighted = script.row && script.row->menu_open;
    if (script.destroy)
        script.destroy->reset();
    return script.answer;
}

// Two rows stacked at y 10 and 30 of a 200 x 100 window: an effect and a preset.
class EffectSlotRows : public ::testing::Test {
protected:
    void SetUp() override {
        stand_in::reset_input();
        script = {};
        w.create("rows", {0, 0, 200, 100}, 0);
        first = make_row(named(effects, "Fast Blur"), 10);
        second = make_row(named(effects, "Blur Fade"), 30);
    }
    void TearDown() override { stand_in::reset_input(); }

    std::unique_ptr<EffectSlot> make_row(EffectInfo const& effect, int y) {
        auto row = std::make_unique<EffectSlot>(&owner, true);
        row->create(w.get_root_widget(), {0, y, 200, 20});
        row->effect = &effect;
        return row;
    }

    static void fire(EffectSlot* row, event_type type, std::uint64_t value) {
        event_manager::instance().fire_event(row, type, value);
    }

    std::vector<EffectInfo> const effects = sample_effects();
    FakeOwner owner;
    lxsdk::ui::window w;
    std::unique_ptr<EffectSlot> first, second;
    chooser_setting chooser{&stand_in::set_menu_chooser, &scripted_choice};
};

TEST_F(EffectSlotRows, HoverSelectsAndLeavingClearsOnlyTheFlag) {
    fire(first.get(), event_type::mouse_enter, 0);
    EXPECT_TRUE(first->selected);
    EXPECT_EQ(owner.selected_slot, first.get());

    fire(second.get(), event_type::mouse_enter, 0);
    EXPECT_FALSE(first->selected) << "the row selected before is cleared";
    EXPECT_TRUE(second->selected);
    EXPECT_EQ(owner.selected_slot, second.get());

    fire(second.get(), event_type::mouse_leave, 0);
    EXPECT_FALSE(second->selected);
    EXPECT_EQ(owner.selected_slot, second.get()) << "Enter still applies the row last hovered";

    second->set_selected(true);
    owner.set_selected_slot(second.get());
    EXPECT_TRUE(second->selected) << "selecting the selected row again keeps its flag";
}

// Every answer of the menu, each with an owner that destroys the row inside the request:
// the sanitizers catch any use of the row after the dispatch.
TEST_F(EffectSlotRows, EachAnswerReachesTheOwnerAndNothingTouchesTheRowAfterwards) {
    struct answer_case {
        int answer;
        char const* request; // empty: none
    };
    answer_case const cases[] = {
        {-1, ""}, // dismissed
        {1, ""},  // the title
        {2, ""},  // the separator
        {3, "favourite Fast Blur"},
        {4, "blacklist Fast Blur"},
        {5, "create Fast Blur"},
        {6, ""}, // the submenu itself
        {61, "replace 0 Fast Blur"},
        {69, "replace 8 Fast Blur"},
        {70, ""},
    };
    for (answer_case const& c : cases) {
        SCOPED_TRACE(c.answer);
        first = make_row(named(effects, "Fast Blur"), 10);
        first->shortcut_labels = {"A", "B", "C", "D", "E", "F", "G", "H", "I"};
        owner.requests.clear();
        owner.destroy_on_request = &first;
        script.answer = c.answer;
        fire(first.get(), event_type::mouse_up, right_button);
        std::vector<std::string> const expected =
            *c.request ? std::vector<std::string>{c.request} : std::vector<std::string>{};
        EXPECT_EQ(owner.requests, expected);
        EXPECT_EQ(first == nullptr, *c.request != '\0');
    }
}

TEST_F(EffectSlotRows, OnlyTheRightButtonOfARowWithAMenuOpensIt) {
    script.answer = 3;
    fire(first.get(), event_type::mouse_up, left_button);
    fire(first.get(), event_type::mouse_up, 1);
    auto picker_row = std::make_unique<EffectSlot>(&owner, false);
    picker_row->create(w.get_root_widget(), {0, 50, 200, 20});
    picker_row->effect = first->effect;
    fire(picker_row.get(), event_type::mouse_up, right_button);
    EXPECT_EQ(script.tracked, 0);
    EXPECT_TRUE(owner.requests.empty());

    fire(first.get(), event_type::mouse_up, right_button);
    EXPECT_EQ(script.tracked, 1);
}

TEST_F(EffectSlotRows, DismissingHighlightsAgainOnlyWithTheCursorStrictlyInside) {
    struct cursor_case {
        lxsdk::math::_vec2<int> cursor; // in the window
        bool selected;
    };
    cursor_case const cases[] = {
        {{100, 20}, true},  {{0, 20}, false}, // on the left edge
        {{100, 10}, false},                   // on the top edge
        {{100, 30}, false},                   // on the bottom edge, where the next row starts
        {{100, 60}, false},
    };
    for (cursor_case const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cursor.x << ", " << c.cursor.y);
        first->selected = false;
        script.row = first.get();
        stand_in::set_cursor_position(c.cursor);
        fire(first.get(), event_type::mouse_up, right_button);
        EXPECT_TRUE(script.row_highlighted) << "the row is highlighted while its menu is open";
        EXPECT_FALSE(first->menu_open);
        EXPECT_EQ(first->selected, c.selected);
    }
    EXPECT_TRUE(owner.requests.empty()) << "dismissing changes no list";
    EXPECT_EQ(owner.selected_slot, nullptr);
}

TEST_F(EffectSlotRows, ARowDestroyedWhileItsMenuIsUpIsLeftAlone) {
    script.destroy = &first;
    script.answer = 3;
    fire(first.get(), event_type::mouse_up, right_button);
    EXPECT_EQ(first, nullptr);
    EXPECT_TRUE(owner.requests.empty());
}

class RowPaint : public EffectSlotRows {
protected:
    std::vector<drawn_operation> paint(lxsdk::ui::widget& target) {
        auto& ops = w.drawer->get_native().operations;
        ops.clear();
        w.process_draw(&target, {0, 0, 200, 100});
        return ops;
    }
};

TEST_F(RowPaint, HighlightSaysPresetOrEffectInWhite) {
    vec4 const back{0.2f, 0.2f, 0.2f, 1.0f};
    vec4 const text{0.7f, 0.7f, 0.7f, 1.0f};
    vec4 const white{1, 1, 1, 1};
    vec4 const red{0.753f, 0.09f, 0.082f, 1.0f};
    vec4 const blue{0.0f, 0.443f, 0.737f, 1.0f};
    struct paint_case {
        char const* effect;
        bool selected;
        bool menu_open;
        vec4 fill;
        vec4 text;
    };
    paint_case const cases[] = {
        {"Fast Blur", false, false, back, text},
        {"Fast Blur", true, false, blue, white},
        {"Fast Blur", false, true, blue, white},
        {"Glow Pulse", true, false, red, white}, // a preset file
        {"Blur Lab", true, false, red, white},   // an installed effect without a category
        {"Blur Lab", false, false, back, text},
    };
    for (paint_case const& c : cases) {
        SCOPED_TRACE(c.effect);
        first->effect = &named(effects, c.effect);
        first->selected = c.selected;
        first->menu_open = c.menu_open;
        first->set_background(back);
        first->set_colors(text, {0.1f, 0.9f, 0.1f, 1.0f});
        auto const ops = paint(*first);
        ASSERT_EQ(ops.size(), 4u);
        EXPECT_EQ(ops[1].what, drawn_operation::kind::rect);
        EXPECT_EQ(ops[1].rect, (ivec4{0, 0, 200, 20}));
        EXPECT_EQ(ops[1].color, c.fill);
        EXPECT_EQ(ops[2].what, drawn_operation::kind::text);
        EXPECT_EQ(ops[2].text, c.effect);
        EXPECT_EQ(ops[2].rect, (ivec4{42, 2, 196, 16}));
        EXPECT_EQ(ops[2].color, c.text);
    }
}

TEST_F(RowPaint, AnEmptyNameDrawsOnlyTheBackground) {
    EffectInfo nameless;
    first->effect = &nameless;
    auto const ops = paint(*first);
    ASSERT_EQ(ops.size(), 3u);
    EXPECT_EQ(ops[1].what, drawn_operation::kind::rect);
}

TEST_F(RowPaint, HeaderDrawsBackgroundDotAndTitle) {
    vec4 const back{0.2f, 0.2f, 0.2f, 1.0f};
    vec4 const dot{0.9f, 0.5f, 0.1f, 1.0f};
    vec4 const title{0.8f, 0.8f, 0.8f, 1.0f};
    HeaderSlot header("Presets", dot);
    header.create(w.get_root_widget(), {0, 50, 200, 20});
    header.set_background(back);
    header.set_text_color(title);
    auto const ops = paint(header);
    ASSERT_EQ(ops.size(), 5u);
    EXPECT_EQ(ops[1].color, back);
    EXPECT_EQ(ops[1].rect, (ivec4{0, 0, 200, 20}));
    EXPECT_EQ(ops[2].what, lxsdk::ui::drawn_operation::kind::circle);
    EXPECT_EQ(ops[2].color, dot);
    EXPECT_EQ(ops[2].centre, (lxsdk::math::_vec2<float>{22.5f, 10.5f}));
    EXPECT_EQ(ops[2].radius, 3.0f);
    EXPECT_EQ(ops[3].text, "Presets");
    EXPECT_EQ(ops[3].rect, (ivec4{34, 2, 196, 16}));
    EXPECT_EQ(ops[3].color, title);
}

} // namespace
