#pragma once

#include <windows.h>

#include <d2d1.h>
#include <d2d1helper.h>
#include <ole2.h>
#include <wincodec.h>
#include <wrl/client.h>

#include <memory>
#include <stdexcept>

#include "lxsdk/ui/win/native_drawer.h"

// A drawer that paints into a WIC bitmap the test can read back, on a thread with OLE as a
// user-interface thread has it.
class offscreen_target {
public:
    struct pixel {
        int b = 0, g = 0, r = 0, a = 0;
    };

    explicit offscreen_target(int width = 200, int height = 200, float dpi = 96.0f)
        : w(width), h(height) {
        ole = OleInitialize(nullptr);
        check(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                               IID_PPV_ARGS(wic.GetAddressOf())));
        check(wic->CreateBitmap(static_cast<UINT>(w), static_cast<UINT>(h),
                                GUID_WICPixelFormat32bppPBGRA, WICBitmapCacheOnLoad,
                                surface.GetAddressOf()));
        check(D2D1CreateFactory(D2D1_FACTORY_TYPE_SINGLE_THREADED, __uuidof(ID2D1Factory), nullptr,
                                reinterpret_cast<void**>(factory.GetAddressOf())));
        D2D1_RENDER_TARGET_PROPERTIES const properties = D2D1::RenderTargetProperties(
            D2D1_RENDER_TARGET_TYPE_DEFAULT,
            D2D1::PixelFormat(DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_PREMULTIPLIED), dpi, dpi);
        Microsoft::WRL::ComPtr<ID2D1RenderTarget> target;
        check(factory->CreateWicBitmapRenderTarget(surface.Get(), &properties,
                                                   target.GetAddressOf()));
        drawer = std::make_unique<lxsdk::ui::native_drawer>(target);
    }

    ~offscreen_target() {
        drawer.reset();
        surface.Reset();
        factory.Reset();
        wic.Reset();
        if (SUCCEEDED(ole))
            OleUninitialize();
    }

    // The pixel in device pixels, as drawn so far (after the outermost end_draw).
    pixel at(int x, int y) const {
        WICRect const one{x, y, 1, 1};
        BYTE bytes[4] = {};
        check(surface->CopyPixels(&one, 4, 4, bytes));
        return {bytes[0], bytes[1], bytes[2], bytes[3]};
    }

    // Opens a drawing of the whole surface (a stand-in for the root widget), runs `paint`
    // inside it and closes it.
    template <class Paint>
    void paint(Paint&& body) {
        drawer->start_draw({0, 0, w, h}, {0, 0, w, h});
        body(*drawer);
        drawer->end_draw();
    }

    static void check(HRESULT result) {
        if (FAILED(result))
            throw std::runtime_error("test target set-up failed");
    }

    int w, h;
    HRESULT ole = E_FAIL;
    Microsoft::WRL::ComPtr<IWICImagingFactory> wic;
    Microsoft::WRL::ComPtr<IWICBitmap> surface;
    Microsoft::WRL::ComPtr<ID2D1Factory> factory;
    std::unique_ptr<lxsdk::ui::native_drawer> drawer;
};

// Coarse probes: Wine's rasteriser is not bit-exact, so "lit" and "dark" leave room.
inline bool lit(offscreen_target::pixel p) {
    return p.a > 200;
}
inline bool dark(offscreen_target::pixel p) {
    return p.a < 50;
}
