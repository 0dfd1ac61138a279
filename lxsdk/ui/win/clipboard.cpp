#include "lxsdk/ui/clipboard.h"

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <limits>

#include "lxsdk/base/text.h"
#include "lxsdk/ui/bitmap.h"
#include "lxsdk/ui/win/clipboard_session.h"
#include "lxsdk/ui/win/clipboard_text.h"
#include "lxsdk/ui/win/global_block.h"

namespace lxsdk::ui {

namespace {

constexpr LONG pixels_per_metre = 3000;
constexpr std::uint64_t bytes_per_pixel = 4;

// The clipboard takes the block only when it accepts it; a refused block stays ours and is
// freed with its owner.
bool hand_over(UINT format, global_block& block) {
    if (!SetClipboardData(format, block.get()))
        return false;
    block.release();
    return true;
}

void fill_dib_header(BITMAPINFOHEADER& header, LONG width, LONG height) {
    header.biSize = sizeof(BITMAPINFOHEADER);
    header.biWidth = width;
    header.biHeight = height; // positive: rows bottom-up
    header.biPlanes = 1;
    header.biBitCount = 32;
    header.biCompression = BI_RGB;
    header.biXPelsPerMeter = pixels_per_metre;
    header.biYPelsPerMeter = pixels_per_metre;
}

void fill_dibv5_header(BITMAPV5HEADER& header, LONG width, LONG height, DWORD image_size) {
    header.bV5Size = sizeof(BITMAPV5HEADER);
    header.bV5Width = width;
    header.bV5Height = height;
    header.bV5Planes = 1;
    header.bV5BitCount = 32;
    header.bV5Compression = BI_BITFIELDS;
    header.bV5SizeImage = image_size;
    header.bV5RedMask = 0x00FF0000;
    header.bV5GreenMask = 0x0000FF00;
    header.bV5BlueMask = 0x000000FF;
    header.bV5AlphaMask = 0xFF000000;
}

// Bytes of the pixel rows without padding; 0 when the lock cannot be copied as a 32-bit
// DIB (no pixels, another depth, rows that do not fit the locked buffer, a size beyond the
// header's 32-bit field).
std::uint64_t image_bytes_of(bitmap::lock_data const& pixels) {
    if (!pixels.data || pixels.bits_per_pixel != 32 || pixels.pixel_size.x <= 0 ||
        pixels.pixel_size.y <= 0)
        return 0;
    auto const width = static_cast<std::uint64_t>(pixels.pixel_size.x);
    auto const height = static_cast<std::uint64_t>(pixels.pixel_size.y);
    std::uint64_t const row_bytes = width * bytes_per_pixel;
    std::uint64_t const bytes = row_bytes * height;
    if (pixels.stride < row_bytes || (height - 1) * pixels.stride + row_bytes > pixels.size ||
        bytes > std::numeric_limits<DWORD>::max())
        return 0;
    return bytes;
}

// The locked rows, bottom row first, after the header.
void copy_rows_bottom_up(bitmap::lock_data const& pixels, std::uint8_t* out) {
    std::uint64_t const row_bytes =
        static_cast<std::uint64_t>(pixels.pixel_size.x) * bytes_per_pixel;
    auto const height = static_cast<std::uint64_t>(pixels.pixel_size.y);
    for (std::uint64_t i = 0; i < height; ++i) {
        std::uint8_t const* row = pixels.data + (height - 1 - i) * pixels.stride;
        std::memcpy(out + i * row_bytes, row, row_bytes);
    }
}

} // namespace

void clipboard::set_text(utils::string_view text) {
    utils::wide_string const wide = utils::to_wstring(text);
    clipboard_session const session;
    if (!session)
        return;
    SIZE_T const bytes = (wide.size() + 1) * sizeof(wchar_t);
    global_block block(GMEM_MOVEABLE, bytes);
    if (!block)
        return;
    {
        global_lock const locked(block.get());
        if (!locked.get())
            return;
        std::memcpy(locked.get(), wide.c_str(), bytes);
    }
    EmptyClipboard();
    hand_over(CF_UNICODETEXT, block);
}

std::string clipboard::get_text() {
    clipboard_session const session;
    if (!session)
        return {};
    HANDLE const handle = GetClipboardData(CF_UNICODETEXT);
    return handle ? read_unicode_text(handle) : std::string();
}

bool clipboard::set_image(bitmap& image) {
    if (!image.is_loaded())
        return false;
    clipboard_session const session;
    if (!session)
        return false;

    // The whole locked image, whatever its scale: its pixel size, not its size in units.
    bitmap::lock_data const pixels = image.lock();
    std::uint64_t const image_bytes = image_bytes_of(pixels);
    if (image_bytes == 0) {
        image.unlock(pixels);
        return false;
    }

    // Nothing between lock and unlock throws, so the pixels are always unlocked again.
    global_block dib(GMEM_MOVEABLE, sizeof(BITMAPINFOHEADER) + image_bytes);
    global_block dibv5(GMEM_MOVEABLE, sizeof(BITMAPV5HEADER) + image_bytes);
    bool filled = false;
    if (dib && dibv5) {
        global_lock const dib_bytes(dib.get());
        global_lock const dibv5_bytes(dibv5.get());
        if (dib_bytes.get() && dibv5_bytes.get()) {
            auto* plain = static_cast<std::uint8_t*>(dib_bytes.get());
            auto* fields = static_cast<std::uint8_t*>(dibv5_bytes.get());
            BITMAPINFOHEADER plain_header{};
            fill_dib_header(plain_header, pixels.pixel_size.x, pixels.pixel_size.y);
            std::memcpy(plain, &plain_header, sizeof plain_header);
            BITMAPV5HEADER fields_header{};
            fill_dibv5_header(fields_header, pixels.pixel_size.x, pixels.pixel_size.y,
                              static_cast<DWORD>(image_bytes));
            std::memcpy(fields, &fields_header, sizeof fields_header);
            copy_rows_bottom_up(pixels, plain + sizeof plain_header);
            std::memcpy(fields + sizeof fields_header, plain + sizeof plain_header, image_bytes);
            filled = true;
        }
    }
    image.unlock(pixels);
    if (!filled)
        return false;
    EmptyClipboard();
    bool const plain_taken = hand_over(CF_DIB, dib);
    bool const fields_taken = hand_over(CF_DIBV5, dibv5);
    return plain_taken && fields_taken;
}

} // namespace lxsdk::ui
