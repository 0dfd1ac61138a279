// The host's suites as the plug-in calls them: every answer comes from the scene, every slot
// the host does not answer is a trap, every acquire must be released, and switches make a
// chosen slot fail or fault.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "plugin/abi/host_api.h"
#include "tools/standin_host/host_session.h"

namespace {

using nlohmann::json;

// Two compositions, a footage item, a layer named after its source only, a layer of a kind
// the plug-in does not work on, and an effect table with the awkward entries of a real one.
constexpr char scene_text[] = R"json({
  "project": {"name": "Shot.aep", "bits_per_channel": 16},
  "items": [
    {"name": "Clip.mov", "type": "footage"},
    {"name": "Main", "type": "comp", "time": [48, 24], "pixel_aspect": [10, 11],
     "layers": [{"name": "Layer 1", "time": [12, 24]},
                {"name": "", "source": "Clip.mov"},
                {"name": "Camera", "object_type": 2}]},
    {"name": "Empty", "type": "comp"}
  ],
  "active_item": "Main",
  "active_layer": 0,
  "effects": [
    {"name": "Gaussian Blur", "category": "Blur & Sharpen"},
    {"name": "Old Blur", "category": "_Obsolete"},
    {"name": "Stylize Me", "category": ""},
    {"name": "Gaussian Blur", "category": "Blur & Sharpen"},
    {"name": "Flou gaussien é", "category": "Flou & netteté", "key": 900}
  ],
  "scripts": [{"script": "bad()", "result": "", "error": "SyntaxError"}]
})json";

// Gives each test a fresh scene, log and session. Tests call the suites through acquire and
// release, change the scene directly where they need another state, and read the outcome from the
// log.
class HostSessionTest : public ::testing::Test {
protected:
    // The default arguments let the test framework build the fixture without any, while a derived
    // fixture can pass switches. The switches have to be there at construction, as the session
    // takes them in its constructor.
    explicit HostSessionTest(char const* text = scene_text, standin::slot_switches switches = {})
        : world(standin::scene::from_json_text(text)), session(world, log, std::move(switches)) {}

    // Fetches a suite by the name and version its type carries and returns the table as that type.
    // Each call adds one to what the session counts as held, so a test that checks the balance
    // pairs it with a release. A refused suite fails the test and gives null.
    template <class Suite>
    Suite const* acquire() {
        void const* table = nullptr;
        EXPECT_EQ(session.basic()->acquire_suite(Suite::name, Suite::version, &table),
                  host::no_error);
        // The cast holds because the same type supplies the name, the version and the layout.
        return static_cast<Suite const*>(table);
    }

    template <class Suite>
    void release() {
        EXPECT_EQ(session.basic()->release_suite(Suite::name, Suite::version), host::no_error);
    }

    // Takes and gives back its own suite, so the balance is the same after the call as before.
    // With no layer selected the handle is null.
    host::layer_handle active_layer() {
        host::layer_handle layer = nullptr;
        acquire<host::layer_suite_14>()->get_active_layer(&layer);
        release<host::layer_suite_14>();
        return layer;
    }

    // The list is dumped as JSON text, so a quote inside a message appears as a backslash and a
    // quote; searches in it have to be written that way.
    std::string failures() const { return log.snapshot()["failures"].dump(); }

    // The order of these three matters: members are built from top to bottom, and the session is
    // given both the scene and the log. It is also destroyed before them.
    standin::scene world;
    standin::run_log log;
    standin::host_session session;
};

// Puts an error code in place of the name, so a failed call shows in the comparison as, say,
// "error 42" rather than as an empty name, which is a valid answer for some layers.
std::string name_of(host::error_code code, char const* buffer) {
    return code == host::no_error ? std::string(buffer) : "error " + std::to_string(code);
}

