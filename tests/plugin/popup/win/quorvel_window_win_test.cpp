// The popup in real windows, driven by real messages, the real cursor, real timers and the
// real modal menu. The test prefix runs at 96 dpi, so units are pixels.

#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "lxsdk/math/ivec4.h"
#include "lxsdk/ui/bitmap.h"
#include "lxsdk/ui/event_manager.h"
#include "lxsdk/ui/image_stream.h"
#include "lxsdk/ui/native_window.h"
#include "lxsdk/ui/widgets/generic_button.h"
#include "plugin/popup/host_request.h"
#include "tests/lxsdk/ui/widgets/win/paint_probe.h"
#include "tests/plugin/popup/popup_fixture.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/win/held_keys.h"
#include "tests/support/win/menu_driver.h"
#include "tests/support/win/pump_messages.h"

using lxsdk::math::ivec4;
using lxsdk::ui::event_manager;
using lxsdk::ui::event_type;
using popup_testing::PopupTest;
using test_support::loopback_http_server;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Pair;

namespace {

// The last line lists Noise under "grain" but names Fast Blur after the hash, and Fast Blur is
// what gets applied. Tests use this to tell an override from the effect it stands on.
constexpr char const* search_text = "blurry = Fast Blur\n"
                                    "Camera Lens Blur\n"
                                    "-Box Blur\n"
                                    "grain = Noise # Fast Blur\n";

// Pumps messages until `done` holds or the limit passes; answers `done` at the end.
bool run_until(std::function<bool()> const& done,
               std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    // The limit is looked at only between pumps, so a handler that blocks can overrun it. The
    // steady clock keeps a change of the system time from shortening or stretching the wait.
    auto const give_up = std::chrono::steady_clock::now() + limit;
    while (!done() && std::chrono::steady_clock::now() < give_up) {
        // Timer handlers run on this thread and only while messages are pumped; a bare sleep would
        // never let a condition they set come true.
        pump_messages();
        Sleep(5);
    }
    // Asks once more, so a condition met by the last pump counts even if the limit passed
    // meanwhile.
    return done();
}

// The fixture records host requests as plain 64-bit numbers, so an enumerator has to be converted
// before it can be compared with them.
std::uint64_t request_value(HostRequest r) {
    return static_cast<std::uint64_t>(r);
}

// The popup owned by a host window, shown at the cursor as the chord shows it.
class PopupWin : public PopupTest {
protected:
    PopupWin() {
        // The owner window has to exist, and `parent` has to point at it, before a test constructs
        // its popup.
        host.create("host", {0, 0, 200, 100}, lxsdk::ui::window_flags::popup);
        parent = &host;
    }
    // The popup first: its platform window goes with its owner's.
    ~PopupWin() override { popup.reset(); }

    // Looked up on every call, because some tests build a new popup for each case and a kept
    // handle would belong to the old one. Needs a constructed popup.
    HWND hwnd() const { return static_cast<HWND>(popup->native_window->hwnd); }

    void show_at(int x, int y, char const* layer = "Layer 1") {
        // The cursor moves before the request because the popup is placed from it: centred on x
        // with its bottom edge at y, unless a screen edge pushes it back.
        SetCursorPos(x, y);
        pump_messages();
        request(PopupRequest::show, layer);
        // Keys sent through the input queue go to the focused window, so without these two calls
        // they could land elsewhere.
        SetForegroundWindow(hwnd());
        SetFocus(hwnd());
        pump_messages();
    }

    ivec4 placed() const { return popup->native_window->get_rect(); }
    bool shown() const { return IsWindowVisible(hwnd()) != FALSE; }

    // A press and release through the system's input queue, so that the characters the
    // system makes of it (Enter, Escape) follow as they would from the keyboard.
    void key(WORD virtual_key) {
        hold(virtual_key, true);
        hold(virtual_key, false);
        pump_messages();
    }
    // Sends each byte as a character message with no key press before it. The cast through
    // unsigned char keeps a byte above 127 from being sign-extended into a huge code. As the
    // messages are sent, not posted, each character is handled before the next goes out.
    void type(std::string const& text) {
        for (char c : text)
            SendMessageW(hwnd(), WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(c)), 0);
    }

