#include "tools/window_snapshot/offscreen_surface.h"

#include <d2d1helper.h>

#include <stdexcept>

namespace tools {

namespace {

void check(HRESULT result, char const* step) {
    if (FAILED(result))
        throw std::runtime_error(step);
}

} // namespace

offscreen_surface::offscreen_surface(unsigned width, unsigned height, float dpi) {
    check(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                           IID_PPV_ARGS(wic.GetAddressOf())),
          "unable to create the imaging factory");
    check(wic->CreateBitmap(width, height, GUID_WICPixelFormat32bppPBGRA, WICBitmapCacheOnLoad,
                            bitmap.GetAddressOf()),
          "unable to create the picture");
    check(D2D1CreateFactory(D2D1_FACTORY_TYPE_SINGLE_THREADED, __uuidof(ID2D1Factory), nullptr,
                            reinterpret_cast<void**>(d2d.GetAddressOf())),
          "unable to create a d2d resource factory");
    check(d2d->CreateWicBitmapRenderTarget(
              bitmap.Get(),
              D2D1::RenderTargetProperties(
                  D2D1_RENDER_TARGET_TYPE_DEFAULT,
                  D2D1::PixelFormat(DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_PREMULTIPLIED), dpi,
                  dpi),
              render_target.GetAddressOf()),
          "unable to create a d2d render target");
}

} // namespace tools
