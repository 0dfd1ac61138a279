// The input method of a toolkit window. Wine has no East Asian input method to type into, so
// compositions are played by a scripted input context behind the replaceable IMM table and
// delivered through the real window procedure; that the input method is off until a field
// attaches is checked against the system's own imm32.

#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lxsdk/base/text.h"
#include "lxsdk/ui/event_manager.h"
#include "lxsdk/ui/ime.h"
#include "lxsdk/ui/native_window.h"
#include "lxsdk/ui/widget.h"
#include "lxsdk/ui/widgets/input_box.h"
#include "lxsdk/ui/win/native_ime.h"
#include "lxsdk/ui/window.h"
#include "tests/support/scoped_hook.h"
#include "tests/support/win/at_144_dpi.h"
#include "tests/support/win/pump_messages.h"

using lxsdk::ui::event_info;
using lxsdk::ui::event_manager;
using lxsdk::ui::event_type;
using lxsdk::ui::imm_functions;
using lxsdk::ui::native_ime;

namespace {

// What the scripted input method holds and what it was asked.
struct imm_script {
    // A made-up handle that is just passed around. Setting it to null plays a window that has no
    // input context.
    HIMC context = reinterpret_cast<HIMC>(0x51);
    std::wstring composition;
    std::wstring result;
    std::vector<std::uint8_t> attributes;
    LONG cursor_position = 0;
    // What the table answers when asked for the key behind a VK_PROCESSKEY message. The default
    // names no real key.
    UINT virtual_key = VK_PROCESSKEY;
    // The low word is the language id: 0x04090409 gives 0x0409.
    HKL layout = reinterpret_cast<HKL>(static_cast<std::uintptr_t>(0x04090409));
    BOOL is_ime = FALSE;
    std::vector<std::string> calls;
    std::vector<CANDIDATEFORM> candidates;
    // Goes up for each context handed out and down for each one released; TearDown expects it back
    // at 0.
    int open_contexts = 0;
    // Runs inside the request to complete, so a test can send the messages an input method would
    // send before that call returns.
    std::function<void()> on_complete;
};

// The table holds plain function pointers, so its lambdas cannot capture the fixture and reach its
// state through this pointer. It is set from SetUp to TearDown.
imm_script* script = nullptr;

// Follows the IMM convention of asking twice: without a buffer or with length 0 it returns the
// size in bytes, otherwise it copies and returns the bytes copied. A two-character string answers
// 4 to the first call.
LONG copy_out(void const* data, std::size_t bytes, LPVOID buffer, DWORD length) {
    if (!buffer || length == 0)
        return static_cast<LONG>(bytes);
    // Clips to the caller's buffer, so a short buffer gets the beginning of the data.
    std::size_t const n = bytes < length ? bytes : length;
    std::memcpy(buffer, data, n);
    return static_cast<LONG>(n);
}

// The entries are matched to the fields of imm_functions by position, so their order has to follow
// the declaration there.
imm_functions const scripted{
    [](HWND) -> HIMC {
        // A null context is not counted, as the caller has nothing to release then.
        if (script->context)
            ++script->open_contexts;
        return script->context;
    },
    [](HWND, HIMC) -> BOOL {
        --script->open_contexts;
        return TRUE;
    },
    [](HIMC, DWORD which, LPVOID buffer, DWORD length) -> LONG {
        switch (which) {
        case GCS_COMPSTR:
            // Lengths are in bytes, and a wchar_t is two bytes on Windows. The attributes further
            // down take one byte per character and need no factor.
            return copy_out(script->composition.data(), script->composition.size() * 2, buffer,
                            length);
        case GCS_RESULTSTR:
            return copy_out(script->result.data(), script->result.size() * 2, buffer, length);
        case GCS_COMPATTR:
            return copy_out(script->attributes.data(), script->attributes.size(), buffer, length);
        case GCS_CURSORPOS:
            // Handed back as the return value without using the buffer, so a negative number can
            // play an IMM error.
            return script->cursor_position;
        default:
            return 0;
        }
    },
    [](HIMC, DWORD action, DWORD index, DWORD) -> BOOL {
        // Just the request to complete is recorded; other notifications succeed without leaving a
        // trace in `calls`.
        if (action == NI_COMPOSITIONSTR && index == CPS_COMPLETE) {
            script->calls.push_back("complete");
            // The call is logged before the callback runs, so it stands ahead of calls the
            // callback's messages lead to.
            if (script->on_complete)
                script->on_complete();
        }
        return TRUE;
    },
    [](HWND, HIMC context) -> HIMC {
        script->calls.push_back(context ? "associate" : "associate none");
        return nullptr;
    },
    [](HWND, HIMC, DWORD flags) -> BOOL {
        // The flags go into the log because attaching and detaching use the same function:
        // IACE_DEFAULT switches the input method on, 0 switches it off.
        script->calls.push_back("associate_ex " + std::to_string(flags));
        return TRUE;
    },
    [](HKL) -> BOOL { return script->is_ime; },
    [](HIMC, CANDIDATEFORM* form) -> BOOL {
        // Stores a copy, as the form belongs to the caller.
        script->candidates.push_back(*form);
        return TRUE;
    },
    [](HWND) -> UINT { return script->virtual_key; },
    [](DWORD) -> HKL { return script->layout; },
};

// The log is kept in UTF-8 so that it compares directly with the narrow literals in the
// expectations.
std::string narrow(std::wstring const& text) {
    return lxsdk::utils::to_utf8(text);
}

// A window with one focused field whose composition events are logged as
// "<value>:<composition>:<cursor>".
class ScriptedIme : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come before the table is swapped in and the window created, because creation
        // already calls into the table and the lambdas dereference `script`.
        script = &state;
        imm.emplace(lxsdk::ui::set_imm_functions, scripted);
        w.create("ime", {40, 40, 300, 100}, lxsdk::ui::window_flags::popup);
        field.focusable = true;
        field.create(w.get_root_widget(), {10, 10, 200, 24});
        // Composition events go to the focused field, so the log stays empty without this.
        w.set_focus(&field, lxsdk::ui::focus_cause::program);
        // The value tells the phase: 0 for a start, 1 for an update, 2 for a committed result. An
        // update to one character with the cursor behind it is logged as "1:k:1".
        event_manager::instance().add_event(
            &field, &field, event_type::ime_composition, [this](event_info const& info) {
                log.push_back(std::to_string(info.value) + ":" + narrow(w.ime->get_composition()) +
                              ":" + std::to_string(w.ime->get_cursor()));
            });
        // Drops what creation and focusing logged, so a test starts with an empty call list.
        state.calls.clear();
    }

    void TearDown() override {
        // The table is taken out before `script` is cleared. The window is destroyed after
        // TearDown, and by then its calls must not reach the lambdas.
        imm.reset();
        EXPECT_EQ(state.open_contexts, 0) << "every input context taken is released";
        script = nullptr;
    }

    native_ime& ime() { return w.ime->get_native(); }
    HWND hwnd() { return static_cast<HWND>(w.native_window->hwnd); }
    // SendMessageW to a window of the same thread returns after the window procedure is done, so
    // the log and state can be checked right away.
    LRESULT send(UINT message, WPARAM wparam = 0, LPARAM lparam = 0) {
        return SendMessageW(hwnd(), message, wparam, lparam);
    }
    void start() { send(WM_IME_STARTCOMPOSITION); }
    // The script is filled before the message goes out, because the window procedure reads it
    // while handling the message. `flags` says which parts the message announces; `state.result`
    // is left to the caller.
    void compose(std::wstring text, LPARAM flags, LONG cursor = 0) {
        state.composition = std::move(text);
        state.cursor_position = cursor;
        send(WM_IME_COMPOSITION, 0, flags);
    }
    // Empties the log as it returns it, so each expectation covers just the events since the
    // previous take.
    std::vector<std::string> take() {
        std::vector<std::string> taken;
        taken.swap(log);
        return taken;
    }

    // Declared ahead of the window and the field, so it is destroyed after them.
    imm_script state;
    // Before the window goes, as a test might leave the window open.
    std::optional<scoped_setting<imm_functions, decltype(&lxsdk::ui::set_imm_functions)>> imm;
    lxsdk::ui::window w;
    lxsdk::ui::widget field;
    std::vector<std::string> log;
};