// Holds all suites for the length of the table and releases them at the end, so the balance check
// covers the queries together.
TEST_F(HostSessionTest, AnswersEveryQueryFromTheScene) {
    auto const* layers14 = acquire<host::layer_suite_14>();
    auto const* layers5 = acquire<host::layer_suite_5>();
    auto const* layers11 = acquire<host::layer_suite_11>();
    auto const* items10 = acquire<host::item_suite_10>();
    auto const* items13 = acquire<host::item_suite_13>();
    auto const* comps9 = acquire<host::comp_suite_9>();
    auto const* comps15 = acquire<host::comp_suite_15>();
    auto const* projects = acquire<host::project_suite_8>();
    auto const id = standin::host_session::id;

    // Gets a layer's handle by selecting it in the scene and asking for the active one. The
    // selection stays changed afterwards, so each row selects the layer it needs; -1 selects none
    // and gives null.
    auto layer_at = [&](int position) {
        world.select_layer(position);
        host::layer_handle layer = nullptr;
        layers14->get_active_layer(&layer);
        return layer;
    };
    // Turns a handle back into a name, which lets the rows below compare items as text.
    auto item_name = [&](host::item_handle item) {
        char name[host::item_name_size] = {};
        return name_of(items10->get_item_name(id, item, name), name);
    };
    auto active_item = [&] {
        host::item_handle item = nullptr;
        items10->get_active_item(&item);
        return item;
    };

    // The questions are functions, so they run in the loop below and not while the table is built.
    // They capture by reference and must not outlive this test.
    struct row {
        char const* query;
        std::function<std::string()> ask;
        std::string expected;
    };
    row const rows[] = {
        {"layer name",
         [&] {
             // The null last argument leaves out the source name; the next row asks for both.
             char name[host::layer_name_size] = {};
             return name_of(layers5->get_layer_name(id, layer_at(0), name, nullptr), name);
         },
         "Layer 1"},
        {"an unnamed layer's name is empty, its source named",
         [&] {
             // Starts as "x", so the empty answer proves that the host wrote to the buffer and did
             // not just leave it.
             char name[host::layer_name_size] = "x";
             char source[host::layer_name_size] = {};
             auto const code = layers5->get_layer_name(id, layer_at(1), name, source);
             return name_of(code, name) + "|" + source;
         },
         "|Clip.mov"},
        {"a layer's source item",
         [&] {
             // The scene gives the source only as the text "Clip.mov"; the handle that comes back
             // has to be the item of that name.
             host::item_handle item = nullptr;
             layers11->get_source_item(layer_at(1), &item);
             return item_name(item);
         },
         "Clip.mov"},
        {"object type of a camera-like layer",
         [&] {
             // Starts at -1, so a call that writes nothing cannot pass for the 2 set in the scene.
             std::int32_t type = -1;
             layers14->get_object_type(layer_at(2), &type);
             return std::to_string(type);
         },
         "2"},
        {"a layer's parent composition, through its item",
         [&] {
             // Goes from the layer to its composition in one suite and on to the item in another,
             // so the handles of both have to agree.
             host::comp_handle comp = nullptr;
             layers11->get_parent_comp(layer_at(0), &comp);
             host::item_handle item = nullptr;
             comps15->get_item_from_comp(comp, &item);
             return item_name(item);
         },
         "Main"},
        {"a layer's time in its own time",
         [&] {
             // The layer is at 12/24 and its composition at 48/24, so an answer in the wrong time
             // would be seen.
             host::time_value time{};
             layers11->get_current_time(layer_at(0), host::layer_time_mode_layer, &time);
             return std::to_string(time.value) + "/" + std::to_string(time.scale);
         },
         "12/24"},
        {"no selected layer", [&] { return std::to_string(layer_at(-1) == nullptr); }, "1"},
        {"active item's type",
         [&] {
             std::int32_t type = -1;
             items10->get_item_type(active_item(), &type);
             return std::to_string(type);
         },
         "2"},
        {"active item's time and pixel aspect ratio",
         [&] {
             // Time comes from one version of the item suite and the pixel aspect from another;
             // both take the same item handle.
             host::time_value time{};
             items10->get_item_current_time(active_item(), &time);
             host::ratio aspect{};
             items13->get_pixel_aspect_ratio(active_item(), &aspect);
             return std::to_string(time.value) + "/" + std::to_string(time.scale) + " " +
                    std::to_string(aspect.numerator) + ":" + std::to_string(aspect.denominator);
         },
         "48/24 10:11"},
        {"the composition of a composition item and back",
         [&] {
             // From item to composition and back must end at the item it began with.
             host::comp_handle comp = nullptr;
             comps9->get_comp_from_item(active_item(), &comp);
             host::item_handle item = nullptr;
             comps15->get_item_from_comp(comp, &item);
             return item_name(item);
         },
         "Main"},
        {"a footage item has no composition",
         [&] {
             // Starts as a non-null value that is not a real handle, so null can only come from
             // the host.
             host::comp_handle comp = reinterpret_cast<host::comp_handle>(1);
             host::item_handle footage = nullptr;
             layers11->get_source_item(layer_at(1), &footage);
             comps9->get_comp_from_item(footage, &comp);
             return std::to_string(comp == nullptr);
         },
         "1"},
        {"project name and bit depth",
         [&] {
             host::project_handle project = nullptr;
             projects->get_project_by_index(0, &project);
             char name[host::project_name_size] = {};
             // The scene states 16 bits per channel, but the suite answers with a code: 1 for 16
             // bits.
             std::int32_t depth = -1;
             projects->get_project_bit_depth(project, &depth);
             return name_of(projects->get_project_name(project, name), name) + " " +
                    std::to_string(depth);
         },
         "Shot.aep 1"},
        {"no second project",
         [&] {
             // The project's index starts at 0, so 1 is already past the end: the call must fail
             // and leave the handle null.
             host::project_handle project = nullptr;
             return std::to_string(projects->get_project_by_index(1, &project) != host::no_error &&
                                   project == nullptr);
         },
         "1"},
    };
    for (auto const& r : rows)
        EXPECT_EQ(r.ask(), r.expected) << r.query;

    release<host::layer_suite_14>();
    release<host::layer_suite_5>();
    release<host::layer_suite_11>();
    release<host::item_suite_10>();
    release<host::item_suite_13>();
    release<host::comp_suite_9>();
    release<host::comp_suite_15>();
    release<host::project_suite_8>();
    // Comes after the releases, since a suite still held here would be reported under this label.
    session.check_balance("the queries");
    EXPECT_FALSE(log.failed()) << failures();
}

