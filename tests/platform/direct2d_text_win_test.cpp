/*
 * Draws a line of text in each test font with Direct2D and DirectWrite, sends the picture through
 * a PNG in memory, and counts dark pixels to see that the text came out where it should. The
 * fixture starts COM and creates the three factories that the tests draw on. Drawing goes into a
 * WIC bitmap, encode_png writes it to a stream, and decode_png turns the stream into a plain
 * bgra_image. The helpers report failures through fatal assertions, which leave only the helper
 * itself, so the callers wrap them in ASSERT_NO_FATAL_FAILURE.
 */
#include <windows.h>

#include <d2d1.h>
#include <dwrite.h>
#include <gtest/gtest.h>
#include <wincodec.h>
#include <wrl/client.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cwchar>
#include <vector>

#include "lxsdk/base/com_apartment_win.h"

using Microsoft::WRL::ComPtr;

namespace {

// Two families the windows draw their text in. Under Wine they come from the fonts that
// tools/setup prepared; a missing family lays out with width 0 and draws nothing.
constexpr std::array<wchar_t const*, 2> test_families{L"Tahoma", L"Arial"};

constexpr char const* missing_fonts =
    "the test fonts from tools/setup are missing (tools/wine-run points FONTCONFIG_FILE at "
    "the fontconfig file tools/setup wrote)";

// right and bottom lie just outside: a box from 7 to 10 holds the columns 7, 8 and 9.
struct pixel_rect {
    int left, top, right, bottom;
    bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

// 32bpp BGRA pixels, top row first.
struct bgra_image {
    UINT width = 0;
    UINT height = 0;
    std::vector<std::uint8_t> pixels;

    // Pixel (2, 1) of a 320-wide image starts at byte (1 * 320 + 2) * 4 = 1288. The alpha byte is
    // ignored, so a transparent black pixel would count as dark.
    bool is_dark(UINT x, UINT y) const {
        std::uint8_t const* pixel = &pixels[(std::size_t{y} * width + x) * 4];
        // The brightest of the three channels decides, so a strongly coloured pixel does not count
        // as ink, and of the antialiased edges only the darker greys do.
        return std::max({pixel[0], pixel[1], pixel[2]}) < 128;
    }