    // A button press at a point of the popup's client area, with the moves the system
    // sends first.
    void press_at(int x, int y, UINT message) {
        ivec4 const r = placed();
        // The messages below carry zero for their coordinates, so the point comes from the real
        // cursor, which must be in place first. The given x and y count from the popup's top left
        // corner and are turned into screen coordinates here.
        SetCursorPos(r.x + x, r.y + y);
        pump_messages();
        SendMessageW(hwnd(), WM_MOUSEMOVE, 0, 0);
        SendMessageW(hwnd(), WM_MOUSEMOVE, 0, 0);
        SendMessageW(hwnd(), message, 0, 0);
    }

    // Counts only timers set on the popup's root, so a timer another widget runs under the same
    // key is left out. A result above 1 would mean that a restart had added a timer without ending
    // the old one.
    int timers_with_key(std::uint32_t key) const {
        int n = 0;
        for (auto const& [id, entry] : popup->native_window->timers)
            n += entry.widget == &popup->root && entry.key == key ? 1 : 0;
        return n;
    }

    // Members of this class are destroyed before those of the base, which holds the popup. Left to
    // that order the owner would go first, hence the explicit reset in the destructor.
    lxsdk::ui::window host;
};

// One suite per group, so that the groups run side by side: showing and hiding a window
// takes Wine a while.
class PopupShowWin : public PopupWin {};
class PopupKeysWin : public PopupWin {};
class PopupNoLayerKeysWin : public PopupWin {};
class PopupBarWin : public PopupWin {};
class PopupTimersWin : public PopupWin {};
class PopupLifetimeWin : public PopupWin {};
class PopupExportMenuWin : public PopupWin {};
class PopupToolbarWin : public PopupWin {};

TEST_F(PopupShowWin, ShowsWithItsBottomEdgeAtTheCursorSizedByLayerAndShortcuts) {
    struct {
        char const* layer;
        char const* shortcuts;
        int width, height;
        char const* reason;
    } const cases[] = {
        {"Layer 1", nullptr, 397, 45, "a layer: the header alone"},
        {"Layer 1", "Cur = Curves\n", 397, 80, "a layer and a shortcut: with the bar"},
        {"", "Cur = Curves\n", 218, 68, "no layer: the small strip, no bar"},
    };
    for (auto const& c : cases) {
        make_popup(search_text, c.shortcuts);
        show_at(600, 400, c.layer);
        ASSERT_TRUE(shown()) << c.reason;
        // With the cursor at 600, 400 a popup of 397 by 45 starts at 600 - 198 = 402 and 400 - 45
        // = 355. The halving drops the remainder, so the odd pixel falls on the right.
        EXPECT_EQ(placed(), (ivec4{600 - c.width / 2, 400 - c.height, c.width, c.height}))
            << c.reason;
        bool const layer = *c.layer != 0;
        EXPECT_EQ(popup->search_box.is_visible(), layer) << c.reason;
        // Only the case with both a layer and a shortcut is 80 high, so the height doubles as the
        // flag for the bar.
        EXPECT_EQ(popup->shortcuts_bar.is_visible(), c.height == 80) << c.reason;
        if (layer) {
            EXPECT_EQ(popup->focused, &popup->search_box.inside) << c.reason;
            EXPECT_EQ(popup->search_box.get_text(), "") << c.reason;
        }
        // Both buttons keep their distance from the right edge. The screenshot button starts at
        // 188 in the 397 wide popup and at 9 in the 218 wide strip.
        EXPECT_EQ(popup->screenshot_button.rect, (ivec4{c.width - 209, 8, 28, 28})) << c.reason;
        EXPECT_EQ(popup->news_button.rect, (ivec4{c.width - 19, 1, 18, 18})) << c.reason;
    }
}

