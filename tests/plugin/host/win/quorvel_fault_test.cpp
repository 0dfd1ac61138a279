#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>
#include <set>
#include <string>
#include <thread>

#include "plugin/host/crash_dump_guard.h"
#include "plugin/host/quorvel.h"
#include "plugin/popup/quorvel_window.h"
#include "tests/plugin/host/box_reader_win.h"
#include "tests/plugin/host/quorvel_fixture.h"

namespace {

using test_support::fake_host;
using test_support::QuorvelObject;

// The idle hook with a processor fault in what it calls: the host sees an error box naming
// a dump, never the fault, and the plug-in goes on.
class QuorvelFault : public QuorvelObject {
protected:
    void SetUp() override { set_crash_dump_base_folder((folder / "dumps").native().c_str()); }
    void TearDown() override {
        set_crash_dump_base_folder(nullptr);
        QuorvelObject::TearDown();
    }
};

TEST_F(QuorvelFault, AFaultInTheFirstIdleEndsInTheBoxAndADump) {
    std::filesystem::create_directories(std_path(folder / "dumps/Lumivex/Error Logs"));
    fake_host::scene world;
    world.effects = {{10, "Gaussian Blur", "Blur & Sharpen"}};
    make(world);
    host->effect_count_faults = 1;
    test_support::seen_box const seen = test_support::read_box_of([this] { plugin->idle(); });
    ASSERT_TRUE(seen.found);
    EXPECT_EQ(seen.caption, L"Quorvel exception");
    std::wstring const lead = L"Please compress the following file and contact support (";
    ASSERT_EQ(seen.text.rfind(lead, 0), 0u) << lxsdk::utils::to_utf8_lenient(seen.text);
    std::filesystem::path const dump(seen.text.substr(seen.text.rfind(L"\n") + 1));
    EXPECT_TRUE(std::filesystem::is_regular_file(dump)) << dump;
    EXPECT_EQ(host->outstanding(), 0) << "the suites of the faulting call are released";

    // The step is tried again later and then succeeds.
    for (int i = 0; i < 10 && plugin->popup->effects().empty(); ++i)
        plugin->idle();
    ASSERT_TRUE(plugin->popup);
    EXPECT_EQ(plugin->popup->effects().size(), 1u);
    plugin->death();
    EXPECT_FALSE(plugin->popup);
}

// The host's own loop goes on calling idle while the box of a failed first step is up: those
// calls show no second box over the first.
Quorvel* idle_target = nullptr;
std::atomic<int> idle_calls_under_box{0};

void CALLBACK idle_from_host_loop(HWND, UINT, UINT_PTR, DWORD) {
    if (idle_target && idle_calls_under_box < 8) {
        ++idle_calls_under_box;
        idle_target->idle();
    }
}

TEST_F(QuorvelFault, IdleCallsUnderTheErrorBoxOfAFailedFirstStepShowNoSecondBox) {
    fake_host::scene world;
    world.effects = {{10, "Gaussian Blur", "Blur & Sharpen"}};
    idle_target = &make(world);
    idle_calls_under_box = 0;
    host->effect_count_throws = -1;
    std::atomic<bool> returned{false};
    // Every box of the thread is counted, and closed once the host's calls under it ran.
    auto closer = std::async(std::launch::async, [&returned, thread = GetCurrentThreadId()] {
        std::set<HWND> boxes;
        while (!returned) {
            HWND const box = test_support::find_box(thread);
            if (box && boxes.insert(box).second) {
                auto const shown = std::chrono::steady_clock::now();
                while (idle_calls_under_box < 8 &&
                       std::chrono::steady_clock::now() - shown < std::chrono::seconds(5))
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            if (box)
                PostMessageW(box, WM_COMMAND, IDOK, 0);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return boxes.size();
    });
    UINT_PTR const timer = SetTimer(nullptr, 0, 10, &idle_from_host_loop);
    plugin->idle();
    returned = true;
    KillTimer(nullptr, timer);
    idle_target = nullptr;
    EXPECT_EQ(closer.get(), 1u) << "boxes shown for one failure";
    EXPECT_EQ(idle_calls_under_box.load(), 8) << "the host's calls ran under the box";
    EXPECT_FALSE(plugin->popup && !plugin->popup->effects().empty());
}

} // namespace