// Walks the effects as a linked list: no_effect_key asks for the first, and each key asks for the
// one after it.
TEST_F(HostSessionTest, EnumeratesEveryInstalledEffectInOrder) {
    auto const* effects = acquire<host::effect_suite_3>();
    std::int32_t count = 0;
    ASSERT_EQ(effects->get_num_installed_effects(&count), host::no_error);
    EXPECT_EQ(count, 5);
    std::string listed;
    host::installed_effect_key key = host::no_effect_key;
    for (int i = 0; i < count; ++i) {
        // The same variable is the starting point and the place for the answer, so the next round
        // goes on from here. A failed step has to end the test, or the loop would list one effect
        // again and again.
        ASSERT_EQ(effects->get_next_installed_effect(key, &key), host::no_error);
        char name[host::effect_name_size] = {};
        char category[host::effect_category_size] = {};
        effects->get_effect_name(key, name);
        effects->get_effect_category(key, category);
        // Keys become part of the text because names repeat: entries 1 and 4 differ in nothing
        // else. An effect without a key in the scene gets its position counted from 1, while the
        // last one keeps its own 900.
        listed += std::to_string(key) + " " + name + " [" + category + "]\n";
    }
    // Obsolete, uncategorised and duplicate entries all come through: the plug-in sorts them out.
    EXPECT_EQ(listed, "1 Gaussian Blur [Blur & Sharpen]\n"
                      "2 Old Blur [_Obsolete]\n"
                      "3 Stylize Me []\n"
                      "4 Gaussian Blur [Blur & Sharpen]\n"
                      "900 Flou gaussien é [Flou & netteté]\n");
    // After the loop the key is that of the last effect, so one more step has to fail, and the key
    // it was to fill must read 0.
    host::installed_effect_key after_last = 0;
    EXPECT_NE(effects->get_next_installed_effect(key, &after_last), host::no_error);
    EXPECT_EQ(after_last, 0);
    release<host::effect_suite_3>();
    EXPECT_FALSE(log.failed()) << failures();
}

// The name is 400 bytes long and does not fit the buffer. The cut has to fall between two
// characters, as half of one would be invalid UTF-8.
TEST_F(HostSessionTest, LongNamesAreCutAtACharacterBoundary) {
    std::string long_name;
    for (int i = 0; i < 200; ++i)
        long_name += "\xC3\xA9"; // two bytes each: byte 255 would split one
    // The session already exists here; it works on this same scene, so the new name is what the
    // suite answers.
    world.layers[0].name = long_name;
    // One byte more than the host may fill. It keeps its 'x' unless the host writes beyond the
    // size of the interface.
    char name[host::layer_name_size + 1];
    std::memset(name, 'x', sizeof(name));
    acquire<host::layer_suite_5>()->get_layer_name(standin::host_session::id, active_layer(), name,
                                                   nullptr);
    release<host::layer_suite_5>();
    // 127 whole characters of two bytes make 254. Reading the buffer as a string also needs the
    // terminator, as the rest was filled with 'x'.
    EXPECT_EQ(std::string(name), long_name.substr(0, 254));
    EXPECT_EQ(name[host::layer_name_size], 'x') << "wrote past the buffer";
}

