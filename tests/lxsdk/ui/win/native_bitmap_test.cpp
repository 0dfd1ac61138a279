/*
 * Exercises bitmap and the native_bitmap beneath it: decoding, encoding, saving, resizing,
 * locking, unloading, and the COM apartment a bitmap works in. Many test images are painted by
 * fill, passed through a save or a draw, and then checked through a lock or by the test's own
 * decoder. Failed operations are expected to leave the earlier image and files as they were. The
 * last test puts bitmaps on fresh threads, because an apartment is a property of the thread.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <thread>

#include "lxsdk/base/com_apartment_win.h"
#include "lxsdk/ui/bitmap.h"
#include "lxsdk/ui/image_stream.h"
#include "lxsdk/ui/theme.h"
#include "lxsdk/ui/win/native_bitmap.h"
#include "tests/lxsdk/ui/win/wic_decode.h"
#include "tests/support/temp_folder.h"
#include "tests/support/win/image_pixels.h"
#include "tests/support/win/offscreen_target.h"

using lxsdk::filesystem::testing::read_file;
using lxsdk::filesystem::testing::temp_folder;
using lxsdk::filesystem::testing::write_file;
using lxsdk::math::_vec2;
using lxsdk::ui::bitmap;
using lxsdk::ui::native_bitmap;

namespace {

// Bitmaps and the test's own decoder need COM on the test thread, as a window's thread has it.
class BitmapTest : public ::testing::Test {
protected:
    lxsdk::utils::com_apartment const ole{lxsdk::utils::com_apartment::model::ole};
};

// Encodes a plain opaque image for the loading tests. An empty result means that encoding failed,
// so a caller should check for it before blaming the loader.
std::vector<std::uint8_t> png_of(_vec2<int> size) {
    bitmap source;
    fill(source, size, 10, 20, 30, 255);
    std::vector<std::uint8_t> png;
    source.save_png(png);
    return png;
}

// Compares in the stored order blue, green, red and ignores alpha, which the callers check by
// themselves.
bool close_to(std::uint8_t const* pixel, int b, int g, int r, int tolerance) {
    return std::abs(pixel[0] - b) <= tolerance && std::abs(pixel[1] - g) <= tolerance &&
           std::abs(pixel[2] - r) <= tolerance;
}

TEST_F(BitmapTest, ThemeImagesLoadAndReportUnitsByScale) {
    lxsdk::ui::theme theme(nullptr);
    lxsdk::ui::image_stream const checkbox = theme.get_theme_image("checkbox_image");
    ASSERT_GT(checkbox.size, 0u);
    bitmap image;
    EXPECT_FALSE(image.is_loaded());
    ASSERT_TRUE(image.load_image(checkbox));
    EXPECT_TRUE(image.is_loaded());
    EXPECT_EQ(image.get_size(), (_vec2<int>{14, 28})) << "the embedded 14 x 28 PNG at scale 1";

    std::vector<std::uint8_t> const png = png_of({40, 20});
    ASSERT_FALSE(png.empty());
    bitmap doubled;
    // The scale divides the reported size but leaves the pixels alone: 40 x 20 pixels at 2.0 are
    // 20 x 10 units.
    ASSERT_TRUE(doubled.load_image(png.data(), png.size(), 2.0f));
    EXPECT_EQ(doubled.get_size(), (_vec2<int>{20, 10})) << "a 2x image counts half the units";
    EXPECT_EQ(doubled.get_native().get_pixel_size(), (_vec2<int>{40, 20}));
}

TEST_F(BitmapTest, BytesNoDecoderAcceptsChangeNothing) {
    std::vector<std::uint8_t> const png = png_of({6, 4});
    bitmap image;
    ASSERT_TRUE(image.load_image(png.data(), png.size(), 1.0f));
    std::vector<std::uint8_t> const garbage(64, 0x5A);
    // The refused loads pass scale 2 while the image was loaded at 1. Had the scale been stored
    // before decoding failed, the size below would read 3 x 2 instead of 6 x 4.
    EXPECT_FALSE(image.load_image(garbage.data(), garbage.size(), 2.0f));
    EXPECT_FALSE(image.load_image(nullptr, 10, 2.0f));
    EXPECT_FALSE(image.load_image(png.data(), 0, 2.0f));
    EXPECT_TRUE(image.is_loaded());
    EXPECT_EQ(image.get_size(), (_vec2<int>{6, 4}));

    bitmap fresh;
    EXPECT_FALSE(fresh.load_image(lxsdk::ui::image_stream{}));
    EXPECT_FALSE(fresh.is_loaded());
}

TEST_F(BitmapTest, EncodersWriteStraightColour) {
    // Straight {199, 100, 50} at half alpha, stored premultiplied as {100, 50, 25}.
    bitmap image;
    // fill takes the premultiplied values as blue, green, red, alpha. Dividing by alpha gives the
    // straight colour: 100 x 255 / 128 is about 199, 50 gives 100 and 25 gives 50.
    fill(image, {16, 16}, 25, 50, 100, 128);

    std::vector<std::uint8_t> png;
    image.save_png(png);
    decoded_image const from_png = decode_bytes(png);
    ASSERT_EQ(from_png.width, 16u);
    ASSERT_EQ(from_png.height, 16u);
    // One step of tolerance covers the rounding when the premultiplication is undone.
    EXPECT_TRUE(close_to(from_png.at(3, 3), 50, 100, 199, 1));
    EXPECT_EQ(from_png.at(3, 3)[3], 128);

    temp_folder folder;
    auto const jpeg = folder / "half.jpg";
    ASSERT_TRUE(image.save_file(jpeg, 2));
    decoded_image const from_jpeg = decode_file(jpeg.native());
    ASSERT_EQ(from_jpeg.width, 16u);
    // JPEG is lossy, hence the wider tolerance; it is still far too narrow for the premultiplied
    // red of 100 to pass as 199. The format has no alpha, so the pixel reads back opaque.
    EXPECT_TRUE(close_to(from_jpeg.at(8, 8), 50, 100, 199, 12)) << "not the darker premultiplied";
    EXPECT_EQ(from_jpeg.at(8, 8)[3], 255);
}

TEST_F(BitmapTest, SavedFilesReloadAndReplaceWholly) {
    temp_folder folder;
    auto const path = folder / "shot.png";
    write_file(path, std::string(100000, 'x')); // longer than the image: must not linger
    // At the temporary's name: a crash's or the user's, which the save cannot tell apart.
    write_file(folder / "shot.png.partial", std::string(100000, 'y'));
    bitmap image;
    fill(image, {30, 20}, 0, 0, 255, 255);
    ASSERT_TRUE(image.save_file(path, 1));
    // Writing over the old file without cutting it would leave its length at 100000 bytes or more.
    EXPECT_LT(read_file(path).size(), 100000u);
    // The file already at the temporary's name must keep its content, and no numbered temporary
    // may stay behind once the save has succeeded.
    EXPECT_EQ(read_file(folder / "shot.png.partial"), std::string(100000, 'y'));
    EXPECT_FALSE(lxsdk::filesystem::testing::exists(folder / "shot.png.1.partial"));

    bitmap loaded;
    ASSERT_TRUE(loaded.load_file(path));
    EXPECT_EQ(loaded.get_size(), (_vec2<int>{30, 20}));
    EXPECT_FLOAT_EQ(loaded.get_native().get_scale(), 1.0f);
    auto const data = loaded.lock();
    // The last pixel of the last row; index 2 is red, so a shifted or cut image would show here.
    EXPECT_EQ(pixel_at(data, 29, 19)[2], 255);
    loaded.unlock(data);
}

TEST_F(BitmapTest, EmptyBitmapEncodesNothingAndLeavesFilesAlone) {
    temp_folder folder;
    auto const existing = folder / "keep.png";
    write_file(existing, "precious");
    bitmap empty;
    // The refusal has to come before the target is touched: the existing file keeps its text, and
    // a new name does not appear on disk.
    EXPECT_FALSE(empty.save_file(existing, 1));
    EXPECT_EQ(read_file(existing), "precious");
    EXPECT_FALSE(empty.save_file(folder / "new.jpg", 2));
    EXPECT_FALSE(lxsdk::filesystem::testing::exists(folder / "new.jpg"));
    std::vector<std::uint8_t> out{1, 2, 3};
    // The old three bytes must go, so that a caller can take an empty vector as the sign that
    // there was nothing to encode.
    empty.save_png(out);
    EXPECT_TRUE(out.empty());
}

TEST_F(BitmapTest, SavingWhereNoFileCanBeMadeFails) {
    temp_folder folder;
    bitmap image;
    fill(image, {4, 4}, 1, 2, 3, 255);
    // A save does not create the folders on the way to its target, and the failure leaves none
    // behind.
    EXPECT_FALSE(image.save_file(folder / "missing/sub/shot.png", 1));
    EXPECT_FALSE(lxsdk::filesystem::testing::exists(folder / "missing"));
}

TEST_F(BitmapTest, MissingFileThrows) {
    temp_folder folder;
    bitmap image;
    try {
        // A file that cannot be opened throws, unlike bytes that cannot be decoded, for which
        // load_image returns false. The message is compared in full, so changing its wording
        // breaks this test.
        image.load_file(folder / "none.png");
        FAIL() << "no exception";
    } catch (std::runtime_error const& e) {
        EXPECT_STREQ(e.what(), "unable to create a bitmap decoder from a file");
    }
    EXPECT_FALSE(image.is_loaded());
}

TEST_F(BitmapTest, ResizeScalesPixelsAndDropsCopiesOnlyWhenTheSizeChanges) {
    offscreen_target target;
    bitmap image;
    fill(image, {8, 8}, 0, 255, 0, 255);
    // Drawing on a target makes a copy of the image for it, which copy_count reports; the resizes
    // below need one to exist.
    target.paint([&](lxsdk::ui::native_drawer& d) { d.draw_image({0, 0}, image.get_native()); });
    ASSERT_EQ(image.get_native().copy_count(), 1u);

    image.resize({8, 8});
    EXPECT_EQ(image.get_native().copy_count(), 1u) << "the same size changes nothing";

    image.resize({20, 4});
    // The copy held the old 8 x 8 pixels, so drawing it after the resize would show a stale image.
    EXPECT_EQ(image.get_native().copy_count(), 0u);
    EXPECT_TRUE(image.is_loaded());
    EXPECT_EQ(image.get_size(), (_vec2<int>{20, 4}));
    auto const data = image.lock();
    EXPECT_EQ(data.pixel_size, (_vec2<int>{20, 4}));
    // Scaling a plain colour should give the same colour; 2 is the allowance for rounding in the
    // filter.
    EXPECT_NEAR(pixel_at(data, 10, 2)[1], 255, 2);
    image.unlock(data);

    // A zero side is refused with an exception, and the 20 x 4 image must still be there
    // afterwards.
    EXPECT_THROW(image.resize({0, 4}), std::runtime_error);
    EXPECT_EQ(image.get_size(), (_vec2<int>{20, 4}));
}

TEST_F(BitmapTest, LockGivesTheWholeImageAsPremultipliedRows) {
    bitmap image;
    EXPECT_THROW(image.lock(), std::runtime_error) << "no image yet";
    image.create({5, 3});
    EXPECT_TRUE(image.is_loaded());
    auto const data = image.lock();
    EXPECT_TRUE(image.get_native().is_locked());
    EXPECT_EQ(data.bits_per_pixel, 32u);
    EXPECT_EQ(data.pixel_size, (_vec2<int>{5, 3}));
    // Five pixels of four bytes need 20; a row may be longer, so readers must step by stride and
    // not by width.
    EXPECT_GE(data.stride, 20u);
    // The last row may lack the padding: two full strides and 20 bytes are enough for three rows.
    EXPECT_GE(data.size, data.stride * 2 + 20);
    ASSERT_NE(data.data, nullptr);
    EXPECT_EQ(pixel_at(data, 4, 2)[3], 0) << "a new image is transparent";
    // Takes the same data that lock returned; is_locked stays true until this call.
    image.unlock(data);
    EXPECT_FALSE(image.get_native().is_locked());

    EXPECT_THROW(image.create({0, 3}), std::runtime_error);
    EXPECT_THROW(image.create({-1, -1}), std::runtime_error);
    EXPECT_EQ(image.get_size(), (_vec2<int>{5, 3})) << "a failed create keeps the image";
}

TEST_F(BitmapTest, UnloadForgetsCopiesButKeepsThePixels) {
    offscreen_target target;
    bitmap image;
    fill(image, {4, 4}, 0, 0, 255, 255);
    target.paint([&](lxsdk::ui::native_drawer& d) { d.draw_image({0, 0}, image.get_native()); });
    // After unload, is_loaded is false although the pixels can still be encoded, so that flag
    // alone does not tell whether the bitmap has content.
    image.unload();
    EXPECT_FALSE(image.is_loaded());
    EXPECT_EQ(image.get_native().copy_count(), 0u);
    std::vector<std::uint8_t> png;
    image.save_png(png);
    EXPECT_FALSE(png.empty()) << "the pixels stay until the next load";
}

// The apartment a thread is in before its first bitmap: none (a worker of the pool), OLE's
// single-threaded one (the user-interface thread) or the multithreaded one.
enum class thread_start { none, ole, multithreaded };

// The defaults match no expected outcome: a thread that did not get as far as filling them in
// fails the checks on encoded and again.
struct apartment_seen {
    bool encoded = false;
    APTTYPE during = APTTYPE_CURRENT;
    // The thread's own kind of initialisation asked again once the bitmap is gone: S_FALSE
    // while the thread's own stands, S_OK when the thread was left without any.
    HRESULT again = E_FAIL;
};

// Uses a new thread for each case, since an apartment set up on the test thread would carry over
// to the next. For a thread that starts with none, the model serves just for the question asked at
// the end.
apartment_seen bitmap_on_a_new_thread(thread_start start) {
    using lxsdk::utils::com_apartment;
    com_apartment::model const model = start == thread_start::ole
                                           ? com_apartment::model::ole
                                           : com_apartment::model::multithreaded;
    apartment_seen seen;
    std::thread thread([&] {
        // Lives outside the inner block, so the thread's own initialisation is in place before the
        // bitmap is made and still stands after it is destroyed.
        std::optional<com_apartment> own;
        if (start != thread_start::none)
            own.emplace(model);
        {
            bitmap image;
            fill(image, {4, 4}, 1, 2, 3, 255);
            std::vector<std::uint8_t> png;
            image.save_png(png);
            seen.encoded = !png.empty();
            APTTYPEQUALIFIER qualifier{};
            // Asked while the bitmap is alive; after the inner block a worker may be without an
            // apartment again.
            CoGetApartmentType(&seen.during, &qualifier);
        }
        // Comes after the bitmap's destruction, so the answer shows what the bitmap left behind:
        // S_OK means this call was the first initialisation in force, S_FALSE that one was already
        // there.
        com_apartment const again(model);
        seen.again = again.result();
    });
    // The thread writes to seen by reference, so it must have ended before seen is read or goes
    // out of scope.
    thread.join();
    return seen;
}

TEST(BitmapApartment, ABitmapJoinsTheMultithreadedApartmentOrWorksInTheThreadsOwn) {
    struct apartment_case {
        char const* thread;
        thread_start start;
        bool multithreaded; // the apartment the thread is in while the bitmap lives
        HRESULT again;
    };
    apartment_case const cases[] = {
        // An export's worker must not become a single-threaded apartment, and is left as it
        // came once the bitmap is gone.
        {"a worker without an apartment", thread_start::none, true, S_OK},
        // OLE answers the bitmap RPC_E_CHANGED_MODE, which must not be undone.
        {"the user-interface thread with OLE", thread_start::ole, false, S_FALSE},
        {"a thread in the multithreaded apartment", thread_start::multithreaded, true, S_FALSE},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.thread);
        apartment_seen const seen = bitmap_on_a_new_thread(c.start);
        EXPECT_TRUE(seen.encoded);
        // Compares with the multithreaded kind alone, so for the OLE thread either kind of
        // single-threaded apartment, main or not, is accepted.
        EXPECT_EQ(seen.during == APTTYPE_MTA, c.multithreaded) << seen.during;
        EXPECT_EQ(seen.again, c.again) << std::hex << seen.again;
    }
}

} // namespace
