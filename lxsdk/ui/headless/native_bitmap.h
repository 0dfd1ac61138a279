#pragma once

#include <cstdint>
#include <vector>

#include "lxsdk/math/vec2.h"
#include "lxsdk/ui/bitmap.h"

namespace lxsdk::filesystem {
class file_path;
}

namespace lxsdk::ui {

// Builds without a window system have no image codecs: a bitmap there stays empty, so
// widgets that draw images simply draw none.
class native_bitmap {
public:
    using lock_data = bitmap_lock_data;

    bool load_image(std::uint8_t const* data, std::uint64_t size, float scale);
    bool load_file(filesystem::file_path const& path);
    void create(math::_vec2<int> const& pixel_size);
    bool save_file(filesystem::file_path const& path, int format);
    void save_png(std::vector<std::uint8_t>& out);
    void resize(math::_vec2<int> const& pixel_size);
    lock_data lock();
    void unlock(lock_data const& data);
    void unload() {}

    bool is_loaded() const { return false; }
    math::_vec2<int> get_pixel_size() const { return {}; }
    float get_scale() const { return 1.0f; }
};

} // namespace lxsdk::ui
