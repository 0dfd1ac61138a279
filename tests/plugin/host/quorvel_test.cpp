/*
 * Drives the plug-in object against a fake host, from registering hooks through reading names and
 * bit depth to listing and applying effects. A test passes a scene to make and may then change
 * host->world, which alters what the host answers to the next query. Results are read from return
 * values and from what the fake host recorded. Applying takes two steps: on_apply_effect stores a
 * request and apply_pending carries it out. The base's TearDown expects no suite to be left
 * acquired, so each HostSuites must be gone by the end of its test.
 */
#ifdef _WIN32
#include <windows.h>
#endif

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "plugin/host/quorvel.h"
#ifdef _WIN32
#include "lxsdk/base/handle_traits_win.h"
#endif
#include "tests/plugin/host/quorvel_fixture.h"

namespace {

using test_support::fake_host;
using test_support::QuorvelObject;
using test_support::user_presets;
using test_support::write_file;

// One composition "Main" (item 0) with a layer per object type, a footage item and a
// layer whose name is empty.
fake_host::scene layered_scene() {
    fake_host::scene world;
    world.items = {{"Main", host::item_type_comp}, {"clip.mov", 1}, {"", host::item_type_comp}};
    // These are positions in items. A layer's last field is in turn a position in comps, so layer
    // 7 with its 1 belongs to item 2, the unnamed composition.
    world.comps = {0, 2};
    // Layer n has object type n for 0 to 5, and the tests use the type as the layer's index. A
    // layer inserted before these would break them.
    for (std::int32_t type = 0; type <= 5; ++type)
        world.layers.push_back({"Layer " + std::to_string(type), type, -1, 0});
    world.layers.push_back({"", 0, 1, 0});  // named after its source
    world.layers.push_back({"", 0, -1, 1}); // no name at all, in the unnamed composition
    world.project = "Shot.AEP";
    return world;
}

// The release has no check of its own here; TearDown makes it by expecting an outstanding count of
// 0.
TEST_F(QuorvelObject, RegistersBothHooksAndReleasesTheRegisterSuite) {
    make({});
    EXPECT_TRUE(host->idle_registered);
    EXPECT_TRUE(host->death_registered);
}

TEST_F(QuorvelObject, OnlyLayersOfObjectTypes034CountAsSelected) {
    Quorvel& q = make(layered_scene());
    for (int type = 0; type <= 5; ++type) {
        host->world.active_layer = type;
        HostSuites suites(host->basic());
        bool const usable = type == 0 || type == 3 || type == 4;
        EXPECT_EQ(q.get_active_layer(suites) != nullptr, usable) << "object type " << type;
        // With an unusable type the layer is null, and the name of a null layer is empty.
        EXPECT_EQ(q.get_layer_name(suites, q.get_active_layer(suites)),
                  usable ? "Layer " + std::to_string(type) : "")
            << "object type " << type;
    }
}

// "Unknown" means that something is there without a name, while an empty text means that there is
// nothing to name. The composition comes from the usable layer if there is one, otherwise from the
// active item if that is a composition.
TEST_F(QuorvelObject, NamesFallBackToTheSourceAndThenToUnknown) {
    struct {
        char const* why;
        int active_layer;
        int active_item;
        std::string layer;
        std::string comp;
    } const cases[] = {
        {"a named layer in a named composition", 0, -1, "Layer 0", "Main"},
        {"an unnamed layer takes its source's name", 6, -1, "clip.mov", "Main"},
        {"neither has a name", 7, -1, "Unknown", "Unknown"},
        {"no layer: the active composition", -1, 0, "", "Main"},
        {"no layer and a footage item: no composition", -1, 1, "", ""},
        {"no layer and no item", -1, -1, "", ""},
        {"a layer of an unusable type counts as none", 1, -1, "", ""},
    };
    Quorvel& q = make(layered_scene());
    for (auto const& c : cases) {
        host->world.active_layer = c.active_layer;
        host->world.active_item = c.active_item;
        HostSuites suites(host->basic());
        EXPECT_EQ(q.get_layer_name(suites, q.get_active_layer(suites)), c.layer) << c.why;
        EXPECT_EQ(q.get_comp_name(suites, q.get_target_comp(suites)), c.comp) << c.why;
    }
}

TEST_F(QuorvelObject, ANameWithoutItsZeroIsReadNoFurtherThanItsBuffer) {
    fake_host::scene world = layered_scene();
    world.active_layer = 0;
    world.effects = {{10, "Gaussian Blur", "Blur & Sharpen"}};
    Quorvel& q = make(world);
    // From here on the host fills name buffers to the last character with x and no ending zero.
    // The expected lengths are therefore the full buffer sizes, not one less.
    host->unterminated_names = true;
    HostSuites suites(host->basic());
    EXPECT_EQ(q.get_layer_name(suites, q.get_active_layer(suites)),
              std::string(host::layer_name_size, 'x'));
    EXPECT_EQ(q.get_comp_name(suites, q.get_target_comp(suites)),
              std::string(host::item_name_size, 'x'));
    EXPECT_EQ(q.get_project_name(suites, q.get_project(suites)),
              std::string(host::project_name_size, 'x'));
    auto const list = q.load_effects();
    // This is fatal because the lines below read list[0].
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(list[0].name, std::string(host::effect_name_size, 'x'));
    EXPECT_EQ(list[0].category, std::string(host::effect_category_size, 'x'));
}

TEST_F(QuorvelObject, ProjectNameIsStoredAndShownWithoutItsExtension) {
    Quorvel& q = make(layered_scene());
    {
        HostSuites suites(host->basic());
        auto const project = q.get_project(suites);
        // get_project also keeps its answer in the object. The end of this test shows that a
        // closed project resets that member to null.
        EXPECT_EQ(q.project, project);
        EXPECT_EQ(q.get_project_name(suites, project), "Shot");
    }
    host->world.project.reset();
    HostSuites suites(host->basic());
    EXPECT_EQ(q.get_project_name(suites, q.get_project(suites)), "");
    EXPECT_EQ(q.project, nullptr);
}

// An open project is asked directly, and no script runs. Without one, the depth comes from a
// script's reply, and a reply other than "8" or "16" gives 32 bits: "8 bits" is not read as 8.
TEST_F(QuorvelObject, BitDepthComesFromTheProjectOrFromTheScriptWithoutLeaks) {
    struct {
        char const* why;
        std::optional<std::string> project;
        std::int32_t project_depth;
        std::optional<std::string> reply;
        std::int32_t depth;
        bool runs_script;
    } const cases[] = {
        {"the project's 8 bits", "p", host::bit_depth_8, {}, host::bit_depth_8, false},
        {"the project's 16 bits", "p", host::bit_depth_16, {}, host::bit_depth_16, false},
        {"the script says 8", {}, 0, "8", host::bit_depth_8, true},
        {"the script says 16", {}, 0, "16", host::bit_depth_16, true},
        {"the script says 32", {}, 0, "32", host::bit_depth_32, true},
        {"a reply that is no depth", {}, 0, "8 bits", host::bit_depth_32, true},
        {"an empty reply", {}, 0, "", host::bit_depth_32, true},
        {"no reply handle at all", {}, 0, {}, host::bit_depth_32, true},
    };
    for (auto const& c : cases) {
        fake_host::scene world;
        world.project = c.project;
        world.bit_depth = c.project_depth;
        world.script_reply = c.reply;
        // A new host for each case starts with empty records, so the counts below belong to this
        // case alone.
        Quorvel& q = make(world);
        EXPECT_EQ(q.get_bit_depth(), c.depth) << c.why;
        EXPECT_EQ(host->live_memory(), 0u) << c.why << ": a memory handle was left";
        EXPECT_EQ(host->outstanding(), 0) << c.why;
        // This is fatal because scripts[0] is read below.
        ASSERT_EQ(host->scripts.size(), c.runs_script ? 1u : 0u) << c.why;
        if (c.runs_script) {
            EXPECT_EQ(host->scripts[0], "app.project.bitsPerChannel");
            EXPECT_TRUE(host->scripts_wanted_result[0]);
            // The plug-in's own 32-byte handle for the reply, then the host's reply, if any.
            std::vector<fake_host::made_memory> expected{{"bpcHandle", 32}};
            // The reply's handle has room for the ending zero: "8" takes 2 bytes and an empty
            // reply takes 1. With no reply at all, the plug-in's own handle is the single one
            // made.
            if (c.reply)
                expected.push_back({"script result", c.reply->size() + 1});
            EXPECT_EQ(host->memory_made, expected) << c.why;
        }
    }
}

// Installed effects with the cases of the host's table, and preset files in both folders.
class EffectList : public QuorvelObject {
protected:
    // Three of these files are listed as presets. Glow.FFX is left out because its extension is in
    // capitals, and notes.txt is no preset, while the user's Glow.ffx is found in a subfolder.
    EffectList() {
        write_file(folder / "host/Presets/Fade In.ffx", "");
        write_file(folder / "host/Presets/Glow.FFX", "");
        write_file(folder / "host/Presets/notes.txt", "");
        std::filesystem::create_directories(std_path(folder / (user_presets + "/sub")));
        write_file(folder / (user_presets + "/sub/Glow.ffx"), "");
        write_file(folder / (user_presets + "/Spin.ffx"), "");
    }