    // The predicate chooses the region, so the same count serves one box or everything outside all
    // boxes.
    int dark_pixels_where(auto const& inside) const {
        int count = 0;
        for (UINT y = 0; y < height; ++y)
            for (UINT x = 0; x < width; ++x)
                if (is_dark(x, y) && inside(static_cast<int>(x), static_cast<int>(y)))
                    ++count;
        return count;
    }
};

// WIC fixes the order: the encoder and the frame are initialized first, size and format are set
// before any pixels, and the frame is committed before the encoder. Without the last commit the
// PNG in the stream is incomplete.
void encode_png(IWICImagingFactory* wic, IWICBitmapSource* source, IStream* png) {
    UINT width = 0, height = 0;
    ASSERT_HRESULT_SUCCEEDED(source->GetSize(&width, &height));
    ComPtr<IWICBitmapEncoder> encoder;
    ASSERT_HRESULT_SUCCEEDED(wic->CreateEncoder(GUID_ContainerFormatPng, nullptr, &encoder));
    ASSERT_HRESULT_SUCCEEDED(encoder->Initialize(png, WICBitmapEncoderNoCache));
    ComPtr<IWICBitmapFrameEncode> frame;
    ComPtr<IPropertyBag2> options;
    ASSERT_HRESULT_SUCCEEDED(encoder->CreateNewFrame(&frame, &options));
    ASSERT_HRESULT_SUCCEEDED(frame->Initialize(options.Get()));
    ASSERT_HRESULT_SUCCEEDED(frame->SetSize(width, height));
    // The encoder may pick another format (PNG has no premultiplied alpha); WriteSource
    // converts to whatever it picked.
    WICPixelFormatGUID format = GUID_WICPixelFormat32bppPBGRA;
    ASSERT_HRESULT_SUCCEEDED(frame->SetPixelFormat(&format));
    ASSERT_HRESULT_SUCCEEDED(frame->WriteSource(source, nullptr));
    ASSERT_HRESULT_SUCCEEDED(frame->Commit());
    ASSERT_HRESULT_SUCCEEDED(encoder->Commit());
}

// Reading and writing share one position in the stream, which after encoding is no longer sure to
// be at the start.
void rewind(IStream* stream) {
    ASSERT_HRESULT_SUCCEEDED(stream->Seek(LARGE_INTEGER{}, STREAM_SEEK_SET, nullptr));
}

// The conversion gives a fixed layout of 4 bytes per pixel whatever format the PNG holds. Rows are
// packed without padding: 320 x 100 pixels take a stride of 1280 and 128000 bytes, allocated
// before CopyPixels fills them.
void decode_png(IWICImagingFactory* wic, IStream* png, bgra_image& image) {
    ComPtr<IWICBitmapDecoder> decoder;
    ASSERT_HRESULT_SUCCEEDED(
        wic->CreateDecoderFromStream(png, nullptr, WICDecodeMetadataCacheOnDemand, &decoder));
    ComPtr<IWICBitmapFrameDecode> frame;
    ASSERT_HRESULT_SUCCEEDED(decoder->GetFrame(0, &frame));
    ComPtr<IWICBitmapSource> bgra;
    ASSERT_HRESULT_SUCCEEDED(
        WICConvertBitmapSource(GUID_WICPixelFormat32bppBGRA, frame.Get(), &bgra));
    ASSERT_HRESULT_SUCCEEDED(bgra->GetSize(&image.width, &image.height));
    image.pixels.resize(std::size_t{image.width} * image.height * 4);
    ASSERT_HRESULT_SUCCEEDED(bgra->CopyPixels(
        nullptr, image.width * 4, static_cast<UINT>(image.pixels.size()), image.pixels.data()));
}

class Direct2DPlatform : public ::testing::Test {
protected:
    void SetUp() override {
        // Checked first because CoCreateInstance below needs COM to be initialized.
        ASSERT_HRESULT_SUCCEEDED(com_.result());
        ASSERT_HRESULT_SUCCEEDED(
            D2D1CreateFactory(D2D1_FACTORY_TYPE_SINGLE_THREADED, d2d_.GetAddressOf()));
        ASSERT_HRESULT_SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr,
                                                  CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&wic_)));
        ASSERT_HRESULT_SUCCEEDED(
            DWriteCreateFactory(DWRITE_FACTORY_TYPE_SHARED, __uuidof(IDWriteFactory),
                                reinterpret_cast<IUnknown**>(dwrite_.GetAddressOf())));
    }

    // First, so that it ends after every COM object below.
    lxsdk::utils::com_apartment const com_{lxsdk::utils::com_apartment::model::multithreaded};
    ComPtr<ID2D1Factory> d2d_;
    ComPtr<IWICImagingFactory> wic_;
    ComPtr<IDWriteFactory> dwrite_;
};

TEST_F(Direct2DPlatform, TestFontFamiliesAreInstalled) {
    ComPtr<IDWriteFontCollection> fonts;
    ASSERT_HRESULT_SUCCEEDED(dwrite_->GetSystemFontCollection(&fonts, FALSE));
    for (wchar_t const* family : test_families) {
        UINT32 index = 0;
        BOOL exists = FALSE;
        // FindFamilyName succeeds for an unknown family as well and tells the difference only in
        // exists.
        ASSERT_HRESULT_SUCCEEDED(fonts->FindFamilyName(family, &index, &exists));
        EXPECT_TRUE(exists) << "no font family \"" << family << "\": " << missing_fonts;
    }
}