// Without GCS_COMPATTR an update carries no clause attributes; the second constant adds them.
constexpr LPARAM update = GCS_COMPSTR | GCS_CURSORPOS;
constexpr LPARAM converted_update = GCS_COMPSTR | GCS_COMPATTR | GCS_CURSORPOS;

// Uses no fixture, so the table is not replaced and the calls reach the real imm32.
TEST(SystemIme, IsOffUntilAFieldAttachesAndOffAgainAfterIt) {
    lxsdk::ui::window w;
    w.create("ime", {40, 40, 200, 80}, lxsdk::ui::window_flags::popup);
    HWND const hwnd = static_cast<HWND>(w.native_window->hwnd);
    // Asks the system directly and releases the context at once, so the probe itself holds nothing
    // between checks.
    auto has_context = [hwnd] {
        HIMC const context = ImmGetContext(hwnd);
        if (context)
            ImmReleaseContext(hwnd, context);
        return context != nullptr;
    };
    EXPECT_FALSE(has_context()) << "a window without a focused text field has no input method";
    w.ime->attach({5, 5, 50, 20});
    EXPECT_TRUE(has_context());
    w.ime->detach();
    EXPECT_FALSE(has_context());
}

TEST_F(ScriptedIme, CreationSwitchesOffAndAttachSwitchesOnAndPlacesTheCandidateList) {
    lxsdk::ui::window other;
    // A second window is needed, as the fixture's own was created before the test could watch.
    state.calls.clear();
    other.create("ime", {40, 40, 200, 80}, lxsdk::ui::window_flags::popup);
    EXPECT_EQ(state.calls, std::vector<std::string>{"associate none"});

    state.calls.clear();
    // The low word 0x0411 is what get_language has to report after the attach; the high word must
    // not leak into it.
    state.layout = reinterpret_cast<HKL>(static_cast<std::uintptr_t>(0xE0010411));
    state.is_ime = TRUE;
    w.ime->attach({12, 20, 150, 16});
    EXPECT_EQ(state.calls,
              std::vector<std::string>{"associate_ex " + std::to_string(IACE_DEFAULT)});
    EXPECT_EQ(w.ime->get_language(), 0x0411);
    EXPECT_TRUE(ime().is_ime);
    ASSERT_EQ(state.candidates.size(), 1u);
    CANDIDATEFORM const& form = state.candidates[0];
    EXPECT_EQ(form.dwIndex, 0u);
    // With CFS_EXCLUDE the input method keeps its candidate list out of rcArea, which is why the
    // field's whole rectangle is passed along with the point.
    EXPECT_EQ(form.dwStyle, static_cast<DWORD>(CFS_EXCLUDE));
    EXPECT_EQ(form.ptCurrentPos.x, 12);
    EXPECT_EQ(form.ptCurrentPos.y, 20);
    // The field comes as position and size, the form wants edges: 12 + 150 = 162 and 20 + 16 = 36.
    EXPECT_EQ(form.rcArea.right, 162);
    EXPECT_EQ(form.rcArea.bottom, 36);

    state.calls.clear();
    w.ime->detach();
    EXPECT_EQ(state.calls, std::vector<std::string>{"associate_ex 0"})
        << "nothing to complete outside a composition";
}