// Covers three kinds of script: one answered from the project's data, one answered from the
// scene's list of scripts, and one recognised as applying a preset.
TEST_F(HostSessionTest, ScriptsAreLoggedAndAnsweredThroughMemoryHandles) {
    auto const* utility = acquire<host::utility_suite_10>();
    auto const* memory = acquire<host::memory_suite_1>();
    auto const id = standin::host_session::id;
    // Locks the handle, copies the text and frees the handle. The copy has to come before the
    // free, which ends the life of the bytes. Each handle can be read once only.
    auto text_of = [&](host::memory_handle handle) {
        void* bytes = nullptr;
        memory->lock_mem_handle(handle, &bytes);
        std::string const text = static_cast<char const*>(bytes);
        memory->free_mem_handle(handle);
        return text;
    };

    host::memory_handle result = nullptr;
    // A null pointer in place of the error handle means that the caller does not want the error
    // text. The 16 comes from bits_per_channel in the scene.
    ASSERT_EQ(utility->execute_script(id, "app.project.bitsPerChannel", 0, &result, nullptr),
              host::no_error);
    EXPECT_EQ(text_of(result), "16");

    host::memory_handle error = nullptr;
    result = nullptr;
    utility->execute_script(id, "bad()", 0, &result, &error);
    // An empty result still arrives as a handle, and it has to be read and freed like the other,
    // or the leak check below would count it.
    EXPECT_EQ(text_of(result), "");
    EXPECT_EQ(text_of(error), "SyntaxError");

    // With both pointers null there is no handle to free; what the script did can be seen in the
    // log alone.
    utility->execute_script(
        id, "app.project.activeItem.applyPreset(new File(\"D:/Presets/Glow.ffx\"));", 0, nullptr,
        nullptr);
    release<host::utility_suite_10>();
    release<host::memory_suite_1>();
    session.check_leaks();

    auto const logged = log.snapshot();
    ASSERT_EQ(logged["scripts"].size(), 3u);
    EXPECT_EQ(logged["scripts"][0]["text"], "app.project.bitsPerChannel");
    // The script names no layer, so the effect is recorded on the one that was active, which the
    // scene sets to position 0.
    auto const& applied = logged["effects_applied"].at(0);
    EXPECT_EQ(applied["by"], "preset script");
    EXPECT_EQ(applied["preset"], "D:/Presets/Glow.ffx");
    EXPECT_EQ(applied["layer"], "Layer 1");
    EXPECT_FALSE(log.failed()) << failures();
}

// Each literal is placed in a script as it stands and logged twice: as it was written and as the
// path it stands for.
TEST_F(HostSessionTest, PresetPathsAreReadAsTheScriptEngineReadsTheLiteral) {
    struct row {
        std::string literal;
        json preset; // null: the literal does not parse
    };
    row const rows[] = {
        {R"(D:\\Presets\\My \"Glow\".ffx)", R"(D:\Presets\My "Glow".ffx)"},
        {R"(C:/a\tb\u00e9\x41\q.ffx)", "C:/a\tb\xC3\xA9"
                                       "Aq.ffx"},
        {R"(D:\Presets\new.ffx)",
         "D:Presets\new.ffx"}, // unescaped: \P reads as P, \n as a line break
        {R"(C:/My "Glow".ffx)", nullptr},
        {R"(C:/cut\u00e)", nullptr},
        {"C:/line\nbreak.ffx", nullptr},
    };
    auto const* utility = acquire<host::utility_suite_10>();
    for (auto const& r : rows) {
        // The literal is pasted between quotes without any escaping, so its own backslashes and
        // quotes take effect as they would in a real script.
        auto const script = "app.project.activeItem.applyPreset(new File(\"" + r.literal + "\"));";
        utility->execute_script(standin::host_session::id, script.c_str(), 0, nullptr, nullptr);
    }
    release<host::utility_suite_10>();
    auto const applied = log.snapshot()["effects_applied"];
    // Literals that do not parse are recorded too, with a null preset, so the records line up with
    // the rows by index.
    ASSERT_EQ(applied.size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        EXPECT_EQ(applied[i]["preset"], rows[i].preset) << rows[i].literal;
        EXPECT_EQ(applied[i]["literal"], rows[i].literal);
    }
    EXPECT_EQ(log.snapshot()["failures"].size(), 3u)
        << "each literal that does not parse fails the run";
}

TEST_F(HostSessionTest, TheEffectSuiteAppliesToTheLayerItIsGiven) {
    auto const* effects = acquire<host::effect_suite_3>();
    // Layer 1 is selected only to get its handle.
    world.select_layer(1);
    auto const layer = active_layer();
    world.select_layer(0); // the call names its layer; the selection does not count
    host::effect_ref_handle applied = nullptr;
    ASSERT_EQ(effects->apply_effect(standin::host_session::id, layer, 900, &applied),
              host::no_error);
    // This second effect is left undisposed on purpose, to give the leak check something to find.
    host::effect_ref_handle forgotten = nullptr;
    effects->apply_effect(standin::host_session::id, layer, 1, &forgotten);
    EXPECT_EQ(effects->dispose_effect(applied), host::no_error);
    // No effect has the key 77, so the call fails and adds a failure of its own to the log.
    EXPECT_NE(effects->apply_effect(standin::host_session::id, layer, 77, &applied),
              host::no_error);
    release<host::effect_suite_3>();

    // The first record belongs to key 900. Its position is 1, that of the handle, although layer 0
    // was selected during the call.
    auto const record = log.snapshot()["effects_applied"].at(0);
    EXPECT_EQ(record["by"], "effect suite");
    EXPECT_EQ(record["effect"], "Flou gaussien é");
    EXPECT_EQ(record["layer_position"], 1);
    // Undisposed effects are looked for here, so the search for that message has to come after
    // this call.
    session.check_leaks();
    EXPECT_NE(failures().find("never disposed"), std::string::npos) << failures();
    EXPECT_NE(failures().find("no installed effect"), std::string::npos) << failures();
}

