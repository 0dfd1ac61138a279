// Frame captures of Quorvel.aex in the stand-in host: the popup's screenshot button and its
// export menu, the frames the host renders for them and what reaches the capture folder,
// the clipboard and a file the user names. The runs share the machine's data folder, so
// this program runs alone.

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "lxsdk/base/text.h"
#include "lxsdk/filesystem/file_path.h"
#include "lxsdk/ui/bitmap.h"
#include "tests/plugin/module/host_runs/win/host_run.h"
#include "tests/plugin/module/host_runs/win/host_script.h"
#include "tests/support/temp_folder.h"
#include "tools/standin_host/frame_pattern.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using standin::frame_pattern;
using test_support::host_run;
using namespace test_support::host_script;

// The popup's header buttons with a layer selected, in its client area.
constexpr int screenshot_x = 202;
constexpr int export_x = 288;
constexpr int button_y = 22;
// Menu positions of the export menu's items.
constexpr int copy_item = 0;
constexpr int save_item = 1;

// The layer's time, 12/24, differs from the composition's, 48/24, so that a test can tell which of
// the two a render was asked for. The layer name stays "Title" whatever the caller changes, and
// callers overwrite single fields of the returned scene before the run.
json scene_of(int bits, int width, int height, char const* pattern = "opaque") {
    return {{"project", {{"name", "Shot.aep"}, {"bits_per_channel", bits}}},
            {"items",
             json::array({{{"name", "Main"},
                           {"type", "comp"},
                           {"width", width},
                           {"height", height},
                           {"pattern", pattern},
                           {"time", {48, 24}},
                           {"layers", json::array({{{"name", "Title"}, {"time", {12, 24}}}})}}})},
            {"active_item", "Main"},
            {"active_layer", 0}};
}

json click_at(int x) {
    return {{"do", "click"}, {"window", "Quorvel"}, {"x", x}, {"y", button_y}};
}

// Opens the popup, gives the watchdog its answers, clicks a header button and waits long
// enough for a whole flash to run.
json capture_script(int x, json const& answers = json::array()) {
    json script = start();
    add(script, open_popup());
    // The answers stand before the click in the script, so that they are in place when the click
    // opens a menu or a dialog. With the default empty array the click is expected to open
    // neither.
    add(script, answers);
    add(script, json::array({{{"do", "move"}, {"window", "Quorvel"}, {"x", x}, {"y", button_y}},
                             idle(2),
                             {{"do", "sleep"}, {"ms", 200}},
                             click_at(x),
                             idle(2),
                             {{"do", "sleep"}, {"ms", 1500}},
                             idle(2)}));
    return script;
}

// A file that is missing or cannot be opened gives an empty vector instead of an error, so callers
// see it as a size of 0 x 0 or an empty text, and their comparisons fail there.
std::vector<std::uint8_t> read_bytes(fs::path const& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    std::string const text = std::move(bytes).str();
    return {text.begin(), text.end()};
}

