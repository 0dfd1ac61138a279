#pragma once

#include <cstdint>
#include <vector>

#include "lxsdk/base/non_copyable.h"
#include "lxsdk/math/vec2.h"
#include "lxsdk/ui/bitmap.h"

// Objective-C objects are held by their runtime type here, so that neutral C++ can include
// this header; only the .mm files see AppKit.
struct objc_object;

namespace lxsdk::filesystem {
class file_path;
}

namespace lxsdk::ui {

// An image decoded by AppKit from bytes embedded in the program, drawn through its first
// representation. Its size is that representation's size. Loading files, making, saving,
// resizing and pixel access have no Cocoa implementation: they throw std::logic_error
// naming themselves.
class native_bitmap : public non_copyable_non_moveable {
public:
    using lock_data = bitmap_lock_data;

    native_bitmap() = default;
    ~native_bitmap();

    // False, and the bitmap unchanged, for bytes no representation can be made of.
    bool load_image(std::uint8_t const* data, std::uint64_t size, float image_scale);
    void unload();

    bool is_loaded() const { return loaded; }
    math::_vec2<int> get_pixel_size() const { return {width, height}; }
    float get_scale() const { return scale; }

    bool load_file(filesystem::file_path const& path);
    void create(math::_vec2<int> const& pixel_size);
    bool save_file(filesystem::file_path const& path, int format);
    void save_png(std::vector<std::uint8_t>& out);
    void resize(math::_vec2<int> const& pixel_size);
    lock_data lock();
    void unlock(lock_data const& data);

    objc_object* image = nullptr;      // NSImage, owned
    objc_object* bitmap_rep = nullptr; // its first NSImageRep, kept by the image
    bool loaded = false;
    std::int32_t width = 0;
    std::int32_t height = 0;
    float scale = 1;
};

} // namespace lxsdk::ui
