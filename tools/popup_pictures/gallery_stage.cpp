/*
 * Prepares a gallery with known content: twelve generated images are written into the stage's
 * captures folder, and only then is the gallery opened. The constructor replaces whatever
 * selection the gallery has by then with the one asked for, and passes it on to the preview and
 * the button counts. Pixels, names and write times depend only on an image's index. A failed write
 * throws std::runtime_error.
 */
#include "tools/popup_pictures/gallery_stage.h"

#include <windows.h>

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "lxsdk/base/handle_traits_win.h"
#include "lxsdk/base/unique_handle.h"
#include "lxsdk/filesystem/file_path.h"
#include "lxsdk/filesystem/files.h"
#include "lxsdk/ui/bitmap.h"

namespace {

constexpr int image_count = 12;
constexpr int image_width = 640;
constexpr int image_height = 360;
// 2024-01-01 00:00 UTC in file-time ticks; each image a minute after the one before.
constexpr std::uint64_t first_time = 133'485'408'000'000'000;
constexpr std::uint64_t minute = 600'000'000;

// A sky from dark to light in the image's hue, a sun and a band of ground: enough that
// the thumbnails tell the images apart.
void draw_capture(lxsdk::ui::bitmap& image, int index) {
    image.create({image_width, image_height});
    auto const pixels = image.lock();
    // Twelve steps of 0.52 make 6.24, just short of a full turn (about 6.28), so no hue comes
    // round again.
    double const hue = index * 0.52;
    // Runs from x = 128 for image 0 to about 550 for image 11, which keeps the sun's radius of 40
    // inside the picture.
    double const sun_x = image_width * (0.2 + 0.06 * index);
    double const sun_y = image_height * 0.35;
    for (int y = 0; y < image_height; ++y) {
        for (int x = 0; x < image_width; ++x) {
            double const t = static_cast<double>(y) / image_height;
            // Red stays within 0.1 to 0.9, green 0.1 to 0.7 and blue 0.25 to 0.95, so the products
            // with 255 below fit a byte without clamping.
            double r = 0.5 + 0.4 * std::sin(hue) * (1 - t);
            double g = 0.4 + 0.3 * std::sin(hue + 2.1) * (1 - t);
            double b = 0.6 + 0.35 * std::sin(hue + 4.2) * (1 - t);
            double const dx = x - sun_x;
            double const dy = y - sun_y;
            if (dx * dx + dy * dy < 40.0 * 40.0)
                r = g = 0.95, b = 0.7;
            // The horizon waves between about rows 252 and 266, clear of the sun, which ends above
            // row 166.
            if (y > image_height * (0.72 + 0.02 * std::sin(x * 0.02 + index)))
                r *= 0.35, g *= 0.45, b *= 0.3;
            std::uint8_t* const p = pixels.data + static_cast<std::size_t>(y) * pixels.stride +
                                    static_cast<std::size_t>(x) * 4;
            p[0] = static_cast<std::uint8_t>(std::lround(b * 255));
            p[1] = static_cast<std::uint8_t>(std::lround(g * 255));
            p[2] = static_cast<std::uint8_t>(std::lround(r * 255));
            p[3] = 255;
        }
    }
    image.unlock(pixels);
}

void set_write_time(lxsdk::filesystem::file_path const& path, std::uint64_t ticks) {
    lxsdk::utils::file_handle const file(CreateFileW(path.native().c_str(), FILE_WRITE_ATTRIBUTES,
                                                     0, nullptr, OPEN_EXISTING, 0, nullptr));
    FILETIME const time{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
    if (!file || !SetFileTime(file.get(), nullptr, nullptr, &time))
        throw std::runtime_error("unable to set the time of " + path.to_string());
}

void write_captures(lxsdk::filesystem::file_path const& folder) {
    if (!make_dir(folder))
        throw std::runtime_error("unable to make the capture folder");
    for (int i = 0; i < image_count; ++i) {
        bool const jpeg = i % 3 == 2;
        std::string const name = "Shot_Main Comp_2024-01-01_00-" + std::string(i < 10 ? "0" : "") +
                                 std::to_string(i) + (jpeg ? ".jpg" : ".png");
        lxsdk::filesystem::file_path const path = folder.append(name);
        lxsdk::ui::bitmap image;
        draw_capture(image, i);
        if (!image.save_file(path, jpeg ? 2 : 1))
            throw std::runtime_error("unable to write " + name);
        // Comes after saving, because writing the file sets its time to now. Image 11 gets 00:11,
        // in step with its name.
        set_write_time(path, first_time + static_cast<std::uint64_t>(i) * minute);
    }
}

} // namespace

gallery_stage::gallery_stage(int scheme, std::vector<int> const& selected) : stage(scheme, false) {
    write_captures(lxsdk::filesystem::file_path(stage.data_folder().native()).append("captures"));
    stage.popup().open_gallery();
    GalleryPopupWindow& g = gallery();
    std::vector<GalleryThumbnail*> const shown = g.grid_thumbnails();
    // The flag on each thumbnail and the selection list must agree, so the flags are dropped while
    // the list still names their owners.
    for (GalleryThumbnail* t : g.selection) {
        t->selected = false;
    }
    g.selection.clear();
    std::vector<lxsdk::filesystem::file_path> paths;
    for (int index : selected) {
        // Indices count in grid order, not in the order of writing. A negative one becomes huge in
        // the cast, so at() throws for it as for one past the end.
        GalleryThumbnail* const t = shown.at(static_cast<std::size_t>(index));
        t->selected = true;
        g.selection.push_back(t);
        paths.push_back(t->get_path());
    }
    // The last index given becomes both current and anchor: 3, 5 leaves them on 5.
    g.current = g.anchor = g.selection.empty() ? nullptr : g.selection.back();
    g.preview.set_images(paths);
    g.update_button_counts();
}