struct png_size {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// Width and height from the PNG's header chunk, which follows the 8-byte signature.
png_size png_size_of(fs::path const& path) {
    auto const bytes = read_bytes(path);
    // 24 bytes are the 8-byte signature, the chunk's 4-byte length and 4-byte type, and the two
    // 4-byte sizes. Anything shorter gives 0 x 0, which no test expects.
    if (bytes.size() < 24)
        return {};
    // PNG stores its integers with the most significant byte first: 00 00 00 20 is 32. Each byte
    // is widened to 32 unsigned bits before the shift, since a plain byte would become a signed
    // int and a high top byte would run into its sign.
    auto const big_endian = [&](std::size_t at) {
        return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 |
               std::uint32_t{bytes[at + 2]} << 8 | std::uint32_t{bytes[at + 3]};
    };
    return {big_endian(16), big_endian(20)};
}

// The error code keeps a missing folder from throwing: the iterator then starts at its end and the
// list is empty. Tests rely on this where the capture folder was never made. The order of the
// entries is unspecified, so callers index the result only after checking that it holds one file.
std::vector<fs::path> files_in(fs::path const& folder) {
    std::vector<fs::path> out;
    std::error_code ignored;
    for (auto const& entry : fs::directory_iterator(folder, ignored))
        out.push_back(entry.path());
    return out;
}

// The pixel at x, y of the pattern as the bitmap and the clipboard hold it: blue, green,
// red, alpha.
std::uint32_t pattern_bgra(frame_pattern pattern, int x, int y) {
    // The pattern's channels count alpha 0, red 1, green 2, blue 3. Blue goes into the lowest
    // bits, so that on a little-endian machine the value equals four bytes copied straight from
    // the picture's memory.
    return std::uint32_t{standin::pattern_value(pattern, x, y, 3)} |
           std::uint32_t{standin::pattern_value(pattern, x, y, 2)} << 8 |
           std::uint32_t{standin::pattern_value(pattern, x, y, 1)} << 16 |
           std::uint32_t{standin::pattern_value(pattern, x, y, 0)} << 24;
}

// The first pixel of the PNG that differs from the pattern, as text; empty when none does.
std::string differs_from_pattern(fs::path const& png, frame_pattern pattern) {
    lxsdk::ui::bitmap image;
    image.load_file(lxsdk::filesystem::file_path(png.wstring()));
    auto const pixels = image.lock();
    std::string out;
    // The picture's own size sets the range that is compared, so a wrong size does not show here
    // and needs a check of its own. The loops stop through their conditions and not by a return,
    // so that the unlock below is reached after a difference too.
    for (int y = 0; y < pixels.pixel_size.y && out.empty(); ++y) {
        for (int x = 0; x < pixels.pixel_size.x && out.empty(); ++x) {
            std::uint32_t got = 0;
            std::memcpy(&got,
                        pixels.data + static_cast<std::size_t>(y) * pixels.stride +
                            static_cast<std::size_t>(x) * 4,
                        4);
            // All 32 bits are compared, so a wrong alpha counts as a difference just as a wrong
            // colour does.
            if (got != pattern_bgra(pattern, x, y))
                out = "pixel " + std::to_string(x) + ", " + std::to_string(y);
        }
    }
    image.unlock(pixels);
    return out;
}

// Every frame checked in, each rendered from options made for it (the host keeps those), and
// nothing else failing the run (a suite left acquired or a slot outside the interface would).
void expect_balanced(host_run::result const& run, char const* why) {
    EXPECT_EQ(run.exit_code, 0u) << why << ": " << run.failures();
    auto const accounting = run.log.value("accounting", json::object());
    auto const options = accounting.value("render_options", json::object());
    auto const frames = accounting.value("frames", json::object());
    // The defaults make a log without these numbers fail: -1 options made is less than 0 rendered,
    // and below, -1 differs from -2. More options than frames is allowed, since options may be
    // made for a render that then fails.
    EXPECT_GE(options.value("made", -1), frames.value("rendered", 0)) << why;
    EXPECT_EQ(frames.value("rendered", -1), frames.value("checked_in", -2)) << why;
}

// The popup's paints from the click on, which a flash makes eleven of.
int paints_after_click(host_run::result const& run) {
    // The last click counts, which in these scripts is the one on the header button. Without a
    // click the result is -1, below any number of paints a test asks for.
    auto const clicks = actions_named(run, "click");
    if (clicks.empty())
        return -1;
    auto const clicked = clicks.back().value("ms", std::int64_t{0});
    int count = 0;
    // The comparison adds 1 for a paint at or after the click and 0 for an earlier one. Both times
    // are read from the same run's log.
    for (auto const& paint : run.popup_records("paints"))
        count += paint.value("ms", std::int64_t{0}) >= clicked;
    return count;
}

// Tests ask for at least this many paints, not exactly this many, because the popup may also
// repaint for other reasons after the click.
constexpr int flash_paints = 11;

class CaptureInHost : public ::testing::Test {
protected:
    // The save location and resolution are read from the fixture at each call, so a test changes
    // those members between runs to change the settings the next run starts with.
    host_run::result run_capture(json const& scene, json const& script,
                                 std::vector<std::wstring> arguments = {}) {
        host_run run;
        run.scene = scene;
        run.script = script;
        run.save_location = save_location;
        run.full_resolution = full_resolution;
        run.arguments = std::move(arguments);
        return run.run();
    }

