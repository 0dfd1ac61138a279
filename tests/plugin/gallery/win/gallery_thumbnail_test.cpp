// Thumbnails made from real PNG and JPEG files through a thumbnail cache in a temporary
// folder, and the corner button under the real cursor.

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "lxsdk/base/com_apartment_win.h"
#include "lxsdk/ui/bitmap.h"
#include "lxsdk/utils/mapped_cache.h"
#include "plugin/controls/color_scheme.h"
#include "plugin/gallery/gallery_thumbnail.h"
#include "tests/support/temp_folder.h"
#include "tests/support/win/image_pixels.h"
#include "tests/support/win/shown_window.h"

using lxsdk::filesystem::file_path;
using lxsdk::filesystem::testing::temp_folder;
using lxsdk::filesystem::testing::write_file;
using lxsdk::math::_vec2;
using lxsdk::ui::event_type;

namespace {

constexpr int png_format = 1;
constexpr int jpeg_format = 0;

// The fields follow the byte order of a locked bitmap's pixel, which middle_of copies straight
// into them.
struct colour {
    std::uint8_t b, g, r;
};
constexpr colour red{0, 0, 255};
constexpr colour blue{255, 0, 0};

// An image file of one opaque colour, written by the platform's encoder.
void write_image(file_path const& file, _vec2<int> size, colour c, int format) {
    lxsdk::ui::bitmap image;
    fill(image, size, c.b, c.g, c.r, 255);
    ASSERT_TRUE(image.save_file(file, format));
}

// What the cache holds under a key, read through a cache object of its own, as the next
// gallery would.
struct cache_entry {
    // The defaults describe a key that is not in the cache. For a found key, png holds whatever
    // follows the eight stamp bytes, whether or not it is an image.
    bool found = false;
    std::int64_t stamp = 0;
    std::string png;

    // The size in the PNG's header, {0, 0} when the bytes are no PNG.
    _vec2<int> png_size() const {
        static char const signature[] = "\x89PNG\r\n\x1a\n";
        // A PNG has 8 signature bytes, then the first chunk's length and type in 4 bytes each,
        // then width and height in 4 each, so 24 bytes are needed to read the size.
        if (png.size() < 24 || png.compare(0, 8, signature, 8) != 0)
            return {};
        // PNG numbers are stored with the high byte first: 00 00 02 00 gives 512. The cast to
        // unsigned char keeps a byte above 127 from turning negative and spoiling the higher bits.
        auto const be32 = [this](std::size_t at) {
            int value = 0;
            for (std::size_t i = 0; i < 4; ++i)
                value = value << 8 | static_cast<unsigned char>(png[at + i]);
            return value;
        };
        return {be32(16), be32(20)};
    }
};

// The bytes are copied into the entry before the cache is closed, so the result does not depend on
// the blob's memory afterwards.
cache_entry read_entry(file_path const& cache_file, std::string const& key) {
    lxsdk::utils::mapped_cache cache;
    cache.set_path(cache_file);
    lxsdk::utils::mapped_cache::blob const blob = cache.read(key);
    cache_entry entry;
    if (blob.data) {
        entry.found = true;
        auto const* bytes = reinterpret_cast<unsigned char const*>(blob.data);
        // The stamp is stored with the low byte first. A shorter blob fills just the bytes it has:
        // 01 02 03 reads as 197121.
        for (std::size_t i = 0; i < 8 && i < blob.size; ++i)
            entry.stamp |= static_cast<std::int64_t>(bytes[i]) << (8 * i);
        // Without this test a blob of fewer than 8 bytes would make the unsigned subtraction wrap
        // to a huge length.
        if (blob.size > 8)
            entry.png.assign(reinterpret_cast<char const*>(bytes) + 8, blob.size - 8);
    }
    cache.close();
    return entry;
}

// The bytes go in exactly as given, with no stamp added, so a test can plant an entry the
// thumbnail code would not write.
void write_entry(file_path const& cache_file, std::string const& key, std::string const& bytes) {
    lxsdk::utils::mapped_cache cache;
    cache.set_path(cache_file);
    cache.write(key, bytes.data(), bytes.size());
    cache.close();
}

// This is the inverse of the loop in read_entry, low byte first. The shift works on the unsigned
// value, so it brings in zeros.
std::string stamp_bytes(std::int64_t stamp) {
    std::string out(8, '\0');
    for (std::size_t i = 0; i < 8; ++i)
        out[i] = static_cast<char>(static_cast<std::uint64_t>(stamp) >> (8 * i));
    return out;
}

// The colour in the middle of a thumbnail's picture.
colour middle_of(lxsdk::ui::bitmap& image) {
    // The middle is far from the edges, where scaling could blend colours. Halving also works for
    // a picture one pixel high, where it gives row 0.
    auto const data = image.lock();
    std::uint8_t const* p = pixel_at(data, data.pixel_size.x / 2, data.pixel_size.y / 2);
    colour const found{p[0], p[1], p[2]};
    image.unlock(data);
    return found;
}

// JPEG encoding and scaling can shift a colour a little, so each channel may differ by up to 39.
// Red and blue differ by 255 in two channels and cannot be confused.
bool looks_like(colour found, colour expected) {
    auto const close = [](int a, int b) { return a - b < 40 && b - a < 40; };
    return close(found.b, expected.b) && close(found.g, expected.g) && close(found.r, expected.r);
}

// A capture folder and a data folder of their own; the cache is "effects_cache" in the latter.
class GalleryThumbnailCache : public ::testing::Test {
protected:
    GalleryThumbnailCache() { dark.fill(0); }

