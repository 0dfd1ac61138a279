// The bit depth of a host without a project comes from a script whose reply the host hands
// back in a handle of its own: the plug-in reads no further than the reply's zero or its
// own 32-byte handle's size, frees both handles and calls no slot outside the interface.
// Nothing of the module asks for the depth yet, so the plug-in object runs in this process
// over the stand-in host's own suites, whose handles end at a page that faults when read
// and whose other slots are traps.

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

TEST(QuorvelBitDepthInHost, TheScriptsReplyIsReadWithinItsHandleAndFreed) {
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
        {"an empty reply", "", {}, host::bit_depth_32},
        {"a reply longer than the plug-in reads, with no zero in its handle",
         "1111111111111111111111111111111111111111", 40, host::bit_depth_32},
        {"a reply of 32 digits, with no zero in its handle", "16161616161616161616161616161616", 32,
         host::bit_depth_32},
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
