#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "lxsdk/base/non_copyable.h"
#include "lxsdk/math/vec2.h"

namespace lxsdk::filesystem {
class file_path;
}

namespace lxsdk::ui {

struct image_stream;
class native_bitmap;

// Direct access to a bitmap's pixels between lock and unlock: rows of 32-bit
// premultiplied BGRA, top to bottom, `stride` bytes apart.
struct bitmap_lock_data {
    std::uint32_t size = 0;   // bytes of the locked buffer
    std::uint32_t stride = 0; // bytes from one row to the next
    std::uint32_t bits_per_pixel = 32;
    std::uint8_t* data = nullptr;
    math::_vec2<int> pixel_size;
};

// An image that widgets draw and the program saves. Its size in 96-dpi units is its
// pixel size divided by its scale (pixels per unit). A bitmap belongs to the thread that
// made it.
class bitmap : public non_copyable_non_moveable {
public:
    using lock_data = bitmap_lock_data;

    bitmap();
    ~bitmap();

    // Decodes encoded bytes (PNG, JPEG, anything the platform reads); false, and nothing
    // changes, when no decoder accepts them. The stream's frame count is not used here.
    bool load_image(image_stream const& stream);
    bool load_image(std::uint8_t const* data, std::uint64_t size, float scale);
    // Decodes a file at scale 1; throws when the file cannot be read as an image.
    bool load_file(filesystem::file_path const& path);
    // Replaces the image by a transparent one of `pixel_size` pixels, scale unchanged;
    // throws when the platform cannot make it (a size that is not positive).
    void create(math::_vec2<int> const& pixel_size);

    bool is_loaded() const;
    // Forgets the platform copies made for drawing; the bitmap reports not loaded.
    void unload();
    // trunc(pixels / scale), in 96-dpi units.
    math::_vec2<int> get_size() const;

    // The encoders write straight (not premultiplied) colour. Format 1 is PNG, any other
    // JPEG. An empty bitmap encodes nothing: false, and an existing file is left alone.
    bool save_file(filesystem::file_path const& path, int format);
    // PNG into memory; `out` is left empty on any failure.
    void save_png(std::vector<std::uint8_t>& out);

    // Rescales the pixels in place (nothing when the size is already `pixel_size`).
    void resize(math::_vec2<int> const& pixel_size);

    // Pixel changes reach what was already drawn only through unlock.
    lock_data lock();
    void unlock(lock_data const& data);

    native_bitmap& get_native() const { return *native; }

private:
    std::unique_ptr<native_bitmap> native;
};

} // namespace lxsdk::ui