TEST_F(Direct2DPlatform, TextInEachFamilyRendersAndSurvivesAPngRoundTrip) {
    constexpr UINT width = 320;
    constexpr UINT height = 100;
    constexpr float margin = 10.0f;
    constexpr float line_pitch = 45.0f;
    // A 24-pixel word leaves a few hundred dark pixels (Arial 262, Tahoma 465 here); a white
    // image has none.
    constexpr int enough_ink = 100;

    // The bitmap has the same premultiplied BGRA format as the render target below, which draws
    // straight into it.
    ComPtr<IWICBitmap> bitmap;
    ASSERT_HRESULT_SUCCEEDED(wic_->CreateBitmap(width, height, GUID_WICPixelFormat32bppPBGRA,
                                                WICBitmapCacheOnLoad, &bitmap));
    // 96 dpi: one Direct2D unit is one pixel, so the layout's rectangles are pixel rectangles.
    ComPtr<ID2D1RenderTarget> target;
    ASSERT_HRESULT_SUCCEEDED(d2d_->CreateWicBitmapRenderTarget(
        bitmap.Get(),
        D2D1::RenderTargetProperties(
            D2D1_RENDER_TARGET_TYPE_DEFAULT,
            D2D1::PixelFormat(DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_PREMULTIPLIED), 96.0f,
            96.0f),
        &target));
    ComPtr<ID2D1SolidColorBrush> ink;
    ASSERT_HRESULT_SUCCEEDED(
        target->CreateSolidColorBrush(D2D1::ColorF(D2D1::ColorF::Black), &ink));

    struct text_line {
        wchar_t const* family;
        D2D1_POINT_2F origin;
        ComPtr<IDWriteTextLayout> layout;
        pixel_rect ink_box;
    };
    std::vector<text_line> lines;
    for (wchar_t const* family : test_families) {
        ComPtr<IDWriteTextFormat> format;
        ASSERT_HRESULT_SUCCEEDED(dwrite_->CreateTextFormat(
            family, nullptr, DWRITE_FONT_WEIGHT_NORMAL, DWRITE_FONT_STYLE_NORMAL,
            DWRITE_FONT_STRETCH_NORMAL, 24.0f, L"en-us", &format));
        ComPtr<IDWriteTextLayout> layout;
        ASSERT_HRESULT_SUCCEEDED(dwrite_->CreateTextLayout(
            family, static_cast<UINT32>(std::wcslen(family)), format.Get(),
            static_cast<float>(width) - 2 * margin, line_pitch, &layout));
        // Under Wine a family that is missing fails the metrics or measures 0 wide.
        DWRITE_TEXT_METRICS metrics{};
        ASSERT_HRESULT_SUCCEEDED(layout->GetMetrics(&metrics))
            << "\"" << family << "\": " << missing_fonts;
        ASSERT_GT(metrics.width, 0.0f) << "\"" << family << "\": " << missing_fonts;

        // lines.size() is the index of the current line: the first starts at y = 10, the second at
        // 55, and its 45-pixel layout box ends exactly at the image's height of 100.
        D2D1_POINT_2F const origin{margin, margin + line_pitch * static_cast<float>(lines.size())};
        float const left = origin.x + metrics.left;
        float const top = origin.y + metrics.top;
        // Antialiasing and overhanging glyphs may reach a little past the layout box.
        pixel_rect const ink_box{static_cast<int>(left) - 3, static_cast<int>(top) - 3,
                                 static_cast<int>(left + metrics.width) + 4,
                                 static_cast<int>(top + metrics.height) + 4};
        lines.push_back({family, origin, layout, ink_box});
    }

    target->BeginDraw();
    // The white background is needed because pixels left at zero would be black, which is_dark
    // would take for ink.
    target->Clear(D2D1::ColorF(D2D1::ColorF::White));
    for (text_line const& line : lines)
        target->DrawTextLayout(line.origin, line.layout.Get(), ink.Get());
    // The drawing calls return nothing; their errors come out here.
    ASSERT_HRESULT_SUCCEEDED(target->EndDraw());

    ComPtr<IStream> png;
    // TRUE lets the stream free its memory with its last reference.
    ASSERT_HRESULT_SUCCEEDED(CreateStreamOnHGlobal(nullptr, TRUE, &png));
    ASSERT_NO_FATAL_FAILURE(encode_png(wic_.Get(), bitmap.Get(), png.Get()));

    ASSERT_NO_FATAL_FAILURE(rewind(png.Get()));
    std::array<std::uint8_t, 8> signature{};
    ULONG read = 0;
    ASSERT_HRESULT_SUCCEEDED(png->Read(signature.data(), signature.size(), &read));
    EXPECT_EQ(read, signature.size());
    EXPECT_EQ(signature,
              (std::array<std::uint8_t, 8>{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}));

    // Reading the signature moved the position by 8 bytes, and the decoder needs the PNG from its
    // start.
    ASSERT_NO_FATAL_FAILURE(rewind(png.Get()));
    bgra_image decoded;
    ASSERT_NO_FATAL_FAILURE(decode_png(wic_.Get(), png.Get(), decoded));
    // Fatal, because the box coordinates mean nothing in a picture of another size.
    ASSERT_EQ(decoded.width, width);
    ASSERT_EQ(decoded.height, height);

    for (text_line const& line : lines) {
        EXPECT_GE(
            decoded.dark_pixels_where([&](int x, int y) { return line.ink_box.contains(x, y); }),
            enough_ink)
            << "too little text drawn in \"" << line.family << "\"";
    }
    // Ink outside the layout boxes would mean the text is not where Direct2D units say it is.
    EXPECT_EQ(decoded.dark_pixels_where([&](int x, int y) {
        // A dark pixel is a stray if no line's box holds it, so the count covers the whole image
        // outside the boxes.
        return std::none_of(lines.begin(), lines.end(),
                            [&](text_line const& line) { return line.ink_box.contains(x, y); });
    }),
              0);
}

} // namespace