TEST_F(PopupShowWin, StaysOnTheMonitorNearItsEdges) {
    int const screen_w = GetSystemMetrics(SM_CXSCREEN);
    make_popup(search_text, nullptr);
    // Unclamped, the popup would start at 5 - 198 = -193 and 5 - 45 = -40, so both coordinates are
    // pulled back to 0.
    show_at(5, 5);
    EXPECT_EQ(placed(), (ivec4{0, 0, 397, 45})) << "never left of or above the screen";
    popup->show(false);
    // Half the popup would hang over the right edge, so x is moved left until the edges meet. The
    // y of 255 is the usual 300 - 45, since only the horizontal position needs correcting.
    show_at(screen_w - 3, 300);
    EXPECT_EQ(placed(), (ivec4{screen_w - 397, 255, 397, 45}));
}

TEST_F(PopupShowWin, TypingSizesTheWindowToItsListUpToTheTallestList) {
    // Each height is the 45 of the header, the list and one unit more. Group headers take 20 and
    // rows 30, so "b" gives 2 * 20 + 5 * 30 = 190. A list taller than 231 is cut to that and
    // scrolls.
    struct {
        char const* query;
        int height;
        bool scroll_bar;
        char const* reason;
    } const cases[] = {
        {"b", 45 + 190 + 1, false, "two headers and five rows; the bar hides"},
        {"e", 45 + 231 + 1, true, "250 units of list are cut to 231 and scroll"},
        {"zzz", 45 + 20 + 1, false, "No Matches"},
    };
    make_popup(search_text, "Cur = Curves\n");
    for (auto const& c : cases) {
        show_at(600, 500);
        ASSERT_EQ(placed().h, 80) << "the shortcut bar shows while the query is empty";
        // Showing at y = 500 puts the top at 420 and this bottom at 500. Typing "b" makes the
        // window 236 high, so it then reaches from 420 to 656: it grows downwards and no longer
        // ends at the cursor.
        int const bottom = placed().y + placed().h;
        type(c.query);
        EXPECT_FALSE(popup->shortcuts_bar.is_visible()) << c.reason;
        EXPECT_EQ(placed().h, c.height) << c.reason;
        EXPECT_EQ(placed().y + 80, bottom) << "the top stays where it was: " << c.reason;
        EXPECT_EQ(popup->scroll_bar.is_visible(), c.scroll_bar) << c.reason;
        // A visible scroll bar takes 18 units of width from the list.
        EXPECT_EQ(popup->list_panel.rect.w, c.scroll_bar ? 377 : 395) << c.reason;
        popup->show(false);
    }
}

TEST_F(PopupKeysWin, EnterAppliesTheSelectedRowAndEscapeOnlyHides) {
    make_popup(search_text, nullptr);
    show_at(600, 400);
    type("grain");
    key(VK_RETURN);
    EXPECT_THAT(applied, ElementsAre("Fast Blur")) << "the favourite's override";
    EXPECT_FALSE(shown());

    show_at(600, 400);
    type("blur");
    key(VK_ESCAPE);
    EXPECT_FALSE(shown());
    // `applied` was not cleared after the first half, so the single entry shows that Escape added
    // nothing.
    EXPECT_THAT(applied, ElementsAre("Fast Blur"));
}

TEST_F(PopupKeysWin, ADigitAppliesASetSlotAndIsSearchedForAnEmptyOne) {
    struct {
        char digit;
        std::vector<std::string> applied;
        bool stays;
    } const cases[] = {
        {'2', {"Levels"}, false},
        {'1', {"Fast Blur"}, false}, // Noise's favourite carries an override
        {'3', {}, true},
    };
    // Slots follow the order of the lines: 1 is Noise, 2 is Levels and 3 is empty. Slot 1 applies
    // Fast Blur because the override in the search text also holds for an effect reached through a
    // shortcut.
    make_popup(search_text, "Noi = Noise\nLev = Levels\n");
    for (auto const& c : cases) {
        applied.clear();
        show_at(600, 400);
        type(std::string(1, c.digit));
        EXPECT_EQ(applied, c.applied) << c.digit;
        EXPECT_EQ(shown(), c.stays) << c.digit;
        // A digit without a slot is ordinary input: it ends up in the search box and the popup
        // stays open.
        if (c.stays) {
            EXPECT_EQ(popup->search_box.get_text(), std::string(1, c.digit));
        }
        popup->show(false);
    }
}

