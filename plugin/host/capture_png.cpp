#include "plugin/host/capture_png.h"

#include <utility>

#include "lxsdk/filesystem/file_path.h"
#include "lxsdk/filesystem/files.h"
#include "lxsdk/ui/bitmap.h"
#include "lxsdk/ui/pixel_convert.h"
#include "lxsdk/utils/png_writer.h"
#include "lxsdk/utils/thread_pool.h"

namespace {

constexpr int png_format = 1;

} // namespace

std::vector<std::uint8_t> encode_capture_png(lxsdk::ui::bitmap& frame) {
    // An empty bitmap has nothing to lock.
    if (!frame.is_loaded())
        return {};
    auto const pixels = frame.lock();
    auto const width = static_cast<std::size_t>(pixels.pixel_size.x);
    // The bitmap keeps blue, green, red, alpha premultiplied for drawing; the file holds
    // red, green, blue, alpha straight. The writer's workers convert the rows they take.
    auto const read_row = [&](std::uint32_t y, std::uint8_t* out) {
        lxsdk::ui::pixel_convert::unpremultiply(pixels.data + std::size_t{y} * pixels.stride, out,
                                                width, true);
        for (std::size_t x = 0; x < width; ++x, out += 4)
            std::swap(out[0], out[2]);
    };
    lxsdk::utils::png_writer writer(lxsdk::utils::thread_pool::instance());
    try {
        auto bytes = writer.encode(pixels.pixel_size.x, pixels.pixel_size.y, read_row);
        frame.unlock(pixels);
        return bytes;
    } catch (...) {
        frame.unlock(pixels);
        throw;
    }
}

bool save_capture_png(lxsdk::ui::bitmap& frame, lxsdk::filesystem::file_path const& path) {
    std::vector<std::uint8_t> const bytes = encode_capture_png(frame);
    if (bytes.empty())
        return frame.save_file(path, png_format);
    return lxsdk::filesystem::write_then_replace(path, bytes.data(), bytes.size());
}