// Renders the same item once in each world type and reads one pixel back through the raw pointer
// and row size, as a caller of the suites has to.
TEST_F(HostSessionTest, RendersPaddedFramesOfTheRequestedWorldType) {
    // Item 1 is the active composition. Both numbers halve evenly, so the frame at half size is
    // exactly 360 × 240.
    world.items[1].width = 720;
    world.items[1].height = 480;
    auto const* render_options = acquire<host::render_options_suite_3>();
    auto const* render = acquire<host::render_suite_3>();
    auto const* worlds = acquire<host::world_suite_2>();
    host::item_handle item = nullptr;
    acquire<host::item_suite_10>()->get_active_item(&item);
    release<host::item_suite_10>();
    struct row {
        std::int32_t world_type;
        bool full_resolution;
        std::int32_t width; // new options render at half size
        // Bytes in one channel. A pixel has four channels, so it takes 4, 8 or 16 bytes.
        std::uint64_t channel;
        double red; // of the pixel at 1, 0, in the world's own channel type
    };
    row const rows[] = {
        {host::world_type_8, false, 360, 1, 75},
        {host::world_type_16, true, 720, 2, 9637}, // 75 * 32767 / 255, rounded
        {host::world_type_32, true, 720, 4, 75 / 255.0f},
    };
    for (auto const& r : rows) {
        host::render_options_handle options = nullptr;
        ASSERT_EQ(render_options->new_from_item(standin::host_session::id, item, &options),
                  host::no_error);
        render_options->set_time(options, {1, 24});
        render_options->set_world_type(options, r.world_type);
        // The first row keeps what new options start with, which the log later shows as a factor
        // of 2 by 2.
        if (r.full_resolution)
            render_options->set_downsample_factor(options, 1, 1);
        host::frame_receipt_handle receipt = nullptr;
        ASSERT_EQ(render->render_and_checkout_frame(options, nullptr, nullptr, &receipt),
                  host::no_error);
        host::world_handle frame_world = nullptr;
        render->get_receipt_world(receipt, &frame_world);
        void* base = nullptr;
        std::uint64_t row_bytes = 0;
        std::int32_t width = 0;
        std::int32_t height = 0;
        worlds->get_world_info(frame_world, &base, &row_bytes, &width, &height);
        EXPECT_EQ(width, r.width) << r.world_type;
        // The height follows from the 3:2 shape: 360 gives 240 and 720 gives 480.
        EXPECT_EQ(height, r.width * 2 / 3) << r.world_type;
        // The part of a row that holds pixels: 1440 bytes for the first frame, 5760 for the second
        // and 11520 for the third. The rest up to row_bytes is padding, so code that steps by the
        // pixel width would land in the wrong place.
        std::uint64_t const pixel_bytes = static_cast<std::uint64_t>(width) * 4 * r.channel;
        EXPECT_GT(row_bytes, pixel_bytes) << r.world_type << ": rows are padded";
        auto const* bytes = static_cast<std::uint8_t const*>(base);
        // The first byte behind the pixels carries a fill value, which makes a read of the padding
        // easy to notice.
        EXPECT_EQ(bytes[pixel_bytes], 0xA5) << "the padding holds no pixel";
        double red = 0;
        // Skips one whole pixel and then one channel, as red is the second channel. The offsets
        // are 5, 10 and 20 bytes.
        std::uint8_t const* at = bytes + 4 * r.channel + r.channel;
        if (r.channel == 1) {
            red = *at;
        } else if (r.channel == 2) {
            std::uint16_t v = 0;
            // Copying the bytes avoids reading them through a pointer of another type or
            // alignment.
            std::memcpy(&v, at, 2);
            red = v;
        } else {
            float v = 0;
            std::memcpy(&v, at, 4);
            red = v;
        }
        // Compared as float because 75 / 255 has no exact value; the two integer values are small
        // enough to convert without loss.
        EXPECT_FLOAT_EQ(static_cast<float>(red), static_cast<float>(r.red)) << r.world_type;
        EXPECT_EQ(render->checkin_frame(receipt), host::no_error);
    }
    // The refusal is logged as a failure as well, and it is the single one counted at the end.
    EXPECT_NE(render->checkin_frame(nullptr), host::no_error) << "only frames checked out go back";
    release<host::render_options_suite_3>();
    release<host::render_suite_3>();
    release<host::world_suite_2>();
    auto const snapshot = log.snapshot();
    auto const renders = snapshot["renders"];
    ASSERT_EQ(renders.size(), 3u);
    EXPECT_EQ(renders[0]["time"], json::array({1, 24}));
    EXPECT_EQ(renders[0]["downsample"], json::array({2, 2}));
    EXPECT_EQ(renders[1]["downsample"], json::array({1, 1}));
    // Holds only factors that were set by a call: two of the three rows did so, and the default of
    // the first does not appear.
    EXPECT_EQ(snapshot["downsample_factors"], json::array({{1, 1}, {1, 1}}));
    session.check_leaks();
    EXPECT_EQ(log.snapshot()["failures"].size(), 1u) << failures();
    EXPECT_EQ(log.snapshot()["accounting"]["frames"]["checked_in"], 3);
    // Three options were made and none disposed, yet the failures above do not mention them, so
    // they do not count as leaked.
    EXPECT_EQ(log.snapshot()["accounting"]["render_options"]["made"], 3);
}

