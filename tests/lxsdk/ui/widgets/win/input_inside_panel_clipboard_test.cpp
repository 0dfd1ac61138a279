// The editor and the system clipboard: Control chords held in the system's key state and the
// real context menu. These tests own the session's clipboard while they run; CMake runs them
// apart from every other test.

#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "lxsdk/ui/clipboard.h"
#include "lxsdk/ui/widgets/input_box.h"
#include "tests/support/win/held_keys.h"
#include "tests/support/win/raw_clipboard.h"
#include "tests/support/win/shown_window.h"

using lxsdk::ui::clipboard;
using lxsdk::ui::event_type;
using lxsdk::ui::focus_cause;
using lxsdk::ui::InputBox;

namespace {

class InputClipboardWin : public ShownWindow {
protected:
    void SetUp() override {
        ShownWindow::SetUp();
        box.create(w.get_root_widget(), {10, 10, 200, 20});
        w.set_focus(&box, focus_cause::program);
    }

    lxsdk::ui::InputInsidePanel& p() { return box.inside; }

    void with_control(WPARAM virtual_key) {
        hold(VK_CONTROL, true);
        pump();
        send(WM_KEYDOWN, virtual_key);
        send(WM_CHAR, virtual_key & 0x1F); // the control character the chord also types
        send(WM_KEYUP, virtual_key);
        hold(VK_CONTROL, false);
        pump();
    }

    InputBox box;
};

TEST_F(InputClipboardWin, ControlChordsCopyCutAndPaste) {
    for (char16_t u : std::u16string(u"ab\u00e9d"))
        send(WM_CHAR, u);
    with_control('A');
    with_control('C');
    EXPECT_EQ(clipboard_units(), L"ab\u00e9d");
    p().selection = -1;
    with_control('X');
    EXPECT_EQ(clipboard_units(), L"d");
    EXPECT_EQ(box.get_text(), "ab\xC3\xA9");

    put_units({L'x', L'\r', L'\n', L'y', 0});
    send(WM_KEYDOWN, VK_LEFT);
    with_control('V');
    EXPECT_EQ(box.get_text(), "abx\xC3\xA9") << "only the first line, at the caret";

    put_units({L'<', 0xD83D, L'>', 0xDE00, 0});
    with_control('V');
    EXPECT_EQ(box.get_text(), "abx<\xEF\xBF\xBD>\xEF\xBF\xBD\xC3\xA9")
        << "unpaired surrogates arrive as replacement characters";
}

TEST_F(InputClipboardWin, AMaskedBoxKeepsItsTextOffTheClipboard) {
    p().masked = true;
    for (char16_t u : std::u16string(u"secret"))
        send(WM_CHAR, u);
    clipboard::set_text("kept");
    with_control('A');
    with_control('C');
    with_control('X');
    EXPECT_EQ(clipboard_units(), L"kept");
    EXPECT_EQ(box.get_text(), "secret");
}

std::vector<UINT> script;

void CALLBACK drive_menu(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND const menu = FindWindowW(L"#32768", nullptr);
    if (!menu || !IsWindowVisible(menu))
        return;
    KillTimer(nullptr, timer);
    for (UINT k : script)
        PostMessageW(menu, WM_KEYDOWN, k, 0);
}

TEST_F(InputClipboardWin, TheContextMenuCutsAndPastes) {
    auto const choose = [this](std::vector<UINT> keys) {
        script = std::move(keys);
        cursor_at(15, 20);
        UINT_PTR const timer = SetTimer(nullptr, 0, 20, drive_menu);
        ASSERT_NE(timer, 0u);
        send(WM_RBUTTONDOWN);
        KillTimer(nullptr, timer);
        send(WM_RBUTTONUP);
    };
    for (char16_t u : std::u16string(u"abc"))
        send(WM_CHAR, u);
    p().selection = -2;
    choose({VK_DOWN, VK_RETURN}); // Cut
    EXPECT_EQ(clipboard_units(), L"bc");
    EXPECT_EQ(box.get_text(), "a");
    p().selection = -1;
    choose({VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}); // Paste, over the selection
    EXPECT_EQ(box.get_text(), "bc");
}

} // namespace
