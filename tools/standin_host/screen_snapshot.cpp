/*
 * Copies a rectangle of the screen through GDI and encodes it as a PNG. The object stores only the
 * rectangle: pixels() reads the screen anew on each call, and save_png() calls it once and hands
 * the rows to a toolkit bitmap. GDI handles sit in owning objects, so a failed check releases what
 * was acquired before it.
 */
#include "tools/standin_host/screen_snapshot.h"

#include <windows.h>

#include <cstring>
#include <stdexcept>

#include "lxsdk/base/com_apartment_win.h"
#include "lxsdk/base/handle_traits_win.h"
#include "lxsdk/base/unique_handle.h"
#include "lxsdk/filesystem/file_path.h"
#include "lxsdk/ui/bitmap.h"

namespace standin {

namespace {

// A context from CreateCompatibleDC is ended with DeleteDC, unlike one from GetDC, which is
// released.
struct memory_dc_traits {
    using value_type = HDC;
    static value_type invalid() { return nullptr; }
    static void close(value_type dc) noexcept { DeleteDC(dc); }
};

struct gdi_bitmap_traits {
    using value_type = HBITMAP;
    static value_type invalid() { return nullptr; }
    static void close(value_type bitmap) noexcept { DeleteObject(bitmap); }
};

// Keeps a bitmap selected into a device context while it lives: a bitmap still selected
// cannot be deleted.
class selection {
public:
    selection(HDC dc_in, HGDIOBJ object) : dc(dc_in), previous(SelectObject(dc_in, object)) {}
    ~selection() { SelectObject(dc, previous); }
    selection(selection const&) = delete;
    selection& operator=(selection const&) = delete;

private:
    HDC dc;
    HGDIOBJ previous;
};

void check(bool ok, char const* step) {
    if (!ok)
        throw std::runtime_error(std::string("snapshot: ") + step);
}

} // namespace

screen_snapshot::screen_snapshot(int left_in, int top_in, int width, int height)
    : left(left_in), top(top_in), size_x(width), size_y(height) {}

// The virtual screen spans all monitors. Its origin is negative when one lies left of or above the
// primary: a monitor 1920 wide on the left gives a left edge of -1920.
screen_snapshot screen_snapshot::whole_screen() {
    return {GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
            GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

std::vector<std::uint32_t> screen_snapshot::pixels() const {
    check(size_x > 0 && size_y > 0, "the area is empty");
    lxsdk::utils::screen_dc const screen(GetDC(nullptr));
    check(static_cast<bool>(screen), "no screen device context");
    lxsdk::utils::unique_handle<memory_dc_traits> const memory(CreateCompatibleDC(screen.get()));
    check(static_cast<bool>(memory), "no memory device context");

    // Top-down rows of 32-bit BGRA, the layout of the toolkit's bitmaps.
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = size_x;
    // A negative height puts the top row first in memory; a positive one would turn the picture
    // upside down.
    info.bmiHeader.biHeight = -size_y;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    // The bitmap owns the memory behind bits. It is declared after the memory context and so is
    // destroyed before it, by which time the selection below has ended.
    lxsdk::utils::unique_handle<gdi_bitmap_traits> const bitmap(
        CreateDIBSection(screen.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    check(bitmap && bits != nullptr, "no bitmap for the pixels");
    {
        selection const selected(memory.get(), bitmap.get());
        // CAPTUREBLT adds layered windows, which a plain SRCCOPY may leave out.
        check(BitBlt(memory.get(), 0, 0, size_x, size_y, screen.get(), left, top,
                     SRCCOPY | CAPTUREBLT) != FALSE,
              "the screen cannot be copied");
        // GDI may batch its calls, so the copy must be finished before the pixels are read
        // directly.
        GdiFlush();
    }
    auto const* source = static_cast<std::uint32_t const*>(bits);
    // Rows of 32-bit pixels need no padding, so the block is one continuous array. The factors are
    // widened before multiplying to keep the product out of int range limits.
    std::vector<std::uint32_t> result(source, source + static_cast<std::size_t>(size_x) *
                                                           static_cast<std::size_t>(size_y));
    // The screen has no alpha; what it shows is opaque.
    for (std::uint32_t& pixel : result)
        pixel |= 0xFF000000u;
    return result;
}

void screen_snapshot::save_png(std::wstring const& png_path) const {
    std::vector<std::uint32_t> const screen = pixels();
    // The bitmap encodes through the imaging component, which needs an apartment; the
    // plug-in may have entered one on this thread already, or not.
    lxsdk::utils::com_apartment const apartment(lxsdk::utils::com_apartment::model::ole);
    lxsdk::ui::bitmap image;
    image.create({size_x, size_y});
    auto const locked = image.lock();
    check(locked.data != nullptr, "the bitmap cannot be locked");
    // Rows are copied singly because the bitmap's stride need not equal the row's length: at width
    // 3 a row is 12 bytes, and row 2 starts at pixel 6 in the source but at 2 * stride in the
    // bitmap.
    auto const row_bytes = static_cast<std::size_t>(size_x) * 4;
    for (int y = 0; y < size_y; ++y)
        std::memcpy(locked.data + static_cast<std::size_t>(y) * locked.stride,
                    screen.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(size_x),
                    row_bytes);
    // Nothing between the check on the lock and this call throws; a throwing step added there
    // would skip the unlock.
    image.unlock(locked);
    check(image.save_file(lxsdk::filesystem::file_path(png_path), 1), "the PNG cannot be written");
}

} // namespace standin
