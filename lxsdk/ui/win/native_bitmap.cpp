#include "lxsdk/ui/win/native_bitmap.h"

#include <d2d1helper.h>
#include <objbase.h>

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "lxsdk/filesystem/file_path.h"
#include "lxsdk/filesystem/files.h"
#include "lxsdk/ui/dib_reader.h"
#include "lxsdk/ui/pixel_convert.h"
#include "lxsdk/ui/win/clipboard_session.h"
#include "lxsdk/ui/win/global_block.h"
#include "lxsdk/ui/win/native_drawer.h"

namespace lxsdk::ui {

using Microsoft::WRL::ComPtr;

namespace {

constexpr int png_format = 1;

// Bytes of a 32-bit image of `size` pixels; 0 when it does not fit the 32-bit sizes WIC
// takes.
std::uint64_t image_bytes(math::_vec2<int> const& size, std::uint64_t per_pixel) {
    if (size.x <= 0 || size.y <= 0)
        return 0;
    std::uint64_t const bytes =
        static_cast<std::uint64_t>(size.x) * static_cast<std::uint64_t>(size.y) * per_pixel;
    return bytes > std::numeric_limits<UINT>::max() ? 0 : bytes;
}

// The whole content of a memory stream; false when it cannot all be read.
bool read_all(IStream* stream, std::vector<std::uint8_t>& out) {
    STATSTG info{};
    if (FAILED(stream->Stat(&info, STATFLAG_NONAME)) ||
        info.cbSize.QuadPart > std::numeric_limits<ULONG>::max())
        return false;
    auto const length = static_cast<ULONG>(info.cbSize.QuadPart);
    std::vector<std::uint8_t> bytes(length);
    LARGE_INTEGER const start{};
    ULONG read = 0;
    if (FAILED(stream->Seek(start, STREAM_SEEK_SET, nullptr)) ||
        FAILED(stream->Read(bytes.data(), length, &read)) || read != length)
        return false;
    out = std::move(bytes);
    return true;
}

} // namespace

// Bitmaps are also made, encoded and destroyed on the worker pool's threads, which must stay
// in the multithreaded apartment: a single-threaded one there would need a message loop that
// no worker runs. On the user-interface thread OLE's single-threaded apartment is already
// there, and the bitmap works in it.
native_bitmap::native_bitmap() {
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                IID_PPV_ARGS(factory.GetAddressOf()))))
        throw std::runtime_error("unable to create the imaging factory");
}

native_bitmap::~native_bitmap() {
    unload();
}

void native_bitmap::replace_image(IWICBitmapSource* source) {
    ComPtr<IWICBitmap> made;
    if (FAILED(factory->CreateBitmapFromSource(source, WICBitmapCacheOnLoad, made.GetAddressOf())))
        throw std::runtime_error("unable to create a bitmap from the format converter");
    pixel_lock.Reset();
    locked = false;
    image = made;
}

bool native_bitmap::decode(IWICBitmapDecoder* decoder) {
    ComPtr<IWICBitmapFrameDecode> frame;
    if (FAILED(decoder->GetFrame(0, frame.GetAddressOf())))
        return false;
    ComPtr<IWICFormatConverter> converter;
    if (FAILED(factory->CreateFormatConverter(converter.GetAddressOf())))
        throw std::runtime_error("unable to create the bitmap format converter");
    if (FAILED(converter->Initialize(frame.Get(), GUID_WICPixelFormat32bppPBGRA,
                                     WICBitmapDitherTypeNone, nullptr, 0.0,
                                     WICBitmapPaletteTypeCustom)))
        throw std::runtime_error("unable to create a bitmap from the format converter");
    UINT width = 0, height = 0;
    converter->GetSize(&width, &height);
    replace_image(converter.Get());
    size = {static_cast<int>(width), static_cast<int>(height)};
    return true;
}

bool native_bitmap::load_image(std::uint8_t const* data, std::uint64_t byte_count,
                               float pixel_scale) {
    if (!data || byte_count == 0 || byte_count > std::numeric_limits<DWORD>::max())
        return false;
    ComPtr<IWICStream> stream;
    if (FAILED(factory->CreateStream(stream.GetAddressOf())) ||
        FAILED(
            stream->InitializeFromMemory(const_cast<BYTE*>(data), static_cast<DWORD>(byte_count))))
        return false;
    ComPtr<IWICBitmapDecoder> decoder;
    if (FAILED(factory->CreateDecoderFromStream(stream.Get(), nullptr, WICDecodeMetadataCacheOnLoad,
                                                decoder.GetAddressOf())))
        return false;
    if (!decode(decoder.Get()))
        return false;
    scale = pixel_scale;
    loaded = true;
    return true;
}

bool native_bitmap::load_file(filesystem::file_path const& path) {
    ComPtr<IWICBitmapDecoder> decoder;
    if (FAILED(factory->CreateDecoderFromFilename(path.native().c_str(), nullptr, GENERIC_READ,
                                                  WICDecodeMetadataCacheOnLoad,
                                                  decoder.GetAddressOf())) ||
        !decode(decoder.Get()))
        throw std::runtime_error("unable to create a bitmap decoder from a file");
    scale = 1.0f;
    loaded = true;
    return true;
}

