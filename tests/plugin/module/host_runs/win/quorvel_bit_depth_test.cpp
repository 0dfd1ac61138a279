// The bit depth of a host without a project comes from a script whose reply sits in a
// handle the host made: the plug-in reads no further than the handle, unlocks it before
// freeing it and keeps none. Nothing of the module asks for the depth yet, so the plug-in
// object runs in this process over the stand-in host's own suites, whose handles end at a
// page that faults when read.

#include <gtest/gtest.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>

#include "plugin/abi/host_api.h"
#include "plugin/host/quorvel.h"
#include "tools/standin_host/host_session.h"
#include "tools/standin_host/run_log.h"
#include "tools/standin_host/scene.h"

namespace {

using nlohmann::json;

TEST(QuorvelBitDepthInHost, TheScriptsReplyIsReadWithinItsHandleAndFreedUnlocked) {
    struct {
        char const* why;
        char const* reply;
        std::optional<std::size_t> handle_size;
        std::int32_t depth;
    } const cases[] = {
        {"8 bits", "8", {}, host::bit_depth_8},
        {"16 bits", "16", {}, host::bit_depth_16},
        {"32 bits", "32", {}, host::bit_depth_32},
        {"a reply that is no depth", "16 bits", {}, host::bit_depth_32},
        {"a reply cut to its handle, with no zero after it", "16 bits", 2, host::bit_depth_16},
        {"a reply longer than the plug-in reads", "1111111111111111111111111111111111111111", 40,
         host::bit_depth_32},
        {"a handle of no bytes", "8", 0, host::bit_depth_32},
    };
    for (auto const& c : cases) {
        json answer = {{"script", "app.project.bitsPerChannel"}, {"result", c.reply}};
        if (c.handle_size)
            answer["result_size"] = *c.handle_size;
        standin::scene world = standin::scene::from_json_text(
            json{{"project", nullptr}, {"scripts", json::array({answer})}}.dump());
        standin::run_log log;
        standin::host_session session(world, log, {});
        {
            Quorvel plugin(session.basic(), standin::host_session::id, 0, nullptr, nullptr);
            EXPECT_EQ(plugin.get_bit_depth(), c.depth) << c.why;
            session.check_balance("get_bit_depth");
        }
        session.check_leaks();
        auto const logged = log.snapshot();
        EXPECT_FALSE(log.failed()) << c.why << ": " << logged["failures"].dump();
        ASSERT_EQ(logged.value("scripts", json::array()).size(), 1u) << c.why;
        EXPECT_TRUE(logged["scripts"][0].value("wants_result", false)) << c.why;
    }
}

} // namespace