TEST_F(ScriptedIme, WithoutAnInputContextNothingIsPlacedOrRead) {
    // The start needs nothing from the context and is still reported. The update and the end would
    // have to read strings, so they produce no event.
    state.context = nullptr;
    w.ime->attach({1, 2, 3, 4});
    EXPECT_TRUE(state.candidates.empty());
    start();
    compose(L"\u304b", update, 1);
    send(WM_IME_ENDCOMPOSITION);
    EXPECT_EQ(take(), std::vector<std::string>{"0::0"}) << "only the start reaches the field";
}

TEST_F(ScriptedIme, ACompositionStartsUpdatesAndEndsWithItsResult) {
    start();
    EXPECT_TRUE(ime().composing);
    start(); // a second start inside the composition changes nothing
    compose(L"\u304b", update, 1);
    compose(L"\u304b\u306a", update, 2);
    // The script now says cursor 1, but no event follows, as an update is reported when the flags
    // contain GCS_COMPSTR.
    compose(L"\u304b\u306a", GCS_CURSORPOS, 1); // no composition string in the flags
    // Set just before the end, which reads the result and commits it with the cursor behind its
    // two characters.
    state.result = L"\u4eee\u540d";
    send(WM_IME_ENDCOMPOSITION);
    EXPECT_FALSE(ime().composing);
    EXPECT_EQ(take(), (std::vector<std::string>{"0::0", "1:\u304b:1", "1:\u304b\u306a:2",
                                                "2:\u4eee\u540d:2"}));
    send(WM_IME_ENDCOMPOSITION);
    EXPECT_TRUE(take().empty()) << "an end outside a composition is ignored";
}

