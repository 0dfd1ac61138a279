/*
 * Puts text and images on the real clipboard and checks them both through the toolkit and as raw
 * memory blocks. The fixture keeps an OLE apartment open around each test, and paint() and
 * bottom_up() produce one pattern as a bitmap and as DIB rows, so that expect_dib() and
 * expect_dibv5() can compare whole blocks. The failure tests first store the text "kept", then
 * make a write fail, and look for "kept" again. The clipboard outlives a test, so a test that
 * depends on its contents sets or empties them first.
 */
#include <windows.h>

#include <gtest/gtest.h>
#include <ole2.h>

#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "lxsdk/base/com_apartment_win.h"
#include "lxsdk/ui/bitmap.h"
#include "lxsdk/ui/clipboard.h"
#include "lxsdk/ui/win/clipboard_text.h"
#include "lxsdk/ui/win/global_block.h"
#include "tests/support/win/failing_allocation.h"
#include "tests/support/win/raw_clipboard.h"

// These tests own the session's clipboard while they run; CMake runs them apart from every
// other test.

using lxsdk::ui::bitmap;
using lxsdk::ui::clipboard;

namespace {

// Copies the bytes instead of casting the pointer, so the offset need not be aligned for T. There
// is no bounds check: the caller has to know that offset + sizeof(T) fits, which expect_dib()
// asserts beforehand.
template <class T>
T read_at(std::vector<std::uint8_t> const& bytes, std::size_t offset) {
    T value{};
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

// Holds the clipboard open on another thread, as another program would.
class clipboard_holder {
public:
    // Returns only after the worker has tried to open the clipboard, so holds() has its final
    // answer as soon as the object exists.
    clipboard_holder()
        : worker([this] {
              // A window of its own: opens without one are not told apart.
              HWND const owner = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE,
                                                 nullptr, nullptr, nullptr);
              bool const opened = owner && OpenClipboard(owner);
              {
                  // The inner scope ends the lock before the notification, so the woken
                  // constructor does not run into a mutex still held here.
                  std::lock_guard const lock(mutex);
                  held = opened ? 1 : -1;
              }
              changed.notify_all();
              std::unique_lock lock(mutex);
              // Keeps the clipboard open until the destructor sets `done`. The predicate covers
              // false wake-ups and a `done` set before the wait begins. A worker that failed to
              // open waits as well, so both cases end the same way.
              changed.wait(lock, [this] { return done; });
              // Closing and destroying stay on this thread, since a window can be destroyed only
              // by the thread that created it.
              if (opened)
                  CloseClipboard();
              if (owner)
                  DestroyWindow(owner);
          }) {
        std::unique_lock lock(mutex);
        changed.wait(lock, [this] { return held != 0; });
    }
    // Joining is required, as destroying a joinable std::thread ends the program. It also means
    // the clipboard is closed again once the holder is gone.
    ~clipboard_holder() {
        {
            std::lock_guard const lock(mutex);
            done = true;
        }
        changed.notify_all();
        worker.join();
    }
    // Needs no lock: the worker writes `held` once, before the constructor can return.
    bool holds() const { return held == 1; }

private:
    std::mutex mutex;
    std::condition_variable changed;
    // 0 while the worker has not tried yet, 1 when it has the clipboard open, -1 when opening
    // failed.
    int held = 0;
    bool done = false;
    // Declared last because members are initialised in this order: the thread uses the mutex, the
    // condition and both flags as soon as it starts.
    std::thread worker;
};

class ClipboardTest : public ::testing::Test {
protected:
    // A bitmap of `width` × `height` pixels whose pixel (x, y) is {x, y, 10 + x + 16 y, 255}
    // in memory order (blue, green, red, alpha); opaque, so premultiplying keeps it.
    static void paint(bitmap& image, int width, int height) {
        image.create({width, height});
        auto const data = image.lock();
        for (int y = 0; y < height; ++y) {
            // Rows are found by the stride, which may be more than width * 4 bytes.
            std::uint8_t* row = data.data + static_cast<std::size_t>(y) * data.stride;
            for (int x = 0; x < width; ++x) {
                std::uint8_t* pixel = row + x * 4;
                pixel[0] = static_cast<std::uint8_t>(x);
                pixel[1] = static_cast<std::uint8_t>(y);
                // Pixel (2, 1) gets 10 + 2 + 16 = 28. The value differs for every pixel while the
                // width is at most 16 and the sum stays below 256; the largest image here, 6 × 4,
                // reaches 63.
                pixel[2] = static_cast<std::uint8_t>(10 + x + 16 * y);
                pixel[3] = 255;
            }
        }
        image.unlock(data);
    }