// Leaves one frame and one set of options behind and then asks for leaks.
TEST_F(HostSessionTest, FramesLeftOverFailTheRunButOptionsStayWithTheHost) {
    auto const* render_options = acquire<host::render_options_suite_3>();
    auto const* render = acquire<host::render_suite_3>();
    host::item_handle item = nullptr;
    acquire<host::item_suite_10>()->get_active_item(&item);
    release<host::item_suite_10>();
    host::render_options_handle options = nullptr;
    render_options->new_from_item(standin::host_session::id, item, &options);
    host::frame_receipt_handle receipt = nullptr;
    render->render_and_checkout_frame(options, nullptr, nullptr, &receipt);
    release<host::render_options_suite_3>();
    release<host::render_suite_3>();
    session.check_leaks();
    // Compared as a whole, so the text proves both halves: the frame is reported, and nothing is
    // said about the options.
    EXPECT_EQ(failures(), R"(["1 rendered frames never checked in"])");
}

// The slots of each suite that the plug-in may call; the host answers these and no other,
// so that a call of any other slot is a trap that fails the run.
TEST_F(HostSessionTest, TheHostAnswersExactlyTheSlotsOfTheInterface) {
    struct row {
        std::string name;
        std::int32_t version;
        // Positions in the suite's function table, counted from 0. A function newly answered by
        // the host has to be entered here, or its slot is reported as a trap that is missing.
        std::vector<std::size_t> slots;
    };
    std::vector<row> const rows = {
        {standin::host_session::basic_suite_name,
         standin::host_session::basic_suite_version,
         {0, 1}},
        {"AEGP Register Suite", 6, {2, 8}},
        {"AEGP Utility Suite", 11, {9}},
        {"AEGP Utility Suite", 10, {27}},
        {"AEGP Layer Suite", 14, {2, 28}},
        {"AEGP Layer Suite", 5, {6}},
        {"AEGP Layer Suite", 11, {4, 6, 14}},
        {"AEGP Item Suite", 10, {2, 5, 7, 15}},
        {"AEGP Item Suite", 13, {17}},
        {"AEGP Comp Suite", 9, {0}},
        {"AEGP Comp Suite", 15, {1}},
        {"AEGP Proj Suite", 8, {1, 2, 12}},
        {"AEGP Memory Suite", 1, {0, 2, 3}},
        {"AEGP Effect Suite", 3, {8, 9, 11, 12, 13, 15}},
        {"AEGP Render Options Suite", 3, {0, 3, 9, 11}},
        {"AEGP Render Suite", 3, {0, 1, 2}},
        {"AEGP World Suite", 2, {7}},
    };
    // With equal counts, and each suite of the host found below, no row can be left over as long
    // as no suite occurs twice.
    ASSERT_EQ(session.suites.size(), rows.size());
    for (auto const& suite : session.suites) {
        auto const found = std::find_if(rows.begin(), rows.end(), [&](row const& r) {
            return r.name == suite.name && r.version == suite.version;
        });
        ASSERT_NE(found, rows.end()) << suite.name << " " << suite.version;
        // Runs over the host's full table and not just over the suite's own length, so the slots
        // behind its end are checked as well.
        for (std::size_t slot = 0; slot < standin::suite_table::slot_count; ++slot) {
            bool const listed =
                std::find(found->slots.begin(), found->slots.end(), slot) != found->slots.end();
            // Works both ways: a listed slot must be answered, and an unlisted one must be a trap.
            EXPECT_EQ(suite.table.is_trap(slot), !listed)
                << suite.name << " " << suite.version << " slot " << slot;
        }
    }
}