// The text is "ab", so valid cursors run from 0 to 2: a reported -1 becomes 0 and 9 becomes 2. For
// Korean the reported 0 is overridden by the end, 2.
TEST_F(ScriptedIme, CursorComesFromTheInputMethodAndStaysInsideTheComposition) {
    struct row {
        char const* name;
        std::uint16_t language;
        LONG reported;
        int expected;
    } const rows[] = {
        {"japanese", 0x0411, 1, 1},
        {"korean takes the end", 0x0412, 0, 2},
        {"error reads as the start", 0x0411, -1, 0},
        {"past the end is the end", 0x0411, 9, 2},
    };
    for (row const& r : rows) {
        state.layout = reinterpret_cast<HKL>(static_cast<std::uintptr_t>(r.language));
        // Makes the ime read the layout just scripted; it is called between compositions, so there
        // is nothing to complete.
        ime().input_language_changed();
        start();
        compose(L"ab", update, r.reported);
        EXPECT_EQ(w.ime->get_cursor(), r.expected) << r.name;
        send(WM_IME_ENDCOMPOSITION);
    }
}

// The input method reports cursor 1 throughout, yet the keys decide. The rows build on each other:
// End gives 3, Left 2, Home 0, another Left stays at 0, Right gives 1, End 3, another Right stays
// at 3, and X moves nothing.
TEST_F(ScriptedIme, OnAConvertedClauseTheCursorFollowsTheEditingKeys) {
    start();
    state.attributes = {ATTR_INPUT, ATTR_TARGET_CONVERTED, ATTR_TARGET_CONVERTED};
    struct row {
        UINT key;
        int expected;
    } const rows[] = {{VK_END, 3},   {VK_LEFT, 2}, {VK_HOME, 0},  {VK_LEFT, 0},
                      {VK_RIGHT, 1}, {VK_END, 3},  {VK_RIGHT, 3}, {'X', 3}};
    for (row const& r : rows) {
        state.virtual_key = r.key;
        // The message itself just says VK_PROCESSKEY; the real key is the one the script answers
        // while it is handled.
        send(WM_KEYDOWN, VK_PROCESSKEY, 0);
        compose(L"abc", converted_update, 1);
        EXPECT_EQ(w.ime->get_cursor(), r.expected) << "key " << r.key;
        EXPECT_TRUE(ime().target_converted);
    }
    state.attributes = {ATTR_INPUT};
    compose(L"abc", converted_update, 1);
    EXPECT_FALSE(ime().target_converted) << "the flag is cleared before each update";
    EXPECT_EQ(w.ime->get_cursor(), 1) << "without a converted clause the input method decides";
}

