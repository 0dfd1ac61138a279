// A scene is written by hand for each test of the plug-in; a mistake in one must be named
// when it is read, not show up as a strange answer to the plug-in.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "tools/standin_host/scene.h"

namespace {

TEST(SceneTest, RefusesScenesThatNameWhatIsNotThere) {
    struct row {
        char const* scene;
        char const* refusal;
    };
    // Each scene has one mistake, and the refusal is the part of the message that tells it from
    // the others. Layers count from 0, so "active_layer": 1 is already out of range for an item
    // with a single layer. The last row is broken JSON rather than a wrong scene; it too must
    // arrive as a std::runtime_error, with the "scene: " prefix.
    row const rows[] = {
        {R"({"items": [{"name": "A", "type": "comp", "layers": [{"source": "B"}]}]})",
         "no source item \"B\""},
        {R"({"items": [{"name": "A", "type": "footage", "layers": []}]})", "is no composition"},
        {R"({"items": [{"name": "A", "type": "sound"}]})", "unknown item type"},
        {R"({"items": [{"name": "A", "time": [1, 0]}]})", "scale is not 0"},
        {R"({"effects": [{"name": "A", "key": 3}, {"name": "B", "key": 3}]})",
         "effect key 3 twice"},
        {R"({"effects": [{"name": "A", "key": 0}]})", "key is above 0"},
        {R"({"items": [{"name": "A", "layers": [{}]}], "active_item": "A", "active_layer": 1})",
         "no layer 1"},
        {R"({"active_item": "Nowhere"})", "no active item"},
        {R"({"project": {"bits_per_channel": 10}})", "8, 16 or 32"},
        {R"({"menu": "five"})", "menu is"},
        {R"({"items": [{"name": "A", "pattern": "stripes"}]})",
         "opaque, translucent, full or landscape"},
        {R"({"items": [)", "scene: "},
    };
    for (auto const& r : rows) {
        try {
            standin::scene::from_json_text(r.scene);
            ADD_FAILURE() << r.scene << ": accepted";
        } catch (std::runtime_error const& error) {
            // A part of the message is enough, so the wording around it may change.
            EXPECT_NE(std::string(error.what()).find(r.refusal), std::string::npos)
                << r.scene << ": " << error.what();
        }
    }
}

TEST(SceneTest, GeneratesLargeEffectTables) {
    auto const world = standin::scene::from_json_text(
        R"json({"effects": [{"name": "Blur", "category": "B"}], "generated_effects": {"count": 13050, "categories": 40}})json");
    // The one effect written out stays in front of the 13050 generated ones, which makes 13051.
    // The last key equals that total while the last name counts generated effects only, hence
    // 13050. The categories add up the same way: 40 generated and "B".
    ASSERT_EQ(world.effects.size(), 13051u);
    EXPECT_EQ(world.effects.back().key, 13051);
    EXPECT_EQ(world.effects.back().name, "Generated Effect 13050");
    EXPECT_EQ(world.menu_categories().size(), 41u);
}

} // namespace