    // The DIB rows that paint() gives: bottom row first.
    static std::vector<std::uint8_t> bottom_up(int width, int height) {
        // For 3 × 2 pixels the first four bytes are those of (0, 1), {0, 1, 26, 255}, and the
        // whole result is 24 bytes. Rows of 32-bit pixels need no padding.
        std::vector<std::uint8_t> out;
        for (int y = height - 1; y >= 0; --y)
            for (int x = 0; x < width; ++x)
                out.insert(out.end(), {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y),
                                       static_cast<std::uint8_t>(10 + x + 16 * y), 255});
        return out;
    }

    static void expect_dib(int width, int height) {
        std::vector<std::uint8_t> const block = block_of(CF_DIB);
        std::size_t const pixel_bytes = static_cast<std::size_t>(width * height * 4);
        // Stops this helper before the header reads below could run past a short block. It returns
        // from the helper only, and the calling test goes on.
        ASSERT_EQ(block.size(), 40 + pixel_bytes);
        EXPECT_EQ(read_at<std::uint32_t>(block, 0), 40u);
        EXPECT_EQ(read_at<std::int32_t>(block, 4), width);
        EXPECT_EQ(read_at<std::int32_t>(block, 8), height); // positive: bottom-up
        EXPECT_EQ(read_at<std::uint16_t>(block, 12), 1u);
        EXPECT_EQ(read_at<std::uint16_t>(block, 14), 32u);
        EXPECT_EQ(read_at<std::uint32_t>(block, 16), 0u); // plain
        EXPECT_EQ(read_at<std::uint32_t>(block, 20), 0u);
        EXPECT_EQ(read_at<std::int32_t>(block, 24), 3000);
        EXPECT_EQ(read_at<std::int32_t>(block, 28), 3000);
        EXPECT_EQ(read_at<std::uint32_t>(block, 32), 0u);
        EXPECT_EQ(read_at<std::uint32_t>(block, 36), 0u);
        EXPECT_EQ(std::vector<std::uint8_t>(block.begin() + 40, block.end()),
                  bottom_up(width, height));
    }

    static void expect_dibv5(int width, int height) {
        std::vector<std::uint8_t> const block = block_of(CF_DIBV5);
        std::size_t const pixel_bytes = static_cast<std::size_t>(width * height * 4);
        ASSERT_EQ(block.size(), 124 + pixel_bytes);
        // The expected header starts as zeros and is compared whole, so an unexpected value in any
        // field fails.
        std::vector<std::uint8_t> expected(124);
        auto put32 = [&](std::size_t at, std::uint32_t v) { std::memcpy(&expected[at], &v, 4); };
        put32(0, 124);
        put32(4, static_cast<std::uint32_t>(width));
        put32(8, static_cast<std::uint32_t>(height));
        std::uint16_t const planes = 1, bits = 32;
        std::memcpy(&expected[12], &planes, 2);
        std::memcpy(&expected[14], &bits, 2);
        put32(16, 3); // bit fields
        // The size in bytes of the pixels, 24 for 3 × 2, where the plain DIB has 0 in the same
        // field.
        put32(20, static_cast<std::uint32_t>(pixel_bytes));
        // Masks for red, green, blue and alpha. Read as a little-endian number, a pixel has blue
        // in its lowest byte, which is the memory order paint() writes.
        put32(40, 0x00FF0000);
        put32(44, 0x0000FF00);
        put32(48, 0x000000FF);
        put32(52, 0xFF000000);
        // Every other field, colour space and intent included, is zero.
        EXPECT_EQ(std::vector<std::uint8_t>(block.begin(), block.begin() + 124), expected);
        EXPECT_EQ(std::vector<std::uint8_t>(block.begin() + 124, block.end()),
                  bottom_up(width, height));
    }