// When the whole composition was converted and a character key then brings unconverted text, the
// old text has to be committed first, or the new "k" would replace it. Space, Backspace and Return
// edit the same composition and give a plain update.
TEST_F(ScriptedIme, ACharacterAfterAFullyConvertedClauseCommitsItAndStartsAnother) {
    struct row {
        UINT key;
        bool commits;
    } const rows[] = {{'K', true}, {VK_SPACE, false}, {VK_BACK, false}, {VK_RETURN, false}};
    for (row const& r : rows) {
        start();
        state.attributes = {ATTR_TARGET_CONVERTED, ATTR_TARGET_CONVERTED};
        // End puts the cursor behind both characters, so the converted text stands at cursor 2
        // before the key under test.
        state.virtual_key = VK_END;
        send(WM_KEYDOWN, VK_PROCESSKEY, 0);
        compose(L"\u6f22\u5b57", converted_update);
        take();
        state.attributes = {ATTR_INPUT};
        state.virtual_key = r.key;
        send(WM_KEYDOWN, VK_PROCESSKEY, 0);
        compose(L"k", update, 1);
        std::vector<std::string> expected{"1:k:1"};
        if (r.commits)
            expected = {"2:\u6f22\u5b57:2", "0:\u6f22\u5b57:2", "1:k:1"};
        EXPECT_EQ(take(), expected) << "key " << r.key;
        // With an empty result the end commits nothing, and the next row begins outside a
        // composition.
        state.result.clear();
        send(WM_IME_ENDCOMPOSITION);
        take();
    }
}

// One message may carry both a result and new composition text. The result is handled first:
// commit, a new start, then the update with the next character. In the other order the commit
// would take the wrong text.
TEST_F(ScriptedIme, AResultInsideTheCompositionIsCommittedOnceAndTheCompositionGoesOn) {
    state.layout = reinterpret_cast<HKL>(static_cast<std::uintptr_t>(0x0412));
    ime().input_language_changed();
    start();
    compose(L"\ud55c", update);
    state.result = L"\ud55c";
    compose(L"\u3131", GCS_RESULTSTR | GCS_COMPSTR);
    EXPECT_EQ(take(), (std::vector<std::string>{"0::0", "1:\ud55c:1", "2:\ud55c:1", "0:\ud55c:1",
                                                "1:\u3131:1"}));
    state.result = L"\uad6d";
    // The flags announce the result alone, so the empty composition text is not reported as an
    // update.
    compose(L"", GCS_RESULTSTR);
    // The script still holds the same result, so a second commit would show up in the log here.
    send(WM_IME_ENDCOMPOSITION);
    EXPECT_EQ(take(), (std::vector<std::string>{"2:\uad6d:1", "0:\uad6d:1"}))
        << "the end does not commit the same result a second time";
}

// The field needs a start to know where the text goes, so one is sent ahead of the commit. It
// already shows the result, "x" with cursor 1.
TEST_F(ScriptedIme, AResultOutsideACompositionOpensOneAtTheCaretFirst) {
    state.result = L"x";
    compose(L"", GCS_RESULTSTR);
    EXPECT_EQ(take(), (std::vector<std::string>{"0:x:1", "2:x:1"}));
}

TEST_F(ScriptedIme, LosingTheFocusCompletesTheCompositionAndItsResultReachesTheField) {
    start();
    compose(L"\u304b\u306a", update, 2);
    take();
    // Plays an input method that delivers its result from within the completion request, as nested
    // messages to the same window.
    state.on_complete = [this] {
        state.result = L"\u4eee\u540d";
        send(WM_IME_COMPOSITION, 0, GCS_RESULTSTR);
        send(WM_IME_ENDCOMPOSITION);
    };
    state.calls.clear();
    w.ime->detach();
    // The result arrives as a commit followed by a new start, and the end then adds nothing.
    EXPECT_EQ(take(), (std::vector<std::string>{"2:\u4eee\u540d:2", "0:\u4eee\u540d:2"}));
    // The order matters: completing after the input method is switched off would leave no one to
    // deliver the result.
    EXPECT_EQ(state.calls, (std::vector<std::string>{"complete", "associate_ex 0"}));
    EXPECT_FALSE(ime().composing);
}

