#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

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

} // namespace