    file_path capture(std::string const& name) const { return captures / name; }
    // Every thumbnail made here uses the same cache file, so a later one can find what an earlier
    // one stored; the stamp is the caller's, not read from the file.
    std::unique_ptr<GalleryThumbnail> make(file_path const& file, std::int64_t stamp) {
        return std::make_unique<GalleryThumbnail>(&dark, file, stamp, cache_file);
    }

    // Declared first, the apartment is entered before the fixture's other members are made and
    // left after they are destroyed.
    lxsdk::utils::com_apartment const ole{lxsdk::utils::com_apartment::model::ole};
    temp_folder captures;
    temp_folder data;
    // It is initialised from data, so it must stay declared after it.
    file_path const cache_file = data / "effects_cache";
    ColorScheme dark;
};

constexpr std::int64_t first_time = 1'767'225'600; // 2026-01-01
// One hour on; what matters to the tests is that it differs from first_time.
constexpr std::int64_t later_time = first_time + 3600;

TEST_F(GalleryThumbnailCache, AMissStoresThe512WidePictureAndTheNextThumbnailReadsOnlyTheCache) {
    struct row {
        char const* why;
        char const* name;
        _vec2<int> size;
        int format;
        _vec2<int> stored;
    };
    // The stored height is 512 * height / width, cut to a whole number and held between 1 and
    // 4096. For 1000 x 333 that is 170.496, so 170; for 1 x 20000 it would be 10240000, so 4096;
    // for 20000 x 1 it would be 0, so 1.
    row const rows[] = {
        {"smaller than 512: enlarged", "small.png", {256, 144}, png_format, {512, 288}},
        {"a full frame, JPEG", "frame.jpg", {1920, 1080}, jpeg_format, {512, 288}},
        {"the height truncated", "odd.png", {1000, 333}, png_format, {512, 170}},
        {"very tall: held at 4096", "tall.png", {1, 20000}, png_format, {512, 4096}},
        {"very wide: held at 1", "wide.png", {20000, 1}, png_format, {512, 1}},
    };
    for (row const& r : rows) {
        file_path const file = capture(r.name);
        write_image(file, r.size, red, r.format);
        auto const first = make(file, first_time);
        EXPECT_EQ(first->bitmap.get_size(), r.stored) << r.why;
        EXPECT_EQ(first->get_time(), first_time) << r.why;
        EXPECT_EQ(first->get_path(), file) << r.why;
        EXPECT_TRUE(looks_like(middle_of(first->bitmap), red)) << r.why;

        // The first thumbnail is still alive here, so the entry must be readable from the file as
        // soon as construction ends, not when the thumbnail goes away.
        cache_entry const stored = read_entry(cache_file, file.to_string());
        ASSERT_TRUE(stored.found) << r.why << ": keyed by the full path in UTF-8";
        EXPECT_EQ(stored.stamp, first_time) << r.why;
        // The entry holds a PNG at the reduced size even when the capture was a JPEG.
        EXPECT_EQ(stored.png_size(), r.stored) << r.why;

        // The same stamp over a changed file: only the cache can give the red picture.
        write_image(file, r.size, blue, r.format);
        // The key and the stamp both match, which is all a hit needs; the changed content of the
        // file is not noticed.
        auto const second = make(file, first_time);
        EXPECT_EQ(second->bitmap.get_size(), r.stored) << r.why;
        EXPECT_TRUE(looks_like(middle_of(second->bitmap), red)) << r.why << ": a hit";
    }
}

TEST_F(GalleryThumbnailCache, AFileOverwrittenWithANewTimeReplacesItsEntry) {
    file_path const file = capture("Shot 1.png");
    write_image(file, {256, 144}, red, png_format);
    // The thumbnail is dropped at once; the entry it leaves in the cache is what the next one has
    // to replace.
    make(file, first_time);

    write_image(file, {1000, 333}, blue, png_format);
    // The path is the same, so the key finds the old entry, and the different stamp is what makes
    // it a miss.
    auto const again = make(file, later_time);
    EXPECT_EQ(again->get_time(), later_time) << "the time it was made from";
    EXPECT_EQ(again->bitmap.get_size(), (_vec2<int>{512, 170}));
    EXPECT_TRUE(looks_like(middle_of(again->bitmap), blue));
    cache_entry const stored = read_entry(cache_file, file.to_string());
    EXPECT_EQ(stored.stamp, later_time);
    EXPECT_EQ(stored.png_size(), (_vec2<int>{512, 170}));
}

TEST_F(GalleryThumbnailCache, AnEntryThatDoesNotDecodeIsAMissAndIsRewritten) {
    struct row {
        char const* why;
        std::string blob;
    };
    // The first three blobs carry the matching stamp, so comparing times cannot reject them; the
    // picture behind the stamp has to fail. The last is too short to hold a stamp at all.
    row const rows[] = {
        {"the right stamp, then no image", stamp_bytes(first_time) + "not a picture at all"},
        {"the right stamp, then a cut PNG", stamp_bytes(first_time) + "\x89PNG\r\n\x1a\n\0\0"},
        {"the stamp alone", stamp_bytes(first_time)},
        {"shorter than a stamp", "\x01\x02\x03"},
    };
    file_path const file = capture("damaged entry.png");
    write_image(file, {256, 144}, red, png_format);
    for (row const& r : rows) {
        // This replaces the good entry that the previous row's thumbnail wrote, so each row starts
        // from its own damage.
        write_entry(cache_file, file.to_string(), r.blob);
        auto const made = make(file, first_time);
        EXPECT_EQ(made->bitmap.get_size(), (_vec2<int>{512, 288})) << r.why;
        // A correct size above could come from the file alone; reading the entry again shows that
        // the damaged bytes were replaced, so the next thumbnail gets a hit.
        cache_entry const stored = read_entry(cache_file, file.to_string());
        EXPECT_EQ(stored.stamp, first_time) << r.why;
        EXPECT_EQ(stored.png_size(), (_vec2<int>{512, 288})) << r.why;
    }
}

TEST_F(GalleryThumbnailCache, AFileThatCannotBeDecodedThrowsAndStoresNothing) {
    struct row {
        char const* why;
        char const* name;
        std::string bytes; // none: the file is not there
        bool written;
    };
    // The signature is given with its length, so the string holds exactly its 8 bytes.
    row const rows[] = {
        {"garbage under an image name", "garbage.png", std::string(300, 'x'), true},
        {"a PNG cut after its signature", "cut.png", std::string("\x89PNG\r\n\x1a\n", 8), true},
        {"an empty file", "empty.jpg", "", true},
        {"a file that is gone", "gone.png", "", false},
    };
    for (row const& r : rows) {
        file_path const file = capture(r.name);
        if (r.written)
            write_file(file, r.bytes);
        // The constructor itself throws, so a caller never holds a thumbnail without a picture.
        EXPECT_ANY_THROW(make(file, first_time)) << r.why;
        // An entry stored under the file's time would be found again later, so a failed decode
        // must leave none behind.
        EXPECT_FALSE(read_entry(cache_file, file.to_string()).found) << r.why;
    }
}

TEST_F(GalleryThumbnailCache, ACacheThatCannotBeOpenedStillGivesThumbnails) {
    file_path const file = capture("shot.png");
    write_image(file, {1920, 1080}, red, png_format);
    // The parent folder does not exist, so the cache file can be neither opened nor created.
    file_path const nowhere = data / "no such folder/effects_cache";
    // Nothing can be stored, so the second round has to make its picture from the file just as the
    // first did.
    for (int round = 0; round < 2; ++round) {
        GalleryThumbnail const made(&dark, file, first_time, nowhere);
        EXPECT_EQ(made.bitmap.get_size(), (_vec2<int>{512, 288})) << "round " << round;
    }
    EXPECT_FALSE(lxsdk::filesystem::testing::exists(nowhere));
}

// A thumbnail cell at (10, 10), 173 x 97, in a shown window; its corner button sits at
// (153, 77) inside it.
class GalleryThumbnailMouse : public ShownWindow {
protected:
    // The image has to be written before the thumbnail is constructed, because the constructor
    // reads it and throws if it cannot.
    void before_show() override {
        dark.fill(0);
        write_image(file, {256, 144}, red, png_format);
        thumbnail =
            std::make_unique<GalleryThumbnail>(&dark, file, first_time, data / "effects_cache");
        thumbnail->create(w.get_root_widget(), {10, 10, 173, 97});
    }