TEST_F(ScriptedIme, AttachDuringACompositionCompletesItInsteadOfSwitchingOn) {
    start();
    // Ends the composition without a result, which is enough to clear `composing`.
    state.on_complete = [this] { send(WM_IME_ENDCOMPOSITION); };
    state.calls.clear();
    w.ime->attach({0, 0, 10, 10});
    // No "associate_ex" follows the completion, so this call to attach ends there.
    EXPECT_EQ(state.calls, std::vector<std::string>{"complete"});
    EXPECT_FALSE(ime().composing);
    w.ime->complete();
    EXPECT_EQ(state.calls.size(), 1u) << "nothing to complete any more";
}

// The input method's answer is used if it names a key. If it says VK_PROCESSKEY, the scan code in
// bits 16 to 23 of lParam decides: 0x00470001 holds 0x47, which maps to Home. A message that
// already names its key is taken as it is.
TEST_F(ScriptedIme, TheKeyIsReadInTheWindowProcedureEvenAfterTranslation) {
    struct row {
        char const* name;
        WPARAM wparam;
        UINT reported; // what the input method answers
        LPARAM flags;
        std::uint64_t key;
        std::uint8_t character;
    } const rows[] = {
        {"before translation", VK_PROCESSKEY, 'A', 0x001E0001, 'A', 'A'},
        {"translated: from the scan code", VK_PROCESSKEY, VK_PROCESSKEY, 0x00470001, VK_HOME, 0},
        {"a key the input method left alone", VK_LEFT, VK_PROCESSKEY, 0x004B0001, VK_LEFT, 0},
    };
    start();
    for (row const& r : rows) {
        state.virtual_key = r.reported;
        send(WM_KEYDOWN, r.wparam, r.flags);
        EXPECT_EQ(ime().virtual_key, r.key) << r.name;
        EXPECT_EQ(ime().key_char, r.character) << r.name;
    }
    send(WM_IME_ENDCOMPOSITION);
    // The script would answer Q now, but the last row left VK_LEFT and that has to stay.
    state.virtual_key = 'Q';
    send(WM_KEYDOWN, VK_PROCESSKEY, 0x00100001);
    EXPECT_EQ(ime().virtual_key, VK_LEFT) << "outside a composition the last key stays";
}

TEST_F(ScriptedIme, TheModalLoopsReadingBeforeTranslationIsKept) {
    // Before translation the input method names the key; once translated it answers only
    // VK_PROCESSKEY, and the scan code (here the one of A) would name another key.
    static int asked;
    // Static so that a lambda without captures can count with it, and therefore reset here in case
    // the test runs more than once in a process.
    asked = 0;
    imm_functions table = scripted;
    table.get_virtual_key = [](HWND) -> UINT { return asked++ == 0 ? VK_HOME : VK_PROCESSKEY; };
    lxsdk::ui::set_imm_functions(table);
    start();
    // Posted and not sent, since the message has to pass through the modal loop, which reads the
    // key before translating. The WM_CLOSE queued behind it ends show_modal.
    PostMessageW(hwnd(), WM_KEYDOWN, VK_PROCESSKEY, 0x001E0001);
    PostMessageW(hwnd(), WM_CLOSE, 0, 0);
    w.show_modal();
    EXPECT_EQ(ime().virtual_key, VK_HOME);
    EXPECT_EQ(asked, 1) << "the window procedure did not read the key again";
}