TEST_F(PopupKeysWin, UpAndDownWrapAroundAndScrollTheSelectionIntoView) {
    make_popup(search_text, nullptr);
    std::vector<EffectInfo> effects;
    for (int i = 1; i <= 9; ++i)
        effects.push_back(plugin_testing::make_effect(i, "Glow " + std::to_string(i), "Stylize"));
    effects.push_back(plugin_testing::make_effect(-1, "Glow Fade", ""));
    popup->set_effects(std::move(effects));
    show_at(600, 500);
    type("glow");
    ASSERT_EQ(popup->rows.size(), 10u);
    ASSERT_EQ(popup->list_panel.rect.h, 231);

    // Nine effect rows under their header, then the preset under its own: 340 units in a
    // list of 231, so the list scrolls by up to 109.
    struct {
        // Row i of the first group spans 20 + 30 * i to 50 + 30 * i, and the last row spans 310 to
        // 340. Going to it scrolls to 340 - 231 = 109; going back to row 0 scrolls to 20, which
        // leaves its header out of view. Row 8, at 260 to 290, already lies within 109 to 340, so
        // the last step does not scroll.
        WORD key;
        std::size_t index;
        int position;
    } const steps[] = {
        {VK_UP, 9, 340 - 231}, // first to last, its bottom at the list's bottom
        {VK_DOWN, 0, 20},      // last to first: its top at the list's top
        {VK_DOWN, 1, 20},      // already in view
        {VK_UP, 0, 20},        {VK_UP, 9, 109}, {VK_UP, 8, 109},
    };
    // The steps build on each other: each starts from the selection and scroll position the
    // previous one left, so their order is part of the test.
    for (auto const& s : steps) {
        key(s.key);
        EXPECT_EQ(popup->selected_slot, popup->rows[s.index].get()) << s.index;
        EXPECT_EQ(popup->scroll_bar.position, s.position) << s.index;
        // The selected slot and the rows' own flags are kept separately, so a row that kept its
        // flag after losing the selection would only show up in this count.
        int selected = 0;
        for (auto const& row : popup->rows)
            selected += row->selected ? 1 : 0;
        EXPECT_EQ(selected, 1) << "one highlighted row";
    }
    // The last step left index 8 selected, which is the ninth effect.
    key(VK_RETURN);
    EXPECT_THAT(applied, ElementsAre("Glow 9"));
}

TEST_F(PopupNoLayerKeysWin, F5OpensTheGalleryAndLeftShiftF5TakesAScreenshotWithOrWithoutALayer) {
    make_popup(search_text, nullptr);
    for (char const* layer : {"Layer 1", ""}) {
        host_requests.clear();
        show_at(600, 400, layer);
        hold(VK_LSHIFT, true);
        // Shift is pumped through before F5 is pressed, and its release before the plain F5 below,
        // so that each F5 meets the intended modifier state.
        pump_messages();
        key(VK_F5);
        hold(VK_LSHIFT, false);
        pump_messages();
        EXPECT_THAT(host_requests, ElementsAre(request_value(HostRequest::capture_frame)));
        EXPECT_TRUE(shown()) << "Shift+F5 never closes the popup";
        // The gallery takes the focus, which hides the popup as any other window would.
        key(VK_F5);
        EXPECT_THAT(host_requests, ElementsAre(request_value(HostRequest::capture_frame)))
            << "the gallery is no host request";
        ASSERT_NE(popup->gallery, nullptr) << layer;
        EXPECT_TRUE(IsWindowVisible(static_cast<HWND>(popup->gallery->native_window->hwnd)))
            << layer;
        // The gallery is hidden too, so that the second round starts without it in front.
        popup->gallery->show(false);
        popup->show(false);
    }
}

