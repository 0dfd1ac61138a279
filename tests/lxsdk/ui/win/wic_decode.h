/*
 * Decodes an encoded image, from memory or from a file, through the Windows Imaging Component into
 * plain pixels that tests can inspect. Both entry points make a factory of their own, open a
 * decoder on their source and pass the two to one shared routine, which converts the first frame.
 * A failed call becomes a std::runtime_error, so a caller never receives a partly filled image.
 */
#pragma once

#include <windows.h>

#include <wincodec.h>
#include <wrl/client.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

// What an encoded image holds, decoded independently of the code under test: straight
// (not premultiplied) BGRA, rows top to bottom. COM must be initialised on the thread.
struct decoded_image {
    UINT width = 0, height = 0;
    std::vector<std::uint8_t> bgra;

    // There is no bounds check: x must be below width and y below height. In an image 10 pixels
    // wide, (3, 2) is pixel 23, so the pointer lands on byte 92.
    std::uint8_t const* at(UINT x, UINT y) const { return bgra.data() + (y * width + x) * 4; }
};

inline decoded_image decode_straight(IWICBitmapDecoder* decoder, IWICImagingFactory* factory) {
    Microsoft::WRL::ComPtr<IWICBitmapFrameDecode> frame;
    Microsoft::WRL::ComPtr<IWICFormatConverter> converter;
    decoded_image out;
    // The chain stops at the first failure, so no call uses an interface pointer that an earlier
    // one failed to fill.
    if (FAILED(decoder->GetFrame(0, frame.GetAddressOf())) ||
        FAILED(factory->CreateFormatConverter(converter.GetAddressOf())) ||
        FAILED(converter->Initialize(frame.Get(), GUID_WICPixelFormat32bppBGRA,
                                     WICBitmapDitherTypeNone, nullptr, 0.0,
                                     WICBitmapPaletteTypeCustom)) ||
        FAILED(converter->GetSize(&out.width, &out.height)))
        throw std::runtime_error("test decoder failed");
    // Widening the first factor makes the whole product a size_t instead of a UINT.
    out.bgra.resize(std::size_t{out.width} * out.height * 4);
    // The stride is exactly width * 4, without padding, which at() relies on; the null rectangle
    // asks for the whole image.
    if (FAILED(converter->CopyPixels(nullptr, out.width * 4, static_cast<UINT>(out.bgra.size()),
                                     out.bgra.data())))
        throw std::runtime_error("test decoder failed");
    return out;
}

inline Microsoft::WRL::ComPtr<IWICImagingFactory> test_wic_factory() {
    Microsoft::WRL::ComPtr<IWICImagingFactory> factory;
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                IID_PPV_ARGS(factory.GetAddressOf()))))
        throw std::runtime_error("no imaging factory");
    return factory;
}

inline decoded_image decode_bytes(std::vector<std::uint8_t> const& bytes) {
    auto const factory = test_wic_factory();
    Microsoft::WRL::ComPtr<IWICStream> stream;
    Microsoft::WRL::ComPtr<IWICBitmapDecoder> decoder;
    // The stream reads the caller's bytes in place, so they must stay alive until the pixels are
    // copied out, which happens before this function returns.
    if (FAILED(factory->CreateStream(stream.GetAddressOf())) ||
        FAILED(stream->InitializeFromMemory(const_cast<BYTE*>(bytes.data()),
                                            static_cast<DWORD>(bytes.size()))) ||
        FAILED(factory->CreateDecoderFromStream(stream.Get(), nullptr, WICDecodeMetadataCacheOnLoad,
                                                decoder.GetAddressOf())))
        throw std::runtime_error("not an image");
    return decode_straight(decoder.Get(), factory.Get());
}

inline decoded_image decode_file(std::wstring const& path) {
    auto const factory = test_wic_factory();
    Microsoft::WRL::ComPtr<IWICBitmapDecoder> decoder;
    if (FAILED(factory->CreateDecoderFromFilename(path.c_str(), nullptr, GENERIC_READ,
                                                  WICDecodeMetadataCacheOnLoad,
                                                  decoder.GetAddressOf())))
        throw std::runtime_error("not an image file");
    return decode_straight(decoder.Get(), factory.Get());
}
