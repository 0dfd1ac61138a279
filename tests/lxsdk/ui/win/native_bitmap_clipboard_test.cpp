/*
 * Feeds hand-built device-independent bitmaps to native_bitmap::load_clipboard through the real
 * clipboard and reads the resulting pixels back. dib packs a header and raw rows, put_on_clipboard
 * publishes them, and pixels_of flattens the locked image so that whole images compare as byte
 * lists. The good images check row order, padding and alpha; the bad ones check that a refused
 * load returns false, leaves the clipboard closed and keeps the earlier image.
 */
#include <windows.h>

#include <gtest/gtest.h>
#include <ole2.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "lxsdk/base/com_apartment_win.h"
#include "lxsdk/ui/win/native_bitmap.h"
#include "tests/support/win/raw_clipboard.h"

// These tests own the session's clipboard while they run; CMake runs them apart from every
// other test.

using lxsdk::math::_vec2;
using lxsdk::ui::native_bitmap;

namespace {

// A device-independent bitmap as another program leaves it; an empty block leaves none.
void put_on_clipboard(std::vector<std::uint8_t> const& block) {
    put_block(CF_DIB, block.data(), block.size());
}

// Whatever load_clipboard answered, it must have closed the clipboard again.
bool clipboard_is_free() {
    if (!OpenClipboard(nullptr))
        return false;
    // Closed at once, or the probe itself would hold the clipboard during the next case.
    CloseClipboard();
    return true;
}

// Puts the pixels straight after the 40-byte header and does not check them against the
// dimensions, which lets the malformed cases use it too. A positive height means bottom row first,
// a negative one top row first.
std::vector<std::uint8_t> dib(std::int32_t width, std::int32_t height, std::uint16_t bits,
                              std::vector<std::uint8_t> const& pixels) {
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = bits;
    header.biCompression = BI_RGB;
    // Sized once: gcc 12 at -O2 misreads the growth of an insert as a copy out of bounds.
    std::vector<std::uint8_t> block(sizeof header + pixels.size());
    std::memcpy(block.data(), &header, sizeof header);
    std::copy(pixels.begin(), pixels.end(), block.begin() + sizeof header);
    return block;
}

class ClipboardBitmap : public ::testing::Test {
protected:
    // Copies row by row because stride may exceed the four bytes per pixel; the result is packed,
    // 24 bytes for a 3 x 2 image.
    std::vector<std::uint8_t> pixels_of(native_bitmap& image) {
        auto const data = image.lock();
        std::vector<std::uint8_t> out;
        for (int y = 0; y < data.pixel_size.y; ++y) {
            std::uint8_t const* row = data.data + static_cast<std::size_t>(y) * data.stride;
            out.insert(out.end(), row, row + data.pixel_size.x * 4);
        }
        image.unlock(data);
        return out;
    }

    // A member, so it is ready before a test body runs and outlives the images local to that body.
    lxsdk::utils::com_apartment const ole{lxsdk::utils::com_apartment::model::ole};
};

TEST_F(ClipboardBitmap, TwentyFourBitRowsComeUpsideDownAndOpaque) {
    // 3 pixels wide: rows of 12 bytes, the last 3 of them padding. Bottom row first.
    put_on_clipboard(dib(3, 2, 24, {1,  2,  3,  4,  5,  6,  7,  8,  9,  0, 0, 0,
                                    11, 12, 13, 14, 15, 16, 17, 18, 19, 0, 0, 0}));
    native_bitmap image;
    ASSERT_TRUE(image.load_clipboard());
    EXPECT_TRUE(clipboard_is_free());
    EXPECT_TRUE(image.is_loaded());
    EXPECT_EQ(image.get_pixel_size(), (_vec2<int>{3, 2}));
    // The second stored row, 11 to 19, is the top one and comes first; the padding is gone and
    // each pixel has gained an alpha of 255.
    EXPECT_EQ(pixels_of(image),
              (std::vector<std::uint8_t>{11, 12, 13, 255, 14, 15, 16, 255, 17, 18, 19, 255,
                                         1,  2,  3,  255, 4,  5,  6,  255, 7,  8,  9,  255}));
}

TEST_F(ClipboardBitmap, ThirtyTwoBitsWithoutAlphaAreOpaque) {
    // In a plain 32-bit image the fourth byte carries no promised meaning; zero in all of them
    // must not yield an invisible picture.
    put_on_clipboard(dib(2, -1, 32, {1, 2, 3, 0, 4, 5, 6, 0}));
    native_bitmap image;
    ASSERT_TRUE(image.load_clipboard());
    EXPECT_EQ(pixels_of(image), (std::vector<std::uint8_t>{1, 2, 3, 255, 4, 5, 6, 255}));
}

TEST_F(ClipboardBitmap, MalformedOrMissingImagesChangeNothing) {
    native_bitmap image;
    image.create({7, 5});

    std::vector<std::uint8_t> header_too_large = dib(2, 2, 32, std::vector<std::uint8_t>(16));
    std::uint32_t const claimed = 4096;
    // Overwrites biSize, the first field: the block claims a 4096-byte header but has 56 bytes in
    // all.
    std::memcpy(header_too_large.data(), &claimed, 4);
    struct row {
        std::vector<std::uint8_t> block;
        char const* why;
    };
    // The second row declares 64 x 64 x 4 = 16384 bytes of pixels and brings 8192. The fifth is
    // twenty bytes of value 40, half the length of a BITMAPINFOHEADER.
    row const rows[] = {
        {dib(2, 2, 8, std::vector<std::uint8_t>(8)), "a palette image"},
        {dib(64, 64, 32, std::vector<std::uint8_t>(64 * 32 * 4)), "half the rows missing"},
        {dib(0, 2, 24, std::vector<std::uint8_t>(16)), "no width"},
        {header_too_large, "a header larger than the block"},
        {std::vector<std::uint8_t>(20, 40), "shorter than any header"},
        {{}, "no image on the clipboard"},
    };
    for (row const& r : rows) {
        put_on_clipboard(r.block);
        EXPECT_FALSE(image.load_clipboard()) << r.why;
        EXPECT_TRUE(clipboard_is_free()) << r.why;
        // The same image goes through all rows, so 7 x 5 must survive each refusal in turn.
        EXPECT_EQ(image.get_pixel_size(), (_vec2<int>{7, 5})) << r.why;
        EXPECT_TRUE(image.is_loaded()) << r.why;
    }
}

} // namespace
