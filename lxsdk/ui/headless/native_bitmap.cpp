#include "lxsdk/ui/headless/native_bitmap.h"

#include <stdexcept>

namespace lxsdk::ui {

bool native_bitmap::load_image(std::uint8_t const*, std::uint64_t, float) {
    return false;
}

bool native_bitmap::load_file(filesystem::file_path const&) {
    throw std::runtime_error("unable to create a bitmap decoder from a file");
}

void native_bitmap::create(math::_vec2<int> const&) {
    throw std::runtime_error("unable to create the bitmap");
}

bool native_bitmap::save_file(filesystem::file_path const&, int) {
    return false;
}

void native_bitmap::save_png(std::vector<std::uint8_t>& out) {
    out.clear();
}

void native_bitmap::resize(math::_vec2<int> const&) {
    throw std::runtime_error("unable to create a bitmap from the format converter");
}

native_bitmap::lock_data native_bitmap::lock() {
    throw std::runtime_error("unable to lock the bitmap data");
}

void native_bitmap::unlock(lock_data const&) {}

} // namespace lxsdk::ui
