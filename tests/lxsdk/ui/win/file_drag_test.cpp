// Files dragged out through the platform's drag loop, dropped on a toolkit window: with no
// mouse button held the loop drops at once wherever the cursor is (a loop that waited for
// the user would hang the test until its timeout).

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lxsdk/ui/event_manager.h"
#include "lxsdk/ui/file_drag.h"
#include "lxsdk/ui/window.h"
#include "tests/support/win/pump_messages.h"

using lxsdk::filesystem::file_path;
using lxsdk::ui::event_info;
using lxsdk::ui::event_manager;
using lxsdk::ui::event_type;
using lxsdk::ui::file_drag;

namespace {

// A shown window at screen (50, 50), 300 x 200 units (pixels at the test prefix's 96 dpi),
// whose left widget takes dropped files and whose right one does not; two real files.
class FileDrag : public ::testing::Test {
protected:
    static constexpr int left = 50;
    static constexpr int top = 50;

    void SetUp() override {
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        folder = std::wstring(temp) + L"lx-drag-" + std::to_wstring(GetCurrentProcessId());
        CreateDirectoryW(folder.c_str(), nullptr);
        for (wchar_t const* name : {L"\\one.png", L"\\two \u00e9.jpg"}) {
            files.emplace_back(folder + name);
            HANDLE const made = CreateFileW(files.back().native().c_str(), GENERIC_WRITE, 0,
                                            nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
            CloseHandle(made);
        }

        w.create("drag", {left, top, 300, 200}, lxsdk::ui::window_flags::popup);
        taker.create(w.get_root_widget(), {10, 10, 100, 100});
        plain.create(w.get_root_widget(), {150, 10, 100, 100});
        event_manager::instance().add_event(
            &taker, &w, event_type::files_dropped, [this](event_info const& info) {
                dropped.push_back(*reinterpret_cast<std::vector<file_path> const*>(info.value));
            });
        w.show(true);
        pump_messages();
    }

    void TearDown() override {
        for (file_path const& file : files)
            DeleteFileW(file.native().c_str());
        RemoveDirectoryW(folder.c_str());
    }

    std::wstring folder;
    std::vector<file_path> files;
    lxsdk::ui::window w;
    lxsdk::ui::widget taker, plain;
    std::vector<std::vector<file_path>> dropped;
};

TEST_F(FileDrag, WithNoButtonHeldTheListIsDroppedAtOnceWhereTheCursorIs) {
    struct row {
        char const* why;
        int x, y;
        bool empty_list;
        bool taken;
    };
    row const rows[] = {
        {"on a widget that takes files: both arrive, in order", 30, 30, false, true},
        {"on a widget that does not: refused", 170, 30, false, false},
        {"an empty list starts no drag, even over a taker", 30, 30, true, false},
    };
    for (row const& r : rows) {
        dropped.clear();
        SetCursorPos(left + r.x, top + r.y);
        pump_messages();
        bool const taken = file_drag::drag_out(r.empty_list ? std::vector<file_path>{} : files);
        pump_messages();
        EXPECT_EQ(taken, r.taken) << r.why;
        if (!r.taken) {
            EXPECT_TRUE(dropped.empty()) << r.why;
            continue;
        }
        ASSERT_EQ(dropped.size(), 1u) << r.why;
        ASSERT_EQ(dropped[0].size(), 2u) << r.why;
        EXPECT_EQ(dropped[0][0].native(), files[0].native());
        EXPECT_EQ(dropped[0][1].native(), files[1].native());
        EXPECT_EQ(GetCapture(), nullptr) << r.why << ": the loop gave the mouse back";
    }
}

} // namespace
