#include <stdexcept>

#include "lxsdk/filesystem/file_path.h"
#include "lxsdk/ui/bitmap.h"
#include "lxsdk/ui/image_stream.h"

// Builds without a window system (the native test build) have no image codecs: a bitmap
// there stays empty, so widgets that draw images simply draw none.

namespace lxsdk::ui {

class native_bitmap {};

bitmap::bitmap() : native(std::make_unique<native_bitmap>()) {}
bitmap::~bitmap() = default;

bool bitmap::load_image(image_stream const&) {
    return false;
}
bool bitmap::load_image(std::uint8_t const*, std::uint64_t, float) {
    return false;
}
bool bitmap::load_file(filesystem::file_path const&) {
    throw std::runtime_error("unable to create a bitmap decoder from a file");
}
void bitmap::create(math::_vec2<int> const&) {
    throw std::runtime_error("unable to create the bitmap");
}
bool bitmap::is_loaded() const {
    return false;
}
void bitmap::unload() {}
math::_vec2<int> bitmap::get_size() const {
    return {};
}
bool bitmap::save_file(filesystem::file_path const&, int) {
    return false;
}
void bitmap::save_png(std::vector<std::uint8_t>& out) {
    out.clear();
}
void bitmap::resize(math::_vec2<int> const&) {
    throw std::runtime_error("unable to create a bitmap from the format converter");
}
bitmap::lock_data bitmap::lock() {
    throw std::runtime_error("unable to lock the bitmap data");
}
void bitmap::unlock(lock_data const&) {}

} // namespace lxsdk::ui