TEST_F(HostSessionTest, EverySlotTheHostDoesNotAnswerIsATrap) {
    auto const* layers = acquire<host::layer_suite_14>();
    using raw_slot = host::error_code (*)();
    // The slot is declared as a mere placeholder, so it needs a cast before it can be called. The
    // trap takes no arguments and returns a code of its own.
    EXPECT_EQ(reinterpret_cast<raw_slot>(layers->slot_0)(), standin::suite_table::trap_error);
    // Past the suite's own end, still inside the host's table.
    auto const* table = reinterpret_cast<host::placeholder_slot const*>(layers);
    // Reading the suite as a plain array of slots reaches position 40, for which the suite's type
    // has no member.
    EXPECT_EQ(reinterpret_cast<raw_slot>(table[40])(), standin::suite_table::trap_error);
    release<host::layer_suite_14>();

    auto const traps = log.snapshot()["traps"];
    // Each call leaves one entry, in the order of the calls, with the suite and slot that were
    // hit.
    ASSERT_EQ(traps.size(), 2u);
    EXPECT_EQ(traps[0]["suite"], "AEGP Layer Suite");
    EXPECT_EQ(traps[0]["version"], 14);
    EXPECT_EQ(traps[0]["slot"], 0);
    EXPECT_EQ(traps[1]["slot"], 40);
    EXPECT_TRUE(log.failed());
}

TEST_F(HostSessionTest, AnUnknownSuiteIsRefusedAndFailsTheRun) {
    // The address only serves as a recognisable non-null value: the refused call must leave the
    // pointer as it was.
    void const* table = reinterpret_cast<void const*>(&scene_text);
    EXPECT_NE(session.basic()->acquire_suite("AEGP Layer Suite", 99, &table), host::no_error);
    EXPECT_EQ(table, reinterpret_cast<void const*>(&scene_text));
    // The message is searched in its JSON form, where the quotes around the suite's name are
    // escaped.
    EXPECT_NE(failures().find("unknown suite \\\"AEGP Layer Suite\\\" 99"), std::string::npos)
        << failures();
}

// Two acquires and one release leave one held. The count is a report of its own in the log, under
// the label given to the check.
TEST_F(HostSessionTest, AcquiresAreBalancedByReleasesAfterEachCall) {
    acquire<host::item_suite_10>();
    acquire<host::item_suite_10>();
    release<host::item_suite_10>();
    session.check_balance("idle 3");
    auto const logged = log.snapshot();
    ASSERT_EQ(logged["suite_balance"].size(), 1u);
    EXPECT_EQ(logged["suite_balance"][0]["after"], "idle 3");
    // The key joins name and version, since versions of one suite are counted apart.
    EXPECT_EQ(logged["suite_balance"][0]["held"]["AEGP Item Suite 10"], 1);

    // Counted afresh after a report; a release of what is not held is a fault of its own.
    session.check_balance("idle 4");
    // The earlier report cleared the count, so the second check finds nothing held and adds no
    // entry.
    EXPECT_EQ(log.snapshot()["suite_balance"].size(), 1u);
    // This suite was not acquired in this test, so the release is refused and logged as a failure.
    EXPECT_NE(session.basic()->release_suite("AEGP Comp Suite", 9), host::no_error);
    EXPECT_NE(failures().find("released but not acquired"), std::string::npos) << failures();
}

// A failing slot is written as name:version:slot=code, a faulting one without the code. The three
// switches hit the query for the active layer, the lock of a memory handle and the query for a
// frame's pixels.
standin::slot_switches switches_for_tests() {
    standin::slot_switches switches;
    switches.add_fail("AEGP Layer Suite:14:2=42");
    switches.add_fault("AEGP Memory Suite:1:2");
    switches.add_fault("AEGP World Suite:2:7");
    return switches;
}

// The same scene with the switches above. Queries for the active layer fail in these tests, so a
// layer cannot be fetched the usual way.
class SwitchedSlotTest : public HostSessionTest {
protected:
    SwitchedSlotTest() : HostSessionTest(scene_text, switches_for_tests()) {}
};