// A handler may destroy the window while a message is still being handled. Start and commit fire,
// and the new start and the update that would follow must not touch the destroyed window.
TEST_F(ScriptedIme, WindowDestroyedByTheCommitStopsTheSequence) {
    auto doomed = std::make_unique<lxsdk::ui::window>();
    doomed->create("doomed", {40, 40, 100, 50}, lxsdk::ui::window_flags::popup);
    lxsdk::ui::widget target;
    target.focusable = true;
    target.create(doomed->get_root_widget(), {0, 0, 50, 20});
    doomed->set_focus(&target, lxsdk::ui::focus_cause::program);
    int fired = 0;
    event_manager::instance().add_event(&target, &target, event_type::ime_composition,
                                        [&](event_info const& info) {
                                            ++fired;
                                            if (info.value == 2) {
                                                // The widget goes before the window it belongs to.
                                                // It lives on the stack and is destroyed again at
                                                // the end of the scope, so a fresh object has to
                                                // take its place.
                                                target.~widget();
                                                new (&target) lxsdk::ui::widget();
                                                doomed.reset();
                                            }
                                        });
    // Read in advance, because `doomed` is empty once the handler has run.
    HWND const handle = static_cast<HWND>(doomed->native_window->hwnd);
    SendMessageW(handle, WM_IME_STARTCOMPOSITION, 0, 0);
    state.result = L"x";
    state.composition = L"y";
    // TearDown's count also applies here: a context taken for this message must be released
    // although the window is gone.
    SendMessageW(handle, WM_IME_COMPOSITION, 0, GCS_RESULTSTR | GCS_COMPSTR);
    EXPECT_EQ(fired, 2) << "start and commit; nothing after the window went";
    EXPECT_FALSE(IsWindow(handle));
}

TEST_F(ScriptedIme, ALanguageChangeIsReadAndCompletesTheRunningComposition) {
    start();
    compose(L"\u304b", update, 1);
    state.on_complete = [this] { send(WM_IME_ENDCOMPOSITION); };
    // The low word changes to 0x0412, and the running composition is completed since it belongs to
    // the previous input method.
    state.layout = reinterpret_cast<HKL>(static_cast<std::uintptr_t>(0xE0010412));
    state.is_ime = TRUE;
    state.calls.clear();
    EXPECT_EQ(send(WM_INPUTLANGCHANGE), 1);
    EXPECT_EQ(w.ime->get_language(), 0x0412);
    EXPECT_TRUE(ime().is_ime);
    EXPECT_EQ(state.calls, std::vector<std::string>{"complete"});
    EXPECT_FALSE(ime().composing);
    // The message is handled again, but with no composition running it adds no second "complete".
    send(WM_INPUTLANGCHANGE);
    EXPECT_EQ(state.calls.size(), 1u) << "nothing to complete outside a composition";
}

TEST_F(ScriptedIme, TheSystemCompositionMessagesAreNotPassedOn) {
    // Passed to the default handling, a result would come back as WM_IME_CHAR and then as
    // characters typed a second time.
    std::vector<std::uint64_t> characters;
    event_manager::instance().add_event(
        &field, &field, event_type::key_char,
        [&](event_info const& info) { characters.push_back(info.value); });
    // The result 0 comes back for each of the three messages.
    EXPECT_EQ(send(WM_IME_STARTCOMPOSITION), 0);
    state.result = L"z";
    EXPECT_EQ(send(WM_IME_COMPOSITION, L'z', GCS_RESULTSTR), 0);
    EXPECT_EQ(send(WM_IME_ENDCOMPOSITION), 0);
    // Repeated characters would arrive as queued messages, so the queue is emptied before the
    // check.
    pump_messages();
    EXPECT_TRUE(characters.empty());
}

// The whole road: compositions through the window procedure into a focused input box.
class ImeIntoInputBox : public ScriptedIme {
protected:
    // The base class creates the window first. Focus then moves from the plain field to the box,
    // which attaches the input method; the calls are cleared afterwards, but the candidate forms
    // are kept for the focus test.
    void SetUp() override {
        ScriptedIme::SetUp();
        box.create(w.get_root_widget(), {10, 40, 200, 20});
        event_manager::instance().add_event(&box, &box, event_type::value_changed,
                                            [this](event_info const&) { ++changes; });
        w.set_focus(&box, lxsdk::ui::focus_cause::program);
        state.calls.clear();
    }

