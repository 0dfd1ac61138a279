#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "lxsdk/filesystem/file_info.h"
#include "lxsdk/ui/event_manager.h"
#include "lxsdk/ui/native_window.h"
#include "plugin/preferences/preferences_window.h"
#include "tests/plugin/gallery/win/gallery_fixture.h"

namespace preferences_testing {

// Acts in the Preferences window the popup opens, from a thread timer that fires inside its
// modal loop: each step runs on a later tick, once the window is the active modal window
// again (a step may run a nested modal window of its own, answered by its own driver). A
// run whose steps never end the window is ended with -1 after a few seconds.
class preferences_driver {
public:
    using step = std::function<void(PreferencesWindow&)>;

    explicit preferences_driver(std::vector<step> steps) {
        state() = {std::move(steps), 0, false, 0};
        timer = SetTimer(nullptr, 0, 30, &drive);
    }
    ~preferences_driver() { KillTimer(nullptr, timer); }
    preferences_driver(preferences_driver const&) = delete;
    preferences_driver& operator=(preferences_driver const&) = delete;

    // How many steps ran.
    std::size_t ran() const { return state().next; }

private:
    struct script {
        std::vector<step> steps;
        std::size_t next = 0;
        bool busy = false;
        int ticks = 0;
    };
    static script& state() {
        static script current;
        return current;
    }
    // The thread's shown Preferences window in its modal loop, or null.
    static PreferencesWindow* modal_preferences() {
        PreferencesWindow* found = nullptr;
        EnumThreadWindows(
            GetCurrentThreadId(),
            [](HWND hwnd, LPARAM p) -> BOOL {
                auto* const native = reinterpret_cast<lxsdk::ui::native_window*>(
                    GetWindowLongPtrW(hwnd, GWLP_USERDATA));
                auto* const window =
                    native ? dynamic_cast<PreferencesWindow*>(native->owner) : nullptr;
                if (!window || !native->modal || !IsWindowVisible(hwnd))
                    return TRUE;
                *reinterpret_cast<PreferencesWindow**>(p) = window;
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&found));
        return found;
    }
    static void CALLBACK drive(HWND, UINT, UINT_PTR, DWORD) {
        script& s = state();
        if (s.busy)
            return;
        PreferencesWindow* const window = modal_preferences();
        if (!window)
            return;
        if (s.next == s.steps.size()) {
            if (++s.ticks > 150)
                window->end_modal(-1);
            return;
        }
        s.busy = true;
        step const current = s.steps[s.next++];
        current(*window);
        s.busy = false;
    }
    UINT_PTR timer = 0;
};

// The popup of GalleryTest with lists of its own; Preferences opens over its host window.
class PreferencesTest : public gallery_testing::GalleryTest {
protected:
    static constexpr char const* search_text = "cc = Curves # Blur Fade\n"
                                               "Levels\n"
                                               "-Noise\n";
    static constexpr char const* shortcut_text = "Cur = Curves\nLev = Levels\n";

    void make_lists() { make_popup(search_text, shortcut_text); }

    // Runs Preferences through the popup with the steps, the last of which ends it.
    void run(std::vector<preferences_driver::step> steps) {
        std::size_t const wanted = steps.size();
        preferences_driver const driver(std::move(steps));
        popup->open_preferences();
        EXPECT_EQ(driver.ran(), wanted) << "every step ran inside the window";
    }

    static void press(lxsdk::ui::GenericButton& b) {
        lxsdk::ui::event_manager::instance().fire_event(&b, lxsdk::ui::event_type::action, 0);
    }
    static HWND hwnd_of(lxsdk::ui::window& w) { return static_cast<HWND>(w.native_window->hwnd); }
    static void key(lxsdk::ui::window& w, WPARAM code) {
        PostMessageW(hwnd_of(w), WM_KEYDOWN, code, 0);
        PostMessageW(hwnd_of(w), WM_KEYUP, code, 0);
    }

    std::vector<std::string> file_texts() {
        std::vector<std::string> texts;
        for (char const* name :
             {"effects_settings", EffectLists::search_file_name, EffectLists::shortcut_file_name}) {
            lxsdk::filesystem::file_path const p = folder / name;
            texts.push_back(lxsdk::filesystem::file_info(p).exists ? popup_testing::read_file(p)
                                                                   : "(none)");
        }
        return texts;
    }
    void remove_files() {
        for (char const* name :
             {"effects_settings", EffectLists::search_file_name, EffectLists::shortcut_file_name})
            DeleteFileW((folder / name).native().c_str());
    }
};

} // namespace preferences_testing