TEST_F(SwitchedSlotTest, AFailingSlotAnswersItsCodeAndLeavesTheResult) {
    auto const* layers = acquire<host::layer_suite_14>();
    int sentinel = 0;
    // A handle that the host cannot have given out, so any write to the result would show.
    auto const untouched = reinterpret_cast<host::layer_handle>(&sentinel);
    host::layer_handle layer = untouched;
    // The 42 is the code from the switch, passed on unchanged.
    EXPECT_EQ(layers->get_active_layer(&layer), 42);
    EXPECT_EQ(layer, untouched);
    release<host::layer_suite_14>();
    // Switched calls have a list of their own in the log, apart from the failures, which is why
    // the run still counts as good.
    auto const switched = log.snapshot()["switched"].at(0);
    EXPECT_EQ(switched["as"], "fail");
    EXPECT_EQ(switched["slot"], 2);
    EXPECT_FALSE(log.failed()) << "a switched slot is the test's wish, not the plug-in's fault";
}

// A fault differs from a failure in that the call reports success and yet hands back a null
// pointer. Both pointers that can do so are tried: locked memory and the base of a frame.
TEST_F(SwitchedSlotTest, AFaultingSlotHandsBackNullWhereTheCallerReads) {
    auto const* memory = acquire<host::memory_suite_1>();
    host::memory_handle handle = nullptr;
    memory->new_mem_handle(standin::host_session::id, "probe", 8, host::memory_flag_clear, &handle);
    // Starts non-null, so the null below must have been written by the host.
    void* bytes = &handle;
    EXPECT_EQ(memory->lock_mem_handle(handle, &bytes), host::no_error);
    EXPECT_EQ(bytes, nullptr);
    memory->free_mem_handle(handle);
    release<host::memory_suite_1>();

    auto const* render_options = acquire<host::render_options_suite_3>();
    auto const* render = acquire<host::render_suite_3>();
    auto const* worlds = acquire<host::world_suite_2>();
    host::item_handle item = nullptr;
    acquire<host::item_suite_10>()->get_active_item(&item);
    host::render_options_handle options = nullptr;
    render_options->new_from_item(standin::host_session::id, item, &options);
    host::frame_receipt_handle receipt = nullptr;
    render->render_and_checkout_frame(options, nullptr, nullptr, &receipt);
    host::world_handle frame_world = nullptr;
    render->get_receipt_world(receipt, &frame_world);
    // Set to a valid address first, for the same reason as with the locked memory.
    void* base = &handle;
    std::uint64_t row_bytes = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    EXPECT_EQ(worlds->get_world_info(frame_world, &base, &row_bytes, &width, &height),
              host::no_error);
    EXPECT_EQ(base, nullptr);
    // Only the pointer is switched; the size stays real, so a caller that trusts the size alone
    // would read through null.
    EXPECT_GT(width * height, 0) << "the size says there are pixels to read";
    // The handle and the frame are given back even so, as the leak check that follows counts them
    // like any other.
    render->checkin_frame(receipt);
    session.check_leaks();
    EXPECT_FALSE(log.failed()) << failures();
}

// Each row must be refused with an exception whose text names the reason, so a mistyped switch
// cannot pass unnoticed as one that does nothing.
TEST(SlotSwitchesTest, RefusesSwitchesTheHostCannotCarryOut) {
    struct row {
        // Just one of fail and fault is set in a row, and the null one decides which call is made.
        // The last row uses a slot that may be made to fail but not to fault, because it hands
        // back no pointer that the caller reads through.
        char const* fail;
        char const* fault;
        char const* refusal;
    };
    row const rows[] = {
        {"AEGP Layer Suite:14=3", nullptr, "not \"Suite Name:version:slot\""},
        {"AEGP Layer Suite:x:2=3", nullptr, "is no number"},
        {"AEGP Layer Suite:14:2", nullptr, "has no \"=code\""},
        {"AEGP Layer Suite:14:2=0", nullptr, "is not 0"},
        {"AEGP Layer Suite:14:3=5", nullptr, "answers no such slot"},
        {"AEGP Layer Suite:99:2=5", nullptr, "answers no such slot"},
        {nullptr, "AEGP Layer Suite:14:2", "no pointer to fault on"},
    };
    for (auto const& r : rows) {
        try {
            // The block covers both reading the switch and building the session, so a refusal
            // counts at either step.
            standin::slot_switches switches;
            if (r.fail != nullptr)
                switches.add_fail(r.fail);
            else
                switches.add_fault(r.fault);
            // An empty scene is enough, as no suite is called.
            auto world = standin::scene::from_json_text("{}");
            standin::run_log log;
            standin::host_session const session(world, log, switches);
            // Reached only if nothing was thrown, which means that the switch was accepted.
            ADD_FAILURE() << (r.fail ? r.fail : r.fault) << ": accepted";
        } catch (std::invalid_argument const& error) {
            // Only the telling part of the message is compared, so the rest of its wording may
            // change.
            EXPECT_NE(std::string(error.what()).find(r.refusal), std::string::npos)
                << (r.fail ? r.fail : r.fault) << ": " << error.what();
        }
    }
}

} // namespace