TEST_F(PopupNoLayerKeysWin, WithoutALayerEveryKeyButShiftCloses) {
    struct {
        UINT message;
        WPARAM code;
        bool closes;
    } const cases[] = {
        {WM_KEYDOWN, VK_SHIFT, false}, {WM_KEYDOWN, 'A', true},       {WM_KEYDOWN, VK_DOWN, true},
        {WM_CHAR, 'x', true},          {WM_KEYDOWN, VK_RETURN, true}, {WM_CHAR, '1', true},
    };
    make_popup(search_text, "Cur = Curves\n");
    for (auto const& c : cases) {
        show_at(600, 400, "");
        ASSERT_TRUE(shown());
        SendMessageW(hwnd(), c.message, c.code, 0);
        EXPECT_EQ(shown(), !c.closes) << c.message << " " << c.code;
        popup->show(false);
    }
    // `applied` is never cleared in the loop, so this also shows that the other keys closed the
    // popup without applying anything.
    EXPECT_THAT(applied, ElementsAre("Curves")) << "a digit still applies its shortcut";
}

TEST_F(PopupBarWin, ALeftPressOnAShortcutButtonAppliesItsSlot) {
    make_popup(search_text, "1 = Curves\n2 = Levels\n3 = Noise\n4 = Fast Blur\n5 = Box Blur\n"
                            "6 = Camera Lens Blur\n7 = CC Radial Blur\n8 = EXtractoR\n9 = Glow "
                            "Pulse\n");
    show_at(600, 500);
    auto const& buttons = popup->shortcuts_bar.buttons;
    ASSERT_EQ(buttons.size(), 9u);
    struct {
        UINT message;
        int button;
        std::vector<std::string> applied;
    } const cases[] = {
        {WM_RBUTTONDOWN, 0, {}},
        {WM_MBUTTONDOWN, 1, {}},
        {WM_LBUTTONDOWN, 8, {"Glow Pulse"}},
        {WM_LBUTTONDOWN, 2, {"Fast Blur"}}, // Noise's favourite carries an override
    };
    for (auto const& c : cases) {
        applied.clear();
        show_at(600, 500);
        ivec4 const b = buttons[static_cast<std::size_t>(c.button)]->rect;
        // The button's rectangle counts from the bar, so 44 is added to bring it into the popup's
        // coordinates; the press aims at the button's centre.
        press_at(b.x + b.w / 2, 44 + b.y + b.h / 2, c.message);
        EXPECT_EQ(applied, c.applied) << c.button;
        // A press that applies nothing must also leave the popup open, so the empty list stands
        // for both expectations.
        EXPECT_EQ(shown(), c.applied.empty()) << c.button;
        // Windows numbers each of these button-up messages one above its button-down, so adding 1
        // gives the matching release. It ends the press before the next case, even when the popup
        // has already hidden.
        SendMessageW(hwnd(), c.message + 1, 0, 0); // the release
    }
}

TEST_F(PopupTimersWin, TheFlashRunsElevenTicksAndASecondShotRestartsIt) {
    construct();
    lxsdk::ui::event_object counter;
    int ticks = 0;
    // The popup's root can carry other timers, such as the news poll, so the listener counts only
    // events with the flash key.
    event_manager::instance().add_event(&popup->root, &counter, event_type::timer,
                                        [&ticks](lxsdk::ui::event_info const& info) {
                                            ticks += info.value == QuorvelWindow::flash_timer;
                                        });
    popup->take_screenshot();
    EXPECT_FLOAT_EQ(popup->flash, 1.1f);
    ASSERT_TRUE(run_until([&] { return popup->flash <= 0; }));
    EXPECT_EQ(ticks, 11);
    EXPECT_EQ(timers_with_key(QuorvelWindow::flash_timer), 0);

    ticks = 0;
    popup->take_screenshot();
    ASSERT_TRUE(run_until([&] { return ticks == 3; }));
    // The second shot comes after three ticks, while the flash is still running. It has to go back
    // to 1.1 and run its full eleven ticks, which makes 14 in all, on a single timer.
    popup->take_screenshot();
    EXPECT_FLOAT_EQ(popup->flash, 1.1f);
    EXPECT_EQ(timers_with_key(QuorvelWindow::flash_timer), 1);
    ASSERT_TRUE(run_until([&] { return popup->flash <= 0; }));
    EXPECT_EQ(ticks, 3 + 11);
    // The parentheses matter: this is three entries of the value 3, one for each shot, while
    // braces would make a list of two.
    EXPECT_EQ(host_requests, std::vector<std::uint64_t>(3, 3));
}