    // The three members below depend on their order: the capture path is built from this folder
    // and the save location from that path, and members are initialised as declared. GoogleTest
    // makes a new fixture for each test, so each test has a temporary folder of its own, while the
    // rows within a test share it.
    lxsdk::filesystem::testing::temp_folder const folder;
    fs::path const captures = lxsdk::filesystem::testing::std_path(folder.path()) / "Captures";
    std::string save_location = lxsdk::utils::to_utf8(captures.wstring());
    bool full_resolution = false;
};

// Each suite is a test of its own for CTest, so the long ones run side by side.
class CaptureFailuresInHost : public CaptureInHost {};
class CaptureSizesInHost : public CaptureInHost {};
class CaptureNamesInHost : public CaptureInHost {};

TEST_F(CaptureInHost, EveryBitDepthGivesTheFramesBytesInTheCaptureFolder) {
    struct {
        int bits;
        char const* pattern;
        // The number the host logs for the depth of the rendered frame: 1 for 8 bits a channel, 2
        // for 16 and 3 for float.
        int world_type;
        char const* why;
    } const cases[] = {
        {8, "opaque", 1, "8-bit rows with padding"},
        {16, "opaque", 2, "16-bit rows with padding"},
        {32, "opaque", 3, "float rows with padding"},
        {16, "full", 2, "the host's full 16-bit value 32768 gives 255"},
    };
    for (auto const& c : cases) {
        // The folder is emptied before each row, so that the single file found after the run can
        // only come from that run.
        fs::remove_all(captures);
        fs::create_directories(captures);
        auto const run =
            run_capture(scene_of(c.bits, 64, 36, c.pattern), capture_script(screenshot_x));
        expect_balanced(run, c.why);
        auto const renders = run.section("renders");
        // This has to stop the test, since the next lines index the first render.
        ASSERT_EQ(renders.size(), 1u) << c.why;
        EXPECT_EQ(renders[0]["world_type"], c.world_type) << c.why;
        EXPECT_EQ(renders[0]["time"], json::array({12, 24})) << c.why << ": the layer's own time";
        auto const files = files_in(captures);
        ASSERT_EQ(files.size(), 1u) << c.why << ": " << run.log.dump().substr(0, 3000);
        std::string const name = lxsdk::utils::to_utf8(files[0].filename().wstring());
        // Shot_Main_YYYY-MM-DD_HH.MM.SS.png
        EXPECT_EQ(name.rfind("Shot_Main_", 0), 0u) << name;
        // Date and time have a fixed width, so the length checks their form without knowing the
        // moment of the capture: 10 characters for "Shot_Main_", 19 for the time and 4 for ".png"
        // make 33.
        EXPECT_EQ(name.size(), std::string("Shot_Main_2015-06-30_17.05.09.png").size()) << name;
        png_size const size = png_size_of(files[0]);
        EXPECT_EQ(size.width, 32u) << c.why << ": new options render at half size";
        EXPECT_EQ(size.height, 18u) << c.why;
        frame_pattern const pattern =
            std::string(c.pattern) == "full" ? frame_pattern::full : frame_pattern::opaque;
        EXPECT_EQ(differs_from_pattern(files[0], pattern), "") << c.why;
        EXPECT_GE(paints_after_click(run), flash_paints) << c.why << ": a capture flashes";
    }
}

TEST_F(CaptureSizesInHost, ThePixelAspectRatioAndFullResolutionSetTheSize) {
    struct {
        bool full_resolution;
        json aspect;
        // The ratio scales the width alone, and the fraction is dropped, not rounded: 720 times
        // 10/11 is 654.54 and gives 654, 1440 times 10/11 is 1309.09 and gives 1309.
        std::uint32_t width;
        std::uint32_t height;
        // Whether the plug-in is expected to set the downsample factors itself. At half size it
        // leaves the new options as they are and the host logs no request; at full resolution it
        // asks once for 1, 1.
        bool downsample_asked;
        char const* why;
    } const cases[] = {
        {false, {10, 11}, 654, 240, false, "1440 at half size is 720, times 10/11 is 654.5"},
        {true, {10, 11}, 1309, 480, true, "full resolution: 1440 times 10/11"},
        {true, {0, 1}, 1440, 480, true, "a ratio of 0 counts as square pixels"},
    };
    for (auto const& c : cases) {
        fs::remove_all(captures);
        fs::create_directories(captures);
        full_resolution = c.full_resolution;
        json scene = scene_of(8, 1440, 480);
        scene["items"][0]["pixel_aspect"] = c.aspect;
        auto const run = run_capture(scene, capture_script(screenshot_x));
        expect_balanced(run, c.why);
        auto const files = files_in(captures);
        ASSERT_EQ(files.size(), 1u) << c.why;
        png_size const size = png_size_of(files[0]);
        EXPECT_EQ(size.width, c.width) << c.why;
        EXPECT_EQ(size.height, c.height) << c.why;
        // The whole list is compared, so a second request or one with other factors fails as well.
        json const asked = run.section("downsample_factors");
        EXPECT_EQ(asked, c.downsample_asked ? json::array({{1, 1}}) : json::array()) << c.why;
    }
}

// The host sees the plug-in's calls only, and these mark where each stage ends. The
// pattern compresses to almost nothing, so the landscape shows what a real frame costs.
TEST_F(CaptureSizesInHost, TheHostTimesEachStageOfAFullSizeCapture) {
    struct {
        char const* pattern;
        json aspect;
        // 3840 times 10/11 is 3490.9, which gives 3490; with square pixels the width stays 3840.
        std::uint32_t width;
        char const* what;
    } const cases[] = {
        // Non-square pixels, so that the resize has work to do.
        {"opaque", {10, 11}, 3490, "a 3840 x 2160 float frame"},
        {"landscape", {1, 1}, 3840, "a 3840 x 2160 float landscape"},
    };
    full_resolution = true;
    for (auto const& c : cases) {
        fs::remove_all(captures);
        fs::create_directories(captures);
        json scene = scene_of(32, 3840, 2160, c.pattern);
        scene["items"][0]["pixel_aspect"] = c.aspect;
        auto const run = run_capture(scene, capture_script(screenshot_x));
        expect_balanced(run, c.what);
        auto const stages = run.section("capture_stages");
        ASSERT_EQ(stages.size(), 1u) << run.log.dump().substr(0, 3000);
        // A stage missing from the log reads as -1 and fails. There is no upper limit, because the
        // times depend on the machine; they are printed below for a person to compare.
        for (char const* stage :
             {"render_ms", "conversion_ms", "aspect_resize_ms", "png_and_delivery_ms", "total_ms"})
            EXPECT_GE(stages[0].value(stage, -1.0), 0.0) << c.what << ": " << stage;
        auto const files = files_in(captures);
        ASSERT_EQ(files.size(), 1u) << c.what;
        EXPECT_EQ(png_size_of(files[0]).width, c.width) << c.what;
        std::cout << "capture stages of " << c.what << ": " << stages[0].dump() << ", "
                  << fs::file_size(files[0]) << " bytes of PNG\n";
    }
}

// A file that has gone reads as an empty text, so comparing the text with what was planted also
// finds a deleted file.
std::string read_text(fs::path const& path) {
    auto const bytes = read_bytes(path);
    return {bytes.begin(), bytes.end()};
}

std::string repeated(std::string const& text, int count) {
    std::string out;
    for (int i = 0; i < count; ++i)
        out += text;
    return out;
}

// Every capture either reaches a file of its own or says that it did not: hostile names,
// names taken already, a folder that cannot be written and a temporary's name in use.
TEST_F(CaptureNamesInHost, NoCaptureVanishesOrReplacesAnother) {
    // Where the capture is sent: into the usual folder, into one that cannot be created, or
    // through the export menu to a path given in the save dialog.
    enum class place { capture_folder, blocked_folder, save_dialog };
    struct {
        std::string project;
        // With 250 letters here the full name would be 5 for "Shot_", 250, 1 for the underscore,
        // 19 for the time and 4 for ".png": 279 units, more than the 255 a file name may have.
        std::string comp;
        // Passed to the host in the scene. The names of that row have two ASCII bytes followed by
        // two-byte characters, so a cut after an odd number of bytes falls inside a character and
        // leaves half of it.
        bool cut_in_characters;
        place where;
        // The names the next two minutes' captures of "Shot_Main_" would take, held by
        // earlier captures.
        bool names_taken;
        char const* name_start; // of the one new file; nullptr: no new file
        char const* name_end;
        char const* why;
    } const cases[] = {
        {"Shot.aep", "Main", false, place::capture_folder, true, "Shot_Main_", "_2.png",
         "a name taken within the same second is numbered, never replaced"},
        {"Shot.aep", std::string(250, 'C'), false, place::capture_folder, false, "Shot_CCCCCCCCCC",
         ".png", "a name beyond 255 UTF-16 units is shortened"},
        {"NUL.backup.aep", "Main", false, place::capture_folder, false, "_NUL.backup_Main_", ".png",
         "a device word before the first dot"},
        {"CON .x.aep", "Main", false, place::capture_folder, false, "_CON .x_Main_", ".png",
         "a device word with blanks before the first dot"},
        {"Pr" + repeated("\xC3\xA9", 200), "Co" + repeated("\xC3\xA9", 200), true,
         place::capture_folder, false, "Pr\xC3\xA9\xC3\xA9", ".png",
         "names the host cut inside a character"},
        {"Shot.aep", "Main", false, place::blocked_folder, false, nullptr, nullptr,
         "a capture folder that cannot be made says so"},
        {"Shot.aep", "Main", false, place::save_dialog, false, nullptr, nullptr,
         "the save dialog's temporary name held by another file"},
    };
    fs::path const root = lxsdk::filesystem::testing::std_path(folder.path());
    fs::path const chosen = root / "chosen.png";
    fs::path const chosen_partial = root / "chosen.png.partial";
    for (auto const& c : cases) {
        fs::remove_all(captures);
        fs::create_directories(captures);
        fs::remove(chosen);
        // Set again for each row, because the row with the blocked folder points it elsewhere.
        save_location = lxsdk::utils::to_utf8(captures.wstring());
        std::vector<fs::path> planted;
        if (c.names_taken) {
            // The name depends on the second in which the host takes the capture, which is not
            // known yet. Holding the 120 names from now on covers the time until then, so the
            // capture meets a taken name and has to end in "_2.png".
            std::time_t const now = std::time(nullptr);
            for (std::time_t second = now; second < now + 120; ++second) {
                planted.push_back(
                    captures / lxsdk::utils::to_wstring(
                                   "Shot_Main_" + lxsdk::utils::get_time_string(second) + ".png"));
                // The stream is a temporary that closes at the end of the statement, so the text
                // is on disk before the host starts.
                std::ofstream(planted.back(), std::ios::binary) << "an earlier capture";
            }
        }
        if (c.where == place::blocked_folder) {
            // A folder inside a file can be neither made nor written to.
            std::ofstream(root / "file") << "not a folder";
            save_location = lxsdk::utils::to_utf8((root / "file" / "Captures").wstring());
        }
        json answers = json::array();
        if (c.where == place::save_dialog) {
            // Listed with the planted files, so that the check after the run also proves this one
            // kept its text.
            planted.push_back(chosen_partial);
            std::ofstream(chosen_partial, std::ios::binary) << "an earlier capture";
            // The answers follow the order in which the questions come: the export menu first,
            // then the file dialog its item opens.
            answers = json::array({{{"do", "answer_menu"}, {"item", save_item}},
                                   {{"do", "answer_file_dialog"},
                                    {"path", lxsdk::utils::to_utf8(chosen.wstring())}}});
        }
        json scene = scene_of(8, 64, 36);
        scene["project"]["name"] = c.project;
        scene["items"][0]["name"] = c.comp;
        // The active item is found by name, so it must be renamed together with the composition.
        scene["active_item"] = c.comp;
        scene["names_cut_in_characters"] = c.cut_in_characters;
        bool const screenshot = c.where != place::save_dialog;
        auto const run =
            run_capture(scene, capture_script(screenshot ? screenshot_x : export_x, answers));
        expect_balanced(run, c.why);
        // The frame is rendered once even where nothing can be saved, which shows that those rows
        // fail at the writing and not earlier.
        EXPECT_EQ(run.section("renders").size(), 1u) << c.why << ": the frame was rendered";

        for (auto const& file : planted)
            EXPECT_EQ(read_text(file), "an earlier capture") << c.why << ": " << file;
        std::vector<fs::path> made;
        for (auto const& file : files_in(captures)) {
            // The folder iterator joins the folder's path and the file's name just as the planted
            // paths were built, so equal files compare equal as paths.
            if (std::find(planted.begin(), planted.end(), file) == planted.end())
                made.push_back(file);
        }
        // The save dialog's row has no name start either, though its file is written. It is
        // therefore handled first and leaves the loop body before this flag is used.
        bool const written = c.name_start != nullptr;
        auto const boxes = run.section("message_boxes");
        if (c.where == place::save_dialog) {
            EXPECT_EQ(boxes, json::array()) << c.why;
            EXPECT_EQ(differs_from_pattern(chosen, frame_pattern::opaque), "") << c.why;
            // This is the name of a second temporary, which may serve while the first is taken but
            // must be gone once the file is complete.
            EXPECT_FALSE(fs::exists(root / "chosen.png.1.partial")) << c.why << ": left behind";
            continue;
        }
        // Comparing two truth values checks both directions: a written capture must flash, and a
        // failed one must not.
        EXPECT_EQ(paints_after_click(run) >= flash_paints, written)
            << c.why << ": a flash only for a capture that was written";
        if (!written) {
            EXPECT_EQ(made, std::vector<fs::path>()) << c.why;
            EXPECT_EQ(boxes.size(), 1u) << c.why << ": " << run.log.dump().substr(0, 3000);
            for (auto const& box : boxes)
                EXPECT_NE(box.value("text", "").find("could not be saved"), std::string::npos)
                    << c.why << ": " << box.dump();
            continue;
        }
        EXPECT_EQ(boxes, json::array()) << c.why;
        if (made.size() != 1) {
            // The rows after it still run, so that one failure shows every row's result.
            ADD_FAILURE() << c.why << ": " << made.size() << " new files";
            continue;
        }
        std::string const name = lxsdk::utils::to_utf8(made[0].filename().wstring());
        // A search from the end limited to position 0 can match only at the start, so 0 means that
        // the name begins with the text.
        EXPECT_EQ(name.rfind(c.name_start, 0), 0u) << c.why << ": " << name;
        EXPECT_EQ(name.substr(name.size() - std::strlen(c.name_end)), c.name_end)
            << c.why << ": " << name;
        // The name is UTF-8 here, so an accented letter counts as two. This limit is stricter than
        // the 255 UTF-16 units Windows itself allows.
        EXPECT_LE(name.size(), 255u) << c.why << ": bytes, as a share from another system counts";
        EXPECT_EQ(differs_from_pattern(made[0], frame_pattern::opaque), "") << c.why;
    }
}

// Each row makes one host call go wrong through switches on the host's command line. The run must
// still end normally, with its frames checked in and without a message box. Whether a file was
// written is left open.
TEST_F(CaptureFailuresInHost, EveryFailureOfTheHostGivesBackWhatItGave) {
    struct {
        // Handed to the host as separate arguments, each quoted on its own, so a suite name with
        // blanks stays in one piece.
        std::vector<std::wstring> switches;
        char const* why;
    } const cases[] = {
        {{L"--fail", L"AEGP Render Options Suite:3:0=5"}, "no render options"},
        {{L"--fail", L"AEGP Render Suite:3:0=5"}, "the render fails"},
        {{L"--fail", L"AEGP Render Suite:3:2=5"}, "no world for the receipt"},
        {{L"--fail", L"AEGP World Suite:2:7=5"}, "the world cannot be described"},
        {{L"--fault", L"AEGP World Suite:2:7"}, "the world has no pixels"},
        {{L"--fail", L"AEGP Render Options Suite:3:9=5"}, "the world type is refused"},
        {{L"--fail", L"AEGP Item Suite:13:17=5"}, "no pixel aspect ratio"},
    };
    for (auto const& c : cases) {
        fs::remove_all(captures);
        fs::create_directories(captures);
        auto const run = run_capture(scene_of(8, 64, 36), capture_script(screenshot_x), c.switches);
        expect_balanced(run, c.why);
        EXPECT_EQ(run.section("message_boxes"), json::array()) << c.why;
    }
}

TEST_F(CaptureInHost, TheClipboardGetsTheFrameAsBothDeviceIndependentBitmaps) {
    auto const run = run_capture(
        scene_of(8, 12, 6, "translucent"),
        capture_script(export_x, json::array({{{"do", "answer_menu"}, {"item", copy_item}}})));
    expect_balanced(run, "copy to the clipboard");
    // The host process has ended by now, so what is read here is what outlives it on the
    // clipboard.
    ASSERT_TRUE(OpenClipboard(nullptr));
    struct {
        UINT format;
        std::size_t header;
    } const formats[] = {{CF_DIB, sizeof(BITMAPINFOHEADER)}, {CF_DIBV5, sizeof(BITMAPV5HEADER)}};
    for (auto const& f : formats) {
        // The handle stays the clipboard's property: it is locked and unlocked here but not freed,
        // and it is used only while the clipboard is open.
        HANDLE const data = GetClipboardData(f.format);
        ASSERT_NE(data, nullptr) << f.format;
        auto const* bytes = static_cast<std::uint8_t const*>(GlobalLock(data));
        ASSERT_NE(bytes, nullptr);
        BITMAPINFOHEADER header{};
        // A BITMAPV5HEADER begins with the same fields as a BITMAPINFOHEADER, so one copy of the
        // shorter structure reads both formats. The size field tells them apart: 40 bytes for the
        // one, 124 for the other.
        std::memcpy(&header, bytes, sizeof header);
        EXPECT_EQ(header.biSize, f.header);
        EXPECT_EQ(header.biWidth, 6);
        // The positive height marks rows stored bottom-up; a top-down bitmap would have -3. The 12
        // x 6 composition arrives at half size.
        EXPECT_EQ(header.biHeight, 3);
        EXPECT_EQ(header.biBitCount, 32);
        // Rows bottom-up; the colour premultiplied as the host gave it, never premultiplied twice.
        std::string first_difference;
        for (int y = 0; y < 3 && first_difference.empty(); ++y) {
            for (int x = 0; x < 6 && first_difference.empty(); ++x) {
                std::uint32_t got = 0;
                // The pixels must follow the header directly. The top row is the last of three:
                // the pixel at 0, 0 lies (2 - 0) * 6 + 0 = 12 pixels, or 48 bytes, after the
                // header. A row takes 24 bytes and so needs no padding.
                std::memcpy(&got, bytes + f.header + static_cast<std::size_t>((2 - y) * 6 + x) * 4,
                            4);
                if (got != pattern_bgra(frame_pattern::translucent, x, y))
                    first_difference = std::to_string(x) + ", " + std::to_string(y);
            }
        }
        EXPECT_EQ(first_difference, "") << f.format;
        GlobalUnlock(data);
    }
    // The clipboard belongs to the whole session, and while it is open here no other program can
    // open it.
    CloseClipboard();
}

TEST_F(CaptureInHost, TheSaveDialogSavesWhereTheUserSaysAndACancelSavesNothing) {
    fs::path const chosen = lxsdk::filesystem::testing::std_path(folder.path()) / "chosen.png";
    struct {
        // A path in UTF-8, or null for a dialog that is cancelled; it goes into the script as it
        // is.
        json dialog_answer;
        bool saved;
        char const* why;
    } const cases[] = {
        {lxsdk::utils::to_utf8(chosen.wstring()), true, "a path typed into the dialog"},
        {nullptr, false, "the dialog cancelled"},
    };
    for (auto const& c : cases) {
        // Without this the file saved by the first row would still be there and look like one
        // saved by the cancelled dialog.
        fs::remove(chosen);
        json const answers =
            json::array({{{"do", "answer_menu"}, {"item", save_item}},
                         {{"do", "answer_file_dialog"}, {"path", c.dialog_answer}}});
        auto const run = run_capture(scene_of(32, 64, 36), capture_script(export_x, answers));
        expect_balanced(run, c.why);
        // The dialog must have come up once in both rows, so that the cancelled one proves a
        // cancel and not a menu item that did nothing.
        auto const dialogs = run.section("file_dialogs");
        ASSERT_EQ(dialogs.size(), 1u) << c.why << ": " << run.log.dump().substr(0, 3000);
        EXPECT_EQ(dialogs[0].value("title", ""), "Save to PNG") << c.why;
        EXPECT_EQ(fs::exists(chosen), c.saved) << c.why;
        if (c.saved) {
            png_size const size = png_size_of(chosen);
            EXPECT_EQ(size.width, 32u);
            EXPECT_EQ(size.height, 18u);
            EXPECT_EQ(differs_from_pattern(chosen, frame_pattern::opaque), "");
        }
        // This test does not create the folder, so a folder that is missing and one that is empty
        // both pass.
        EXPECT_EQ(files_in(captures), std::vector<fs::path>()) << "nothing in the capture folder";
    }
}

} // namespace