    // A fixture member, so the apartment is entered before the test body runs and left after it.
    lxsdk::utils::com_apartment const ole{lxsdk::utils::com_apartment::model::ole};
};

TEST_F(ClipboardTest, TextRoundTrips) {
    struct row {
        char const* text;
        std::vector<wchar_t> units; // with the terminator
    };
    // The literals are split before "e" because a hex escape takes every hex digit that follows,
    // and the e would become part of it.
    row const rows[] = {
        {"", {0}},
        {"plain text", {'p', 'l', 'a', 'i', 'n', ' ', 't', 'e', 'x', 't', 0}},
        {"Gr\xC3\xBC\xC3\x9F"
         "e",
         {'G', 'r', 0xFC, 0xDF, 'e', 0}},
        {"\xE6\x96\x87", {0x6587, 0}},
        {"a\xF0\x9F\x98\x80", {'a', 0xD83D, 0xDE00, 0}}, // a pair of surrogates
    };
    for (row const& r : rows) {
        clipboard::set_text(r.text);
        std::vector<std::uint8_t> const block = block_of(CF_UNICODETEXT);
        // A global block may be larger than what was asked for, so only the leading units,
        // terminator included, are compared.
        ASSERT_GE(block.size(), r.units.size() * 2) << r.text;
        EXPECT_EQ(std::memcmp(block.data(), r.units.data(), r.units.size() * 2), 0) << r.text;
        EXPECT_EQ(clipboard::get_text(), r.text);
    }
}

TEST_F(ClipboardTest, SetTextReplacesOtherFormats) {
    // Not a real bitmap: the test only asks whether the format is still there afterwards.
    put_block(CF_DIB, "12345678", 8);
    clipboard::set_text("text");
    EXPECT_TRUE(block_of(CF_DIB).empty());
    EXPECT_EQ(clipboard::get_text(), "text");
}

TEST_F(ClipboardTest, MalformedUtf8IsRefusedBeforeTheClipboardChanges) {
    clipboard::set_text("kept");
    // C0 80 is an overlong form of the zero character and not valid UTF-8. The text has to be
    // converted before the clipboard is emptied for "kept" to survive the exception.
    EXPECT_THROW(clipboard::set_text("\xC0\x80"), std::range_error);
    EXPECT_EQ(clipboard::get_text(), "kept");
}

struct text_block_row {
    std::vector<wchar_t> units;
    std::string text;
    char const* why;
};

// EF BF BD is U+FFFD in UTF-8, the replacement character. Each surrogate without its partner turns
// into one, so a reversed pair gives two.
text_block_row const terminated_text_rows[] = {
    {{'a', 0, 'b', 0}, "a", "the first zero unit ends the text"},
    {{'a', 0xD800, 0}, "a\xEF\xBF\xBD", "a high surrogate before the end"},
    {{0xDC00, 'b', 0},
     "\xEF\xBF\xBD"
     "b",
     "a low surrogate alone"},
    {{0xDE00, 0xD83D, 0}, "\xEF\xBF\xBD\xEF\xBF\xBD", "a pair in the wrong order"},
};

TEST_F(ClipboardTest, GetTextReadsWhatOtherProgramsLeave) {
    for (text_block_row const& r : terminated_text_rows) {
        put_units(r.units);
        EXPECT_EQ(clipboard::get_text(), r.text) << r.why;
    }
}