    std::string text() const { return box.get_text(); }

    lxsdk::ui::InputBox box;
    int changes = 0;
};

TEST_F(ImeIntoInputBox, FocusSwitchesTheInputMethodOnAndItsLossOff) {
    EXPECT_EQ(state.candidates.size(), 1u) << "the field placed the candidate list";
    w.set_focus(&field, lxsdk::ui::focus_cause::program);
    EXPECT_EQ(state.calls, std::vector<std::string>{"associate_ex 0"});
}

// The box shows the running syllable as part of its text and replaces it on each update. A
// committed syllable stays, and the next one is composed behind it.
TEST_F(ImeIntoInputBox, KoreanSyllablesAreTypedOnceEachAndTheLastOneAtTheEnd) {
    box.inside.set_text("x");
    state.layout = reinterpret_cast<HKL>(static_cast<std::uintptr_t>(0x0412));
    ime().input_language_changed();
    start();
    compose(L"\u314e", update);
    compose(L"\ud558", update);
    EXPECT_EQ(text(), "x\xed\x95\x98") << "the syllable shows while it is composed";
    state.result = L"\ud55c";
    // One message commits the finished syllable and opens the next with a single letter, so the
    // box shows both behind the "x".
    compose(L"\u3131", GCS_RESULTSTR | GCS_COMPSTR);
    EXPECT_EQ(text(), "x\xed\x95\x9c\xe3\x84\xb1");
    state.result = L"\uad6d";
    compose(L"", GCS_RESULTSTR);
    send(WM_IME_ENDCOMPOSITION);
    EXPECT_EQ(text(), "x\xed\x95\x9c\xea\xb5\xad") << "each syllable once";
    // The caret counts characters and not bytes: "x" and two syllables make 3, while the UTF-8
    // text is seven bytes long.
    EXPECT_EQ(box.inside.caret, 3);
    EXPECT_EQ(box.inside.composition_length, 0);
}

TEST_F(ImeIntoInputBox, ACancelledCompositionLeavesTheTextAsItWas) {
    box.inside.set_text("ab");
    start();
    compose(L"\u304b", update, 1);
    EXPECT_EQ(text(), "ab\xe3\x81\x8b");
    // An end without a result means the user cancelled, so the composed character is taken out
    // again.
    state.result.clear();
    send(WM_IME_ENDCOMPOSITION);
    EXPECT_EQ(text(), "ab");
}

TEST_F(ImeIntoInputBox, AResultWithoutAStartGoesToTheCaret) {
    box.inside.set_text("abc");
    // Between "a" and "b", to show that the result is inserted there and not appended.
    box.inside.caret = 1;
    state.result = L"Z";
    compose(L"", GCS_RESULTSTR);
    EXPECT_EQ(text(), "aZbc");
}

// The candidate list at 144 dpi (1.5 device pixels per unit).
using Dpi144Ime = At144Dpi<ScriptedIme>;

// Attach takes units and the form wants device pixels, so the edges are scaled by 1.5: 10 and 20
// become 15 and 30, the right edge 110 becomes 165 and the bottom edge 36 becomes 54.
TEST_F(Dpi144Ime, TheCandidateListIsPlacedInDevicePixels) {
    w.ime->attach({10, 20, 100, 16});
    ASSERT_FALSE(state.candidates.empty());
    CANDIDATEFORM const& form = state.candidates.back();
    EXPECT_EQ(form.ptCurrentPos.x, 15);
    EXPECT_EQ(form.ptCurrentPos.y, 30);
    EXPECT_EQ(form.rcArea.right, 165);
    EXPECT_EQ(form.rcArea.bottom, 54);
}

} // namespace