void native_bitmap::create(math::_vec2<int> const& pixel_size) {
    ComPtr<IWICBitmap> made;
    if (image_bytes(pixel_size, 4) == 0 ||
        FAILED(factory->CreateBitmap(static_cast<UINT>(pixel_size.x),
                                     static_cast<UINT>(pixel_size.y), GUID_WICPixelFormat32bppPBGRA,
                                     WICBitmapCacheOnLoad, made.GetAddressOf())))
        throw std::runtime_error("unable to create the bitmap");
    // Copies of the old pixels would show the wrong picture at the wrong size.
    unload();
    pixel_lock.Reset();
    locked = false;
    image = made;
    size = pixel_size;
    loaded = true;
}

bool native_bitmap::load_clipboard() {
    if (!IsClipboardFormatAvailable(CF_DIB))
        return false;
    clipboard_session const session;
    if (!session)
        return false;
    HANDLE const handle = GetClipboardData(CF_DIB);
    if (!handle)
        return false;
    std::uint64_t const block_size = GlobalSize(handle);
    global_lock const block(handle);
    auto const* const bytes = static_cast<std::uint8_t const*>(block.get());
    if (!bytes || block_size == 0)
        return false;
    std::optional<dib_reader::dib_layout> const layout = dib_reader::read_layout(bytes, block_size);
    if (!layout)
        return false;

    // Filled completely before it replaces the current image, so a failure part-way leaves
    // the bitmap as it was.
    ComPtr<IWICBitmap> made;
    if (FAILED(factory->CreateBitmap(
            static_cast<UINT>(layout->width), static_cast<UINT>(layout->height),
            GUID_WICPixelFormat32bppPBGRA, WICBitmapCacheOnLoad, made.GetAddressOf())))
        return false;
    {
        WICRect const all{0, 0, layout->width, layout->height};
        ComPtr<IWICBitmapLock> writer;
        UINT buffer_size = 0, stride = 0;
        BYTE* pixels = nullptr;
        if (FAILED(made->Lock(&all, WICBitmapLockWrite, writer.GetAddressOf())) ||
            FAILED(writer->GetDataPointer(&buffer_size, &pixels)) ||
            FAILED(writer->GetStride(&stride)) || !pixels ||
            static_cast<std::uint64_t>(stride) * static_cast<std::uint64_t>(layout->height) >
                buffer_size + static_cast<std::uint64_t>(stride))
            return false;
        dib_reader::copy_pixels(*layout, bytes, pixels, stride);
    }
    unload();
    pixel_lock.Reset();
    locked = false;
    image = made;
    size = {layout->width, layout->height};
    loaded = true;
    return true;
}

bool native_bitmap::encode(IStream* stream, int format) {
    bool const png = format == png_format;
    std::uint64_t const per_pixel = png ? 4 : 3;
    std::uint64_t const bytes = image_bytes(size, per_pixel);
    // An empty bitmap has nothing to encode.
    if (!image || !stream || bytes == 0)
        return false;
    ComPtr<IWICBitmapEncoder> encoder;
    if (FAILED(factory->CreateEncoder(png ? GUID_ContainerFormatPng : GUID_ContainerFormatJpeg,
                                      nullptr, encoder.GetAddressOf())) ||
        FAILED(encoder->Initialize(stream, WICBitmapEncoderNoCache)))
        return false;
    ComPtr<IWICBitmapFrameEncode> frame;
    ComPtr<IPropertyBag2> properties;
    if (FAILED(encoder->CreateNewFrame(frame.GetAddressOf(), properties.GetAddressOf())) ||
        FAILED(frame->Initialize(properties.Get())) ||
        FAILED(frame->SetSize(static_cast<UINT>(size.x), static_cast<UINT>(size.y))))
        return false;
    WICPixelFormatGUID const wanted =
        png ? GUID_WICPixelFormat32bppBGRA : GUID_WICPixelFormat24bppBGR;
    WICPixelFormatGUID answered = wanted;
    if (FAILED(frame->SetPixelFormat(&answered)) || answered != wanted)
        return false;

    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(bytes));
    std::uint64_t const row = static_cast<std::uint64_t>(size.x) * per_pixel;
    lock_data const pixels = lock();
    // Files hold straight colour; the bitmap keeps it premultiplied for drawing.
    for (int y = 0; y < size.y; ++y)
        pixel_convert::unpremultiply(pixels.data + static_cast<std::uint64_t>(y) * pixels.stride,
                                     buffer.data() + static_cast<std::uint64_t>(y) * row,
                                     static_cast<std::size_t>(size.x), png);
    pixel_lock.Reset();
    locked = false;

    return SUCCEEDED(frame->WritePixels(static_cast<UINT>(size.y), static_cast<UINT>(row),
                                        static_cast<UINT>(bytes), buffer.data())) &&
           SUCCEEDED(frame->Commit()) && SUCCEEDED(encoder->Commit());
}

