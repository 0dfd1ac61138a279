#include "window_snapshot.h"

#include <windows.h>

#include <d2d1.h>
#include <wincodec.h>
#include <wrl/client.h>

#include <memory>
#include <stdexcept>

#include "lxsdk/ui/drawer.h"
#include "lxsdk/ui/native_window.h"
#include "lxsdk/ui/win/native_drawer.h"
#include "lxsdk/ui/window.h"
#include "lxsdk/ui/window_geometry.h"
#include "tools/window_snapshot/offscreen_surface.h"

using Microsoft::WRL::ComPtr;

namespace tools {

namespace {

void check(HRESULT result, char const* step) {
    if (FAILED(result))
        throw std::runtime_error(step);
}

// Puts the window's own drawer back however the paint ends.
class drawer_swap {
public:
    drawer_swap(lxsdk::ui::window& target, std::unique_ptr<lxsdk::ui::drawer> offscreen)
        : w(target), saved(std::move(target.drawer)) {
        w.drawer = std::move(offscreen);
    }
    drawer_swap(drawer_swap const&) = delete;
    drawer_swap& operator=(drawer_swap const&) = delete;
    ~drawer_swap() { w.drawer = std::move(saved); }

private:
    lxsdk::ui::window& w;
    std::unique_ptr<lxsdk::ui::drawer> saved;
};

} // namespace

void save_window_snapshot(lxsdk::ui::window& w, std::wstring const& png_path) {
    // The resolution the window was created at, so the picture shows what its screen shows.
    save_window_snapshot(w, png_path, w.native_window->dpi.x);
}

void save_window_snapshot(lxsdk::ui::window& w, std::wstring const& png_path, int dpi) {
    lxsdk::ui::widget& root = w.get_root_widget();
    int const pixel_width = lxsdk::ui::mul_div(root.rect.w, dpi, 96);
    int const pixel_height = lxsdk::ui::mul_div(root.rect.h, dpi, 96);
    if (pixel_width <= 0 || pixel_height <= 0)
        throw std::runtime_error("the window has no area to paint");
    auto const width = static_cast<UINT>(pixel_width);
    auto const height = static_cast<UINT>(pixel_height);

    offscreen_surface const surface(width, height, static_cast<float>(dpi));
    IWICImagingFactory* const wic = surface.imaging();
    IWICBitmap* const pixels = surface.pixels();

    {
        drawer_swap const swap(w,
                               std::make_unique<lxsdk::ui::drawer>(
                                   std::make_unique<lxsdk::ui::native_drawer>(surface.target())));
        w.draw_offset = {};
        w.process_draw(&root, {0, 0, root.rect.w, root.rect.h});
    }

    // PNG keeps straight colour: the premultiplied pixels are converted first.
    ComPtr<IWICFormatConverter> straight;
    check(wic->CreateFormatConverter(straight.GetAddressOf()), "unable to convert the picture");
    check(straight->Initialize(pixels, GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone,
                               nullptr, 0.0, WICBitmapPaletteTypeCustom),
          "unable to convert the picture");
    ComPtr<IWICStream> file;
    check(wic->CreateStream(file.GetAddressOf()), "unable to open the picture file");
    check(file->InitializeFromFilename(png_path.c_str(), GENERIC_WRITE),
          "unable to open the picture file");
    ComPtr<IWICBitmapEncoder> encoder;
    check(wic->CreateEncoder(GUID_ContainerFormatPng, nullptr, encoder.GetAddressOf()),
          "unable to encode the picture");
    check(encoder->Initialize(file.Get(), WICBitmapEncoderNoCache), "unable to encode the picture");
    ComPtr<IWICBitmapFrameEncode> frame;
    check(encoder->CreateNewFrame(frame.GetAddressOf(), nullptr), "unable to encode the picture");
    check(frame->Initialize(nullptr), "unable to encode the picture");
    check(frame->SetSize(width, height), "unable to encode the picture");
    WICPixelFormatGUID format = GUID_WICPixelFormat32bppBGRA;
    check(frame->SetPixelFormat(&format), "unable to encode the picture");
    check(frame->WriteSource(straight.Get(), nullptr), "unable to encode the picture");
    check(frame->Commit(), "unable to write the picture file");
    check(encoder->Commit(), "unable to write the picture file");
}

} // namespace tools
