#pragma once

#include <windows.h>

#include <d2d1.h>
#include <wincodec.h>
#include <wrl/client.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "lxsdk/base/com_apartment_win.h"
#include "lxsdk/base/non_copyable.h"
#include "lxsdk/math/vec2.h"
#include "lxsdk/ui/bitmap.h"

namespace lxsdk::filesystem {
class file_path;
}

namespace lxsdk::ui {

class native_drawer;

// The pixels in a WIC bitmap (32-bit premultiplied BGRA) with one Direct2D copy per
// render target that has drawn it.
class native_bitmap : public non_copyable_non_moveable {
public:
    using lock_data = bitmap_lock_data;

    native_bitmap();
    ~native_bitmap();

    bool load_image(std::uint8_t const* data, std::uint64_t size, float scale);
    bool load_file(filesystem::file_path const& path);
    // The clipboard's CF_DIB (24 or 32 bits per pixel, uncompressed); false when there is
    // none or it is malformed, and the bitmap is then unchanged.
    bool load_clipboard();
    void create(math::_vec2<int> const& pixel_size);

    // Format 1 PNG, any other JPEG.
    bool save_file(filesystem::file_path const& path, int format);
    bool encode(IStream* stream, int format);
    void save_png(std::vector<std::uint8_t>& out);

    void resize(math::_vec2<int> const& pixel_size);
    lock_data lock();
    void unlock(lock_data const& data);

    ID2D1Bitmap* get_d2d_bitmap(native_drawer& drawer);
    void release_d2d_bitmap(native_drawer& drawer);
    void unload();

    bool is_loaded() const { return loaded; }
    bool is_locked() const { return locked; }
    math::_vec2<int> get_pixel_size() const { return size; }
    float get_scale() const { return scale; }
    std::size_t copy_count() const { return copies.size(); }

private:
    void replace_image(IWICBitmapSource* source);
    bool decode(IWICBitmapDecoder* decoder);

    bool loaded = false;
    bool locked = false;
    // Before the COM objects, so that it outlives them.
    utils::com_apartment com{utils::com_apartment::model::multithreaded};
    Microsoft::WRL::ComPtr<IWICBitmapLock> pixel_lock;
    Microsoft::WRL::ComPtr<IWICImagingFactory> factory;
    Microsoft::WRL::ComPtr<IWICBitmap> image;
    std::unordered_map<ID2D1RenderTarget*, Microsoft::WRL::ComPtr<ID2D1Bitmap>> copies;
    math::_vec2<int> size;
    float scale = 1.0f;
    std::vector<native_drawer*> drawers;
};

} // namespace lxsdk::ui