bool native_bitmap::save_file(filesystem::file_path const& path, int format) {
    // Encoded completely before the file is touched, then moved over it in one step, so a
    // failure never leaves a truncated or half-written file behind.
    if (!image || image_bytes(size, 4) == 0)
        return false;
    ComPtr<IStream> memory;
    std::vector<std::uint8_t> bytes;
    if (FAILED(CreateStreamOnHGlobal(nullptr, TRUE, memory.GetAddressOf())) ||
        !encode(memory.Get(), format) || !read_all(memory.Get(), bytes))
        return false;

    // Written to a new file beside it, so that nothing planted at a name is written through.
    return filesystem::write_then_replace(path, bytes.data(), bytes.size());
}

void native_bitmap::save_png(std::vector<std::uint8_t>& out) {
    out.clear();
    ComPtr<IStream> memory;
    if (SUCCEEDED(CreateStreamOnHGlobal(nullptr, TRUE, memory.GetAddressOf())) &&
        encode(memory.Get(), png_format))
        read_all(memory.Get(), out);
}

void native_bitmap::resize(math::_vec2<int> const& pixel_size) {
    if (pixel_size == size)
        return;
    ComPtr<IWICBitmapScaler> scaler;
    if (!image || pixel_size.x <= 0 || pixel_size.y <= 0 ||
        FAILED(factory->CreateBitmapScaler(scaler.GetAddressOf())) ||
        FAILED(scaler->Initialize(image.Get(), static_cast<UINT>(pixel_size.x),
                                  static_cast<UINT>(pixel_size.y), WICBitmapInterpolationModeFant)))
        throw std::runtime_error("unable to create a bitmap from the format converter");
    replace_image(scaler.Get());
    unload();
    loaded = true;
    size = pixel_size;
}

native_bitmap::lock_data native_bitmap::lock() {
    pixel_lock.Reset();
    locked = false;
    WICRect const all{0, 0, size.x, size.y};
    if (!image || FAILED(image->Lock(&all, WICBitmapLockWrite, pixel_lock.GetAddressOf())))
        throw std::runtime_error("unable to lock the bitmap data");
    UINT buffer_size = 0, stride = 0;
    BYTE* data = nullptr;
    WICPixelFormatGUID format{};
    if (FAILED(pixel_lock->GetDataPointer(&buffer_size, &data)) ||
        FAILED(pixel_lock->GetStride(&stride)) || FAILED(pixel_lock->GetPixelFormat(&format))) {
        pixel_lock.Reset();
        throw std::runtime_error("unable to retrieve the bitmap data");
    }
    locked = true;
    return {buffer_size, stride, 32, data, size};
}

void native_bitmap::unlock(lock_data const& data) {
    if (!copies.empty()) {
        D2D1_RECT_U const all{0, 0, static_cast<UINT32>(size.x), static_cast<UINT32>(size.y)};
        for (auto& [target, copy] : copies) {
            if (FAILED(copy->CopyFromMemory(&all, data.data, data.stride))) {
                pixel_lock.Reset();
                locked = false;
                throw std::runtime_error("unable to update the bitmap data");
            }
        }
    }
    pixel_lock.Reset();
    locked = false;
}

ID2D1Bitmap* native_bitmap::get_d2d_bitmap(native_drawer& drawer) {
    ID2D1RenderTarget* const target = drawer.get_render_target();
    if (auto const found = copies.find(target); found != copies.end())
        return found->second.Get();
    // A copy without a resolution of its own takes the target's, and Direct2D reads a source
    // rectangle in the bitmap's units: at any target resolution but 96 dpi a frame's rectangle,
    // which the drawer gives in pixels, would reach into the next frame.
    D2D1_BITMAP_PROPERTIES const one_unit_per_pixel = D2D1::BitmapProperties(
        D2D1::PixelFormat(DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_PREMULTIPLIED), 96.0f, 96.0f);
    ComPtr<ID2D1Bitmap> converted;
    if (FAILED(target->CreateBitmapFromWicBitmap(image.Get(), &one_unit_per_pixel,
                                                 converted.GetAddressOf())))
        throw std::runtime_error("unable to create a bitmap from a WIC bitmap");
    ComPtr<ID2D1Bitmap> shared;
    if (FAILED(target->CreateSharedBitmap(__uuidof(ID2D1Bitmap), converted.Get(), nullptr,
                                          shared.GetAddressOf())))
        throw std::runtime_error("unable to create a shared bitmap");
    copies.emplace(target, shared);
    drawer.add_bitmap(this);
    if (std::find(drawers.begin(), drawers.end(), &drawer) == drawers.end())
        drawers.push_back(&drawer);
    return shared.Get();
}

void native_bitmap::release_d2d_bitmap(native_drawer& drawer) {
    copies.erase(drawer.get_render_target());
    drawers.erase(std::remove(drawers.begin(), drawers.end(), &drawer), drawers.end());
    drawer.remove_bitmap(this);
}

void native_bitmap::unload() {
    for (native_drawer* drawer : drawers)
        drawer->remove_bitmap(this);
    drawers.clear();
    copies.clear();
    loaded = false;
}

} // namespace lxsdk::ui