    static fake_host::scene effects_scene() {
        fake_host::scene world;
        // The categories "_Obsolete" and "_obsolete" differ in case on purpose of the list test:
        // the first entry is skipped and the second is kept.
        world.effects = {{10, "Gaussian Blur", "Blur & Sharpen"},
                         {11, "Old Blur", "_Obsolete"},
                         {12, "Legacy Look", ""},
                         {13, "\xC3\x89tude", "Stylize"},
                         {14, "Gaussian Blur", "_obsolete"}};
        return world;
    }
};

// Four host effects come first and keep their positive keys. Presets get keys counting down from
// -1, and key -n stands for entry n - 1 of preset_paths, so -3 is entry 2.
TEST_F(EffectList, ListsInstalledEffectsThenHostPresetsThenUserPresets) {
    Quorvel& q = make(effects_scene());
    auto const list = q.load_effects();
    ASSERT_EQ(list.size(), 7u);
    EXPECT_EQ(list[0], (EffectInfo{10, "Gaussian Blur", "gaussian blur", "Blur & Sharpen", false}));
    EXPECT_EQ(list[1], (EffectInfo{12, "Legacy Look", "legacy look", "Animation Preset", true}))
        << "an effect without a category counts as a preset and keeps its key";
    // Lower-casing leaves the non-ASCII capital as it is, so both names are equal.
    EXPECT_EQ(list[2], (EffectInfo{13, "\xC3\x89tude", "\xC3\x89tude", "Stylize", false}));
    EXPECT_EQ(list[3].category, "_obsolete") << "only the exact category is skipped";
    EXPECT_EQ(list[4], (EffectInfo{-1, "Fade In", "fade in", "Animation Preset", true}));
    // The user's folder lists in the file system's order.
    std::vector<std::string> user = {list[5].name, list[6].name};
    std::sort(user.begin(), user.end());
    EXPECT_EQ(user, (std::vector<std::string>{"Glow", "Spin"}));
    EXPECT_EQ(list[5].key, -2);
    EXPECT_EQ(list[6].key, -3);
    ASSERT_EQ(q.preset_paths.size(), 3u);
    EXPECT_EQ(q.preset_paths[0], (folder / "host/Presets/Fade In.ffx").to_string());
}

#ifdef _WIN32
// NTFS holds names that are no valid UTF-16; a preset so named, or in a folder so named, has
// no name a preset script could give, so it is left out and the others are listed. The
// standard library cannot spell such names, so the test plants and removes them itself.
TEST_F(EffectList, PresetsWhoseNamesHoldAnUnpairedSurrogateAreLeftOut) {
    std::wstring const presets = (folder / "host/Presets").native();
    std::wstring const sub = presets + L"\\Sub \xD800";
    // The first name holds a lone high surrogate and the second a lone low one. The third is a
    // valid name inside a folder that has an invalid one.
    std::wstring const files[] = {presets + L"\\Bad \xD800.ffx", presets + L"\\\xDC00 Low.ffx",
                                  sub + L"\\Inner.ffx"};
    // Wine keeps its files under Unix names in UTF-8, which cannot spell an unpaired
    // surrogate: it refuses such a name (and lists a Unix name that is no UTF-8 with U+FFFD),
    // so there this runs only on a real NTFS.
    if (!CreateDirectoryW(sub.c_str(), nullptr))
        GTEST_SKIP() << "this file system holds no name with an unpaired surrogate";
    for (auto const& file : files) {
        // The file is opened without sharing, so the handle has to close at the end of each pass
        // before the scan and the deletion below.
        lxsdk::utils::file_handle const planted(CreateFileW(
            file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(planted) << "the file was planted";
    }
    Quorvel& q = make(effects_scene());
    std::vector<EffectInfo> list;
    // A throw is recorded as a failure without leaving the test, so the planted files are still
    // removed.
    EXPECT_NO_THROW(list = q.load_effects());
    EXPECT_EQ(list.size(), 7u);
    EXPECT_EQ(q.preset_paths.size(), 3u);
    for (auto const& file : files)
        DeleteFileW(file.c_str());
    // A folder can be removed once it is empty, so this follows the deletion of the file inside
    // it.
    RemoveDirectoryW(sub.c_str());
}
#endif

// Paths are added at the end, so a key from an older list still leads to its file. The first scan
// gives -1 to -3 and the second gives -4 to -6 for the same three files.
TEST_F(EffectList, ARescanGivesTheSameFilesNewKeysAndKeepsTheOldPaths) {
    Quorvel& q = make(effects_scene());
    auto const first = q.load_effects();
    auto const second = q.load_effects();
    ASSERT_EQ(second.size(), first.size());
    // The first four entries are the host's own effects, whose keys do not change.
    for (std::size_t i = 4; i < second.size(); ++i) {
        EXPECT_EQ(second[i].name, first[i].name);
        EXPECT_EQ(second[i].key, first[i].key - 3);
    }
    ASSERT_EQ(q.preset_paths.size(), 6u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(q.preset_paths[i], q.preset_paths[i + 3]);
}

TEST_F(EffectList, TheUserPresetFolderFollowsTheHostVersion) {
    std::filesystem::create_directories(
        std_path(folder / "docs/Adobe/After Effects CS5/User Presets"));
    write_file(folder / "docs/Adobe/After Effects CS5/User Presets/Old.ffx", "");
    // Code 4 selects the CS5 folder. The scene has no effects, so the list holds Fade In from the
    // host's folder and then Old; the files in the CC 2015 folder are not read.
    Quorvel& q = make({}, 4);
    auto const list = q.load_effects();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].name, "Old");
}

// Applying: the request waits for the idle step and is tried once.
class Applying : public QuorvelObject {
protected:
    static fake_host::scene one_layer() {
        fake_host::scene world = layered_scene();
        // Layer 3 has object type 3, which counts as selected.
        world.active_layer = 3;
        return world;
    }

    void choose(Quorvel& q, EffectInfo effect) {
        lxsdk::ui::event_info info;
        info.type = lxsdk::ui::event_type::action;
        // The event carries the address of this function's own parameter, which is gone once
        // choose returns. on_apply_effect therefore has to copy the effect and must not keep the
        // pointer.
        info.value = reinterpret_cast<std::uintptr_t>(&effect);
        q.on_apply_effect(info);
    }
};

TEST_F(Applying, TheRequestIsACopyAppliedOnceThroughTheEffectSuite) {
    Quorvel& q = make(one_layer());
    {
        // The popup's list may be replaced before the next idle call.
        EffectInfo chosen{10, "Gaussian Blur", "gaussian blur", "Blur & Sharpen", false};
        choose(q, chosen);
        chosen.key = 99;
    }
    q.apply_pending();
    ASSERT_EQ(host->applied.size(), 1u);
    EXPECT_EQ(host->applied[0].layer, 3);
    EXPECT_EQ(host->applied[0].key, 10);
    EXPECT_EQ(host->disposed, 1) << "the effect reference is released";
    EXPECT_FALSE(q.pending_effect);
    // Nothing is pending any more, so the second step must leave the count at 1.
    q.apply_pending();
    EXPECT_EQ(host->applied.size(), 1u);
}

TEST_F(Applying, APresetRunsTheScriptWithForwardSlashes) {
    Quorvel& q = make(one_layer());
    // The paths are set by hand in place of a scan: key -1 takes the first and key -2 the second.
    // Backslashes become slashes before the text is escaped, otherwise they would arrive doubled,
    // while the quotes still get their backslash.
    q.preset_paths = {"D:\\Presets\\Glow.ffx", "D:\\Presets\\Say \"hi\".ffx"};
    choose(q, {-1, "Glow", "glow", "Animation Preset", true});
    q.apply_pending();
    choose(q, {-2, "Say", "say", "Animation Preset", true});
    q.apply_pending();
    EXPECT_EQ(host->scripts,
              (std::vector<std::string>{
                  "app.project.activeItem.applyPreset(new File(\"D:/Presets/Glow.ffx\"));",
                  "app.project.activeItem.applyPreset(new File(\"D:/Presets/Say "
                  "\\\"hi\\\".ffx\"));"}));
    EXPECT_FALSE(host->scripts_wanted_result[0]);
    EXPECT_TRUE(host->applied.empty());
}

// The sign of the key, not the preset flag, decides the route: key 12 is applied as an effect
// although its flag is set. Key -5 would be entry 4, but there is one path.
TEST_F(Applying, RequestsThatCannotBeCarriedOutAreDropped) {
    struct {
        char const* why;
        int active_layer;
        EffectInfo effect;
        std::size_t scripts;
        std::size_t applied;
    } const cases[] = {
        {"no layer", -1, {10, "Gaussian Blur", "gaussian blur", "Blur & Sharpen", false}, 0, 0},
        {"a layer of an unusable type",
         1,
         {10, "Gaussian Blur", "", "Blur & Sharpen", false},
         0,
         0},
        {"a preset key past the paths", 3, {-5, "Gone", "gone", "Animation Preset", true}, 0, 0},
        {"a preset without a layer", -1, {-1, "Glow", "glow", "Animation Preset", true}, 0, 0},
        {"an effect without a category is applied as an effect",
         3,
         {12, "Legacy Look", "legacy look", "Animation Preset", true},
         0,
         1},
    };
    for (auto const& c : cases) {
        fake_host::scene world = layered_scene();
        world.active_layer = c.active_layer;
        Quorvel& q = make(world);
        // With a path for key -1 in place, the preset without a layer is dropped for want of the
        // layer and not of the file.
        q.preset_paths = {"D:\\Presets\\Glow.ffx"};
        choose(q, c.effect);
        q.apply_pending();
        // The request is cleared even when nothing was applied, so it is not tried again at the
        // next step.
        EXPECT_FALSE(q.pending_effect) << c.why;
        EXPECT_EQ(host->scripts.size(), c.scripts) << c.why;
        EXPECT_EQ(host->applied.size(), c.applied) << c.why;
    }
}

TEST_F(QuorvelObject, WithoutAPopupRequestsAnswerMinusOneAndDeathTouchesNothing) {
    Quorvel& q = make(layered_scene());
    // Starting from 5 shows that show_popup writes the -1 itself. No idle step has run, so there
    // is no popup yet.
    int result = 5;
    q.show_popup(result, 0);
    EXPECT_EQ(result, -1);
    q.death();
    EXPECT_FALSE(q.popup);
    EXPECT_FALSE(q.host_window);
    // The fixture creates this folder empty, so a settings file saved by death would show up here.
    EXPECT_TRUE(std::filesystem::is_empty(std_path(folder / "data"))) << "nothing is written";
}

} // namespace