TEST_F(PopupTimersWin, AShotThatWasNotDeliveredDoesNotFlash) {
    construct();
    // Set before the shot, so that the request is recorded but reported as not delivered.
    delivers_frames = false;
    popup->take_screenshot();
    EXPECT_EQ(host_requests, std::vector<std::uint64_t>(1, 3)) << "the request still went out";
    EXPECT_FLOAT_EQ(popup->flash, 0.0f);
    EXPECT_EQ(timers_with_key(QuorvelWindow::flash_timer), 0);
}

TEST_F(PopupTimersWin, TheNewsBadgeShowsForACountOfOneOrMoreAndThePollStops) {
    struct {
        char const* reply;
        int count;
        bool badge;
    } const cases[] = {{"3", 3, true}, {"0", 0, false}};
    // Set before the popup is constructed, because construction starts the news check; the value
    // is expected back in the request's `time` field below.
    settings.news_time = 1'700'000'000;
    for (auto const& c : cases) {
        loopback_http_server server(c.reply);
        construct("http://127.0.0.1:" + std::to_string(server.port()) + "/scripts/lx_quorvel/");
        EXPECT_EQ(timers_with_key(QuorvelWindow::news_timer), 1);
        // A count of -1 means that no answer has arrived yet. Waiting for it to change, and not
        // for a positive number, lets the reply of 0 end the wait too.
        ASSERT_TRUE(run_until([&] { return popup->news_count != -1; })) << c.reply;
        EXPECT_EQ(popup->news_count, c.count);
        EXPECT_EQ(popup->news_button.shown, c.badge) << c.reply;
        EXPECT_EQ(timers_with_key(QuorvelWindow::news_timer), 0) << "the poll ends";
        EXPECT_EQ(request(PopupRequest::news_count), c.count);
        // ElementsAre compares the fields in order and allows no others, so the request must
        // consist of exactly these two.
        EXPECT_THAT(server.take_request().form_fields(),
                    ElementsAre(Pair("updates", "1"), Pair("time", "1700000000")));
    }
    request(PopupRequest::open_products_page);
    EXPECT_FALSE(popup->news_button.shown) << "the products page clears the badge";
}

TEST_F(PopupLifetimeWin, AFailedConstructionEndsWithoutANewsThreadLeftRunning) {
    // Creating a window and destroying it at once gives a handle that was valid but no longer
    // names a window. Wrapped as the parent, it makes creating the popup's own window fail.
    HWND const gone = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                      nullptr, nullptr);
    ASSERT_NE(gone, nullptr);
    DestroyWindow(gone);
    lxsdk::ui::window stale;
    stale.native_window->wrap(gone);
    parent = &stale;
    EXPECT_THROW(construct(), std::runtime_error) << "no window under an owner that is gone";
    // C++ does not run the destructor of an object whose constructor threw, so whatever
    // construction had started must be ended on the way out of it.
    EXPECT_EQ(popup, nullptr);
}

TEST_F(PopupLifetimeWin, DestroyingThePopupWaitsForANewsCheckStillRunning) {
    // The silent server keeps the news request open until it is released, which the helper thread
    // does after 300 ms.
    loopback_http_server server("", loopback_http_server::behaviour::stay_silent);
    construct("http://127.0.0.1:" + std::to_string(server.port()) + "/scripts/lx_quorvel/");
    std::thread release([&server] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        server.release();
    });
    auto const start = std::chrono::steady_clock::now();
    popup.reset();
    // The bound is below the thread's 300 ms because the clock starts after the thread, which may
    // already have slept for part of its time. This is an EXPECT so that a failure still reaches
    // the join; destroying a joinable thread would end the process.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
    release.join();
}