    temp_folder captures;
    temp_folder data;
    file_path const file = captures / "capture.png";
    ColorScheme dark;
    // Declared last, the thumbnail is destroyed before the scheme it points to and the folders it
    // works with.
    std::unique_ptr<GalleryThumbnail> thumbnail;
};

TEST_F(GalleryThumbnailMouse, TheCornerButtonShowsWhileTheMouseIsOverTheThumbnailOrTheButton) {
    // The button is 18 x 18 and keeps 2 from the right and bottom edges: 173 - 2 - 18 = 153 and 97
    // - 2 - 18 = 77.
    EXPECT_EQ(thumbnail->delete_button.rect, (lxsdk::math::ivec4{153, 77, 18, 18}));
    EXPECT_FALSE(thumbnail->delete_button.shown) << "hidden at first";
    struct step {
        char const* why;
        int x, y;
        bool shown;
    };
    // The points are in the window, 10 more each way than in the thumbnail, so (170, 95) is (160,
    // 85) there and falls on the button. The steps build on one another: moving onto the button
    // must not count as leaving the thumbnail, or the button would vanish under the cursor.
    step const steps[] = {
        {"outside", 250, 150, false},
        {"onto the thumbnail", 50, 40, true},
        {"onto the button", 170, 95, true},
        {"back onto the thumbnail", 60, 50, true},
        {"out of the thumbnail", 250, 150, false},
        {"onto the thumbnail again", 50, 40, true},
        {"onto the button again", 170, 95, true},
        {"from the button straight out of both", 250, 150, false},
    };
    for (step const& s : steps) {
        cursor_at(s.x, s.y);
        EXPECT_EQ(thumbnail->delete_button.shown, s.shown) << s.why;
    }
}

TEST_F(GalleryThumbnailMouse, AClickOnTheCornerButtonAsksTheOwnerToDelete) {
    events.listen(*thumbnail, "thumbnail", {event_type::application});
    // The button is hidden until the cursor is over the thumbnail, so this move has to come before
    // the click.
    cursor_at(50, 40);
    click_at(170, 95);
    // The log must hold exactly this one entry: the request comes from the thumbnail, so its owner
    // need not know the button.
    EXPECT_EQ(events.take(), (event_recorder::log_type{"thumbnail:application/1"}));
}

TEST_F(GalleryThumbnailMouse, TheCornerButtonFollowsAResize) {
    // The same distance of 2 from the new edges gives 200 - 20 = 180 and 112 - 20 = 92.
    thumbnail->set_rect({10, 10, 200, 112});
    EXPECT_EQ(thumbnail->delete_button.rect, (lxsdk::math::ivec4{180, 92, 18, 18}));
}

} // namespace
