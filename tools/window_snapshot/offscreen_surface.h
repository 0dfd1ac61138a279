#pragma once

#include <d2d1.h>
#include <wincodec.h>
#include <wrl/client.h>

namespace tools {

// A bitmap in memory with a Direct2D render target over it, premultiplied 32-bit BGRA: what
// the toolkit's drawer paints into when nothing is on screen (pictures of windows, drawing
// tests). COM must be initialised on the thread. Throws std::runtime_error naming the step
// that failed.
class offscreen_surface {
public:
    offscreen_surface(unsigned width, unsigned height, float dpi = 96.0f);

    IWICImagingFactory* imaging() const { return wic.Get(); }
    IWICBitmap* pixels() const { return bitmap.Get(); }
    Microsoft::WRL::ComPtr<ID2D1RenderTarget> const& target() const { return render_target; }

private:
    Microsoft::WRL::ComPtr<IWICImagingFactory> wic;
    Microsoft::WRL::ComPtr<IWICBitmap> bitmap;
    Microsoft::WRL::ComPtr<ID2D1Factory> d2d;
    Microsoft::WRL::ComPtr<ID2D1RenderTarget> render_target;
};

} // namespace tools