TEST_F(PopupExportMenuWin, TheExportMenuAsksTheHostAndRefusesRequestsWhileItIsOpen) {
    using action = menu_driver::action;
    struct {
        action answer;
        bool popup_shown;
        std::vector<std::uint64_t> host_requests;
        char const* reason;
    } const cases[] = {
        {action::pick_first, true, {0}, "Copy to Clipboard"},
        {action::pick_second, true, {2}, "Save to PNG"},
        {action::dismiss, true, {}, "dismissed: nothing"},
        {action::pick_first, false, {0}, "asked for while hidden: at the cursor"},
    };
    make_popup(search_text, nullptr);
    // The news check has to be over before the count is set by hand, or its result could overwrite
    // the 2 that the cases expect.
    ASSERT_TRUE(run_until([this] { return timers_with_key(QuorvelWindow::news_timer) == 0; }));
    popup->news_count = 2;
    // The host's idle calls go on while the menu is up.
    std::vector<int> answers;
    // Runs while the menu is open and tries the request codes 1 to 7. The first six must be
    // refused with -1; the seventh asks for the news count and still gets its 2.
    auto const ask_everything = [&] {
        for (int code = 1; code <= 7; ++code)
            answers.push_back(request(static_cast<PopupRequest>(code)));
    };
    for (auto const& c : cases) {
        host_requests.clear();
        answers.clear();
        if (c.popup_shown)
            show_at(600, 400);
        else
            SetCursorPos(300, 200);
        // The driver has to be running before the menu opens, because the press or request below
        // does not return until the menu has been answered.
        menu_driver const menu(c.answer, ask_everything);
        ASSERT_TRUE(menu.started());
        if (c.popup_shown)
            press_at(popup->export_button.rect.x + 5, 15, WM_LBUTTONDOWN);
        else
            request(PopupRequest::export_menu);

        ASSERT_NE(menu.seen(), nullptr) << c.reason;
        EXPECT_EQ(host_requests, c.host_requests) << c.reason;
        EXPECT_EQ(answers, (std::vector<int>{-1, -1, -1, -1, -1, -1, 2})) << c.reason;
        ivec4 const r = placed();
        // The button's top is at 8 and it is 28 high, so the menu opens 36 below the popup's top,
        // in line with the button's left edge. With the popup hidden it opens at the cursor.
        POINT const expected = c.popup_shown
                                   ? POINT{r.x + popup->export_button.rect.x, r.y + 8 + 28}
                                   : POINT{300, 200};
        EXPECT_EQ(menu.rect().left, expected.x) << c.reason;
        EXPECT_EQ(menu.rect().top, expected.y) << c.reason;
        // Of the three cases that begin with a shown popup, only the dismissed menu leaves it
        // open.
        EXPECT_EQ(shown(), c.popup_shown && c.host_requests.empty())
            << "a choice ends the popup: " << c.reason;
        EXPECT_FALSE(popup->modal_open());
        SendMessageW(hwnd(), WM_LBUTTONUP, 0, 0);
        popup->show(false);
    }

    // Without a layer or a composition there is nothing to export.
    host_requests.clear();
    menu_driver const menu(action::pick_first);
    request(PopupRequest::export_menu, "", "");
    // The condition never holds, so this simply pumps for 100 ms to give a menu the chance to
    // appear; the result is of no interest.
    run_until([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_EQ(menu.seen(), nullptr);
    EXPECT_THAT(host_requests, IsEmpty());
}

// Frame `index` of a theme strip on its own, as a picture of one frame at the strip's scale.
std::vector<std::uint8_t> frame_alone(lxsdk::ui::image_stream const& strip, std::uint32_t index) {
    lxsdk::ui::bitmap whole;
    if (!whole.load_image(strip))
        throw std::runtime_error("the strip does not decode");
    auto const from = whole.lock();
    int const width = from.pixel_size.x;
    // The frames are stacked from top to bottom, so one frame has the strip's full width and an
    // equal share of its height.
    int const height = from.pixel_size.y / static_cast<int>(strip.frame_count());
    lxsdk::ui::bitmap one;
    one.create({width, height});
    auto const to = one.lock();
    // Rows are copied one by one because the two bitmaps can differ in stride, at four bytes to a
    // pixel. With frames 42 high, row 0 of frame 2 would come from row 84 of the strip.
    for (int y = 0; y < height; ++y)
        std::memcpy(to.data + static_cast<std::size_t>(y) * to.stride,
                    from.data + static_cast<std::size_t>(y + height * static_cast<int>(index)) *
                                    from.stride,
                    static_cast<std::size_t>(width) * 4);
    // Both locks are given back before the new bitmap is encoded.
    one.unlock(to);
    whole.unlock(from);
    std::vector<std::uint8_t> png;
    one.save_png(png);
    return png;
}

// At 150 % every toolbar button shows, in every state, its state's frame and nothing else:
// the same as that frame drawn as a picture of its own, which the drawer places without
// cutting it out of the strip. A frame cut at the wrong height squashes the icon and shows
// the top of the next frame under it.
TEST_F(PopupToolbarWin, EveryButtonInEveryStateShowsItsFrameAt144Dpi) {
    make_popup(search_text, nullptr);
    show_at(600, 400);
    struct button {
        char const* name;
        lxsdk::ui::GenericButton& widget;
    };
    button const buttons[] = {
        {"screenshot", popup->screenshot_button},
        {"gallery", popup->gallery_button},
        {"export", popup->export_button},
        {"settings", popup->settings_button},
        {"logo", popup->logo_button},
    };
    struct state {
        char const* name;
        bool hovered, pressed;
    };
    state const states[] = {
        {"normal", false, false}, {"hovered", true, false}, {"pressed", true, true}};
    constexpr int dpi = 144;
    for (button const& b : buttons) {
        // Kept for the whole round of states, as the theme's image is swapped for a single frame
        // below and has to be put back.
        lxsdk::ui::image_stream const strip = b.widget.theme.get_theme_image("button_back_image");
        ASSERT_GT(strip.frame_count(), 1u) << b.name << " has a strip of states";
        for (state const& s : states) {
            // The flags are set directly, without a mouse, and stay set through both paintings, so
            // the image is the only thing that differs between them.
            b.widget.hovered = s.hovered;
            b.widget.pressed = s.pressed;
            painted_window const drawn(*popup, dpi);
            std::vector<std::uint8_t> const alone =
                frame_alone(strip, lxsdk::ui::button_frame(s.hovered, false, true, s.pressed,
                                                           strip.frame_count()));
            b.widget.theme.set_theme_style(
                "button_back_image",
                lxsdk::ui::image_stream{alone.data(), alone.size(), 1, strip.scale});
            painted_window const reference(*popup, dpi);
            // The strip goes back before `alone` is destroyed, so the theme is never left with an
            // image made from bytes that are gone.
            b.widget.theme.set_theme_style("button_back_image", strip);
            b.widget.hovered = false;
            b.widget.pressed = false;

            ivec4 const r = b.widget.rect;
            int worst = 0;
            // Multiplying before dividing matters, since 144 / 96 alone is 1 in integers. A button
            // from 8 to 36 covers pixel rows 12 to 53.
            for (int y = r.y * dpi / 96; y < (r.y + r.h) * dpi / 96; ++y)
                for (int x = r.x * dpi / 96; x < (r.x + r.w) * dpi / 96; ++x) {
                    auto const p = drawn.at(x, y);
                    auto const q = reference.at(x, y);
                    worst = std::max(
                        {worst, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
                }
            // The measure is the worst single pixel and not an average, so even a thin strip of
            // the neighbouring frame is enough to fail.
            EXPECT_LE(worst, 8) << b.name << ", " << s.name
                                << ": the largest difference of a channel";
        }
    }
}

} // namespace
