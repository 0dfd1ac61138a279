#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "lxsdk/filesystem/file_path.h"
#include "lxsdk/filesystem/files.h"
#include "lxsdk/ui/bitmap.h"
#include "lxsdk/ui/event_manager.h"
#include "lxsdk/ui/mouse.h"
#include "lxsdk/ui/window.h"
#include "plugin/controls/effects_message_popup.h"
#include "plugin/gallery/gallery_popup_window.h"
#include "tests/plugin/popup/popup_fixture.h"
#include "tests/support/win/held_keys.h"
#include "tests/support/win/place_cursor.h"
#include "tests/support/win/pump_messages.h"

namespace gallery_testing {

using lxsdk::filesystem::file_path;

// Holds the keys for as long as it lives, through the system's input queue.
class held {
public:
    explicit held(std::vector<WORD> keys) : down(std::move(keys)) {
        for (WORD k : down)
            hold(k, true);
        settle(true);
    }
    ~held() {
        for (WORD k : down)
            hold(k, false);
        settle(false);
    }
    held(held const&) = delete;
    held& operator=(held const&) = delete;

private:
    // The system shows a key's new state to a poll only once it has taken the input in.
    void settle(bool pressed) const {
        for (int attempt = 0; attempt < 100; ++attempt) {
            pump_messages();
            bool all = true;
            for (WORD k : down)
                all = all && ((GetAsyncKeyState(k) & 0x8000) != 0) == pressed;
            if (all)
                return;
            Sleep(5);
        }
    }

    std::vector<WORD> down;
};

// Answers the gallery's Yes/No questions from a thread timer that fires inside their modal
// loop, noting each question's title and text. One driver at a time.
class question_driver {
public:
    // `while_open` runs with the question up, before it is answered.
    explicit question_driver(bool yes, std::function<void()> while_open = {}) {
        state() = {yes, std::move(while_open), {}};
        timer = SetTimer(nullptr, 0, 20, &drive);
    }
    ~question_driver() { KillTimer(nullptr, timer); }
    question_driver(question_driver const&) = delete;
    question_driver& operator=(question_driver const&) = delete;

    struct asked {
        std::string title;
        std::string message;
        lxsdk::math::ivec4 rect;
    };
    std::vector<asked> const& questions() const { return state().seen; }

private:
    struct script {
        bool yes = false;
        std::function<void()> while_open;
        std::vector<asked> seen;
    };
    static script& state() {
        static script current;
        return current;
    }
    static void CALLBACK drive(HWND, UINT, UINT_PTR, DWORD) {
        HWND const found = GetActiveWindow();
        if (!found)
            return;
        auto* const native =
            reinterpret_cast<lxsdk::ui::native_window*>(GetWindowLongPtrW(found, GWLP_USERDATA));
        auto* const popup = native ? dynamic_cast<EffectsMessagePopup*>(native->owner) : nullptr;
        if (!popup || !native->modal)
            return;
        wchar_t title[64]{};
        InternalGetWindowText(found, title, 64);
        state().seen.push_back({lxsdk::utils::to_utf8(title), popup->message, native->get_rect()});
        if (auto const run = std::exchange(state().while_open, {}))
            run();
        popup->end_modal(state().yes ? 1 : 0);
    }
    UINT_PTR timer = 0;
};

// The popup of PopupTest over a host window, with its gallery made through the popup on its
// own data folder (its thumbnail cache there) and capture folder, where real PNG and JPEG
// files are written with chosen file times.
class GalleryTest : public popup_testing::PopupTest {
protected:
    GalleryTest() {
        host.create("host", {0, 0, 200, 100}, lxsdk::ui::window_flags::popup);
        parent = &host;
        make_dir(captures());
    }
    ~GalleryTest() override {
        if (lxsdk::ui::widget* held = lxsdk::ui::mouse::get_captured_widget())
            lxsdk::ui::mouse::release_widget(*held);
        popup.reset();
    }

    file_path captures() const { return folder / "captures"; }

    // A w x h picture in one colour, PNG (format 1) or JPEG (2) by `format`, last written at
    // `time` (Unix seconds).
    file_path write_image(std::string const& name, std::int64_t time, int format = 1, int w = 64,
                          int h = 36, std::uint8_t shade = 0x80) {
        file_path const path = captures().append(name);
        lxsdk::ui::bitmap picture;
        picture.create({w, h});
        auto const pixels = picture.lock();
        for (std::uint32_t i = 0; i < pixels.size; i += 4) {
            pixels.data[i] = shade;
            pixels.data[i + 1] = static_cast<std::uint8_t>(255 - shade);
            pixels.data[i + 2] = 0x40;
            pixels.data[i + 3] = 0xFF;
        }
        picture.unlock(pixels);
        EXPECT_TRUE(picture.save_file(path, format)) << name;
        EXPECT_TRUE(lxsdk::filesystem::testing::set_last_write_time(path, time, 0)) << name;
        return path;
    }

    // `count` PNG captures "shot1.png" (oldest) to "shotN.png" (newest).
    void write_shots(int count) {
        for (int i = 1; i <= count; ++i)
            write_image("shot" + std::to_string(i) + ".png", 1'700'000'000 + i);
    }

    GalleryPopupWindow& open() {
        if (!popup)
            construct();
        popup->open_gallery();
        pump_messages();
        return *popup->gallery;
    }

    GalleryPopupWindow& gallery() { return *popup->gallery; }

    // The names of the grid's thumbnails, top to bottom.
    std::vector<std::string> listed() {
        std::vector<std::string> names;
        for (GalleryThumbnail const* t : gallery().grid_thumbnails())
            names.push_back(t->get_path().file_name().to_string());
        return names;
    }
    std::vector<std::string> selected() {
        std::vector<std::string> names;
        for (GalleryThumbnail const* t : gallery().selection)
            names.push_back(t->get_path().file_name().to_string());
        return names;
    }
    std::vector<std::string> previewed() {
        std::vector<std::string> names;
        for (file_path const& p : gallery().preview.paths)
            names.push_back(p.file_name().to_string());
        return names;
    }
    GalleryThumbnail* named(std::string const& name) {
        return gallery().find_thumbnail(captures().append(name));
    }
    GalleryThumbnail* at(std::size_t index) { return gallery().grid_thumbnails().at(index); }

    HWND gallery_hwnd() { return static_cast<HWND>(gallery().native_window->hwnd); }

    void fire(lxsdk::ui::event_object* target, lxsdk::ui::event_type type,
              std::uint64_t value = 0) {
        lxsdk::ui::event_manager::instance().fire_event(target, type, value);
    }
    // A press and release of the left button on a thumbnail, as the window routes them.
    void click(GalleryThumbnail* t) {
        fire(t, lxsdk::ui::event_type::mouse_down, 0);
        fire(t, lxsdk::ui::event_type::mouse_up, 0);
    }

    lxsdk::ui::window host;
};

} // namespace gallery_testing
