#include "lxsdk/ui/bitmap.h"

#include "lxsdk/ui/drawer_geometry.h"
#include "lxsdk/ui/image_stream.h"

// The native class comes from the backend folder this build selected (lxsdk/ui/win,
// lxsdk/ui/headless): the build puts that folder on the include path of the neutral sources.
#include "native_bitmap.h"

namespace lxsdk::ui {

bitmap::bitmap() : native(std::make_unique<native_bitmap>()) {}

bitmap::~bitmap() = default;

bool bitmap::load_image(image_stream const& stream) {
    return native->load_image(stream.data, stream.size, stream.scale);
}

bool bitmap::load_image(std::uint8_t const* data, std::uint64_t size, float scale) {
    return native->load_image(data, size, scale);
}

bool bitmap::load_file(filesystem::file_path const& path) {
    return native->load_file(path);
}

void bitmap::create(math::_vec2<int> const& pixel_size) {
    native->create(pixel_size);
}

bool bitmap::is_loaded() const {
    return native->is_loaded();
}

void bitmap::unload() {
    native->unload();
}

math::_vec2<int> bitmap::get_size() const {
    return drawer_geometry::image_units(native->get_pixel_size(), native->get_scale());
}

bool bitmap::save_file(filesystem::file_path const& path, int format) {
    return native->save_file(path, format);
}

void bitmap::save_png(std::vector<std::uint8_t>& out) {
    native->save_png(out);
}

void bitmap::resize(math::_vec2<int> const& pixel_size) {
    native->resize(pixel_size);
}

bitmap::lock_data bitmap::lock() {
    return native->lock();
}

void bitmap::unlock(lock_data const& data) {
    native->unlock(data);
}

} // namespace lxsdk::ui