// The clipboard under test terminates every text block it is given, so blocks without a
// terminator are read straight from memory.
TEST(ClipboardTextBlock, ReadsNoFurtherThanTheBlock) {
    text_block_row const rows[] = {
        {{'a', 'b', 'c'}, "abc", "no terminator: the block's size ends the text"},
        {{0xD83D}, "\xEF\xBF\xBD", "a high surrogate cut by the block's end"},
        {{'x', 0xD83D, 0xDE00}, "x\xF0\x9F\x98\x80", "a pair that ends the block"},
        {{}, "", "an empty block"},
    };
    for (text_block_row const& r : rows) {
        std::size_t const bytes = r.units.size() * sizeof(wchar_t);
        HGLOBAL const block = GlobalAlloc(GMEM_MOVEABLE, bytes);
        ASSERT_NE(block, nullptr);
        // A movable block of zero bytes has no memory to lock, so nothing is copied for the empty
        // row.
        if (bytes != 0) {
            std::memcpy(GlobalLock(block), r.units.data(), bytes);
            GlobalUnlock(block);
        }
        // A block rounded up past what was asked would hide the missing terminator.
        ASSERT_EQ(GlobalSize(block), bytes) << r.why;
        EXPECT_EQ(lxsdk::ui::read_unicode_text(block), r.text) << r.why;
        GlobalFree(block);
    }
}

TEST_F(ClipboardTest, NoTextGivesEmptyText) {
    // Two ways to have no text: nothing on the clipboard at all, and another format alone.
    empty_clipboard();
    EXPECT_EQ(clipboard::get_text(), "");
    put_block(CF_DIB, "12345678", 8);
    EXPECT_EQ(clipboard::get_text(), "");
}

TEST_F(ClipboardTest, AClipboardHeldElsewhereIsLeftAlone) {
    clipboard::set_text("kept");
    bitmap image;
    paint(image, 2, 2);
    {
        // The inner scope releases the clipboard before the checks after it, which have to open it
        // themselves.
        clipboard_holder const other;
        // If the holder had failed, the writes below would succeed and the test would blame the
        // clipboard code.
        ASSERT_TRUE(other.holds());
        EXPECT_EQ(clipboard::get_text(), "");
        clipboard::set_text("lost");
        EXPECT_FALSE(clipboard::set_image(image)) << "the caller learns the image is not there";
    }
    EXPECT_EQ(clipboard::get_text(), "kept");
    EXPECT_TRUE(block_of(CF_DIB).empty());
}

TEST_F(ClipboardTest, FailedAllocationLeavesTheContents) {
    clipboard::set_text("kept");
    bitmap image;
    paint(image, 2, 2);
    {
        // Refuses allocations until the end of this scope, so the checks after it run under normal
        // conditions.
        failing_allocation const refuse;
        clipboard::set_text("lost");
        EXPECT_FALSE(clipboard::set_image(image));
    }
    EXPECT_EQ(clipboard::get_text(), "kept");
    EXPECT_TRUE(block_of(CF_DIB).empty());
}

TEST_F(ClipboardTest, ImageGoesUpAsBothBitmapFormats) {
    bitmap image;
    paint(image, 3, 2); // 40 + 24 bytes of plain DIB, bottom row first
    EXPECT_TRUE(clipboard::set_image(image));
    expect_dib(3, 2);
    expect_dibv5(3, 2);
    EXPECT_EQ(clipboard::get_text(), ""); // the text that was there is gone
}

TEST_F(ClipboardTest, ScaledBitmapIsCopiedWhole) {
    bitmap painted;
    paint(painted, 6, 4);
    std::vector<std::uint8_t> png;
    // The way through PNG is what brings in a scale: load_image takes it as its last argument, and
    // 6 × 4 pixels at 2.0 report a size of 3 × 2.
    painted.save_png(png);
    ASSERT_FALSE(png.empty());

    bitmap scaled;
    ASSERT_TRUE(scaled.load_image(png.data(), png.size(), 2.0f));
    ASSERT_EQ(scaled.get_size(), (lxsdk::math::_vec2<int>{3, 2}));
    clipboard::set_image(scaled);
    // Every pixel, not the 3 × 2 units of its size.
    expect_dib(6, 4);
    expect_dibv5(6, 4);
}

TEST_F(ClipboardTest, EmptyBitmapChangesNothing) {
    clipboard::set_text("kept");
    // Never created, so it has no pixels to offer.
    bitmap empty;
    EXPECT_FALSE(clipboard::set_image(empty));
    EXPECT_EQ(clipboard::get_text(), "kept");
}

} // namespace
