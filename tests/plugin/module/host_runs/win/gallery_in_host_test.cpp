// The gallery of Quorvel.aex in the stand-in host: F5 in the popup opens it, and a left
// Shift+F5 while it is shown writes a capture that it then lists, selects and previews, as
// pictures of the gallery's window show. The runs share the machine's data folder, so this
// program runs alone.

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "lxsdk/base/text.h"
#include "lxsdk/filesystem/file_path.h"
#include "lxsdk/ui/bitmap.h"
#include "tests/plugin/module/host_runs/win/host_run.h"
#include "tests/plugin/module/host_runs/win/host_script.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using test_support::host_run;
using namespace test_support::host_script;

constexpr char const* gallery_title = "Quorvel Image Gallery";

// A composition whose frames are white: wherever the gallery shows the capture, it is white,
// and nothing else of the gallery's dark scheme is.
json const white_scene = {
    {"project", {{"name", "Shot.aep"}}},
    {"items", json::array({{{"name", "Main"},
                            {"type", "comp"},
                            {"width", 640},
                            {"height", 360},
                            {"pattern", "full"},
                            {"layers", json::array({{{"name", "Title"}}})}}})},
    {"active_item", "Main"},
    {"active_layer", 0}};

json settle() {
    return json::array({idle(3), {{"do", "sleep"}, {"ms", 400}}, idle(3)});
}

json snapshot(fs::path const& path) {
    return {{"do", "snapshot"},
            {"window", gallery_title},
            {"path", lxsdk::utils::to_utf8(path.wstring())}};
}

// Whether the picture's pixel at x, y is white.
bool white_at(fs::path const& picture, int x, int y) {
    lxsdk::ui::bitmap image;
    image.load_file(lxsdk::filesystem::file_path(picture.wstring()));
    auto const pixels = image.lock();
    std::uint32_t bgra = 0;
    if (x < pixels.pixel_size.x && y < pixels.pixel_size.y)
        std::memcpy(&bgra,
                    pixels.data + static_cast<std::size_t>(y) * pixels.stride +
                        static_cast<std::size_t>(x) * 4,
                    4);
    image.unlock(pixels);
    return (bgra & 0xFFFFFFu) == 0xFFFFFFu;
}

TEST(GalleryInHost, F5OpensItAndALeftShiftF5CaptureIsListedSelectedAndPreviewed) {
    lxsdk::filesystem::testing::temp_folder const folder;
    fs::path const root = lxsdk::filesystem::testing::std_path(folder.path());
    fs::path const captures = root / "Captures";
    fs::create_directories(captures);
    fs::path const before = root / "before.png";
    fs::path const after = root / "after.png";

    json script = start();
    add(script, open_popup());
    add(script,
        json::array({{{"do", "tap"}, {"key", "F5"}},
                     {{"do", "wait_window"}, {"title", gallery_title}, {"timeout_ms", 20000}}}));
    add(script, settle());
    script.push_back(snapshot(before));
    // The popup again, over the shown gallery, and the screenshot chord in it.
    add(script, open_popup());
    add(script,
        json::array({{{"do", "press"}, {"key", "LSHIFT"}}, {{"do", "tap"}, {"key", "F5"}}}));
    add(script, hold());
    add(script,
        json::array({{{"do", "release"}, {"key", "LSHIFT"}}, {{"do", "tap"}, {"key", "ESCAPE"}}}));
    add(script, settle());
    script.push_back(snapshot(after));

    host_run run;
    run.scene = white_scene;
    run.script = script;
    run.save_location = lxsdk::utils::to_utf8(captures.wstring());
    auto const result = run.run();
    ASSERT_EQ(result.exit_code, 0u) << result.failures();

    std::vector<fs::path> written;
    for (auto const& entry : fs::directory_iterator(captures))
        written.push_back(entry.path());
    ASSERT_EQ(written.size(), 1u) << "the screenshot wrote one capture";

    // The host's window comes in front of the gallery for the chord and covers all of it but
    // a strip at either side: the first thumbnail's cell starts at the column's left edge
    // (the split panel starts at 8, 40), and the capture fills the preview's width.
    struct probe {
        int x, y;
        char const* what;
    };
    for (probe const& p : {probe{15, 60, "the first thumbnail"}, probe{940, 290, "the preview"}}) {
        EXPECT_FALSE(white_at(before, p.x, p.y)) << p.what << " before the capture";
        EXPECT_TRUE(white_at(after, p.x, p.y)) << p.what << " shows the new capture";
    }
}

} // namespace
