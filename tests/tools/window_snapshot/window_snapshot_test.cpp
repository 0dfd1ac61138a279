/*
 * Saves small windows as PNG files through save_window_snapshot and checks the decoded pixels
 * against sizes and colours worked out by hand. The fixture nests one block in another inside a
 * window that the tests never show themselves; take() writes it to a temporary file, reads that
 * back through WIC and deletes it, so a test handles only a picture in memory. One test expects a
 * pixel per unit, another runs the same fixture at 144 dpi with coordinates scaled by 1.5. The
 * last expects an exception for a window of zero size.
 */
#include <windows.h>

#include <gtest/gtest.h>
#include <wincodec.h>
#include <wrl/client.h>

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "lxsdk/ui/drawer.h"
#include "lxsdk/ui/event_manager.h"
#include "lxsdk/ui/window.h"
#include "tests/support/win/at_144_dpi.h"
#include "tools/window_snapshot/window_snapshot.h"

using Microsoft::WRL::ComPtr;

namespace {

struct picture {
    UINT width = 0, height = 0;
    std::vector<std::uint8_t> bgra;

    std::uint32_t at(UINT x, UINT y) const {
        std::size_t const i = (std::size_t{y} * width + x) * 4;
        // Blue lands in the lowest byte and alpha in the highest, so a value reads as 0xAARRGGBB:
        // the bytes FF 00 00 FF of opaque blue give 0xFF0000FF. x and y must lie inside the
        // picture, as nothing checks them.
        return std::uint32_t{bgra[i]} | std::uint32_t{bgra[i + 1]} << 8 |
               std::uint32_t{bgra[i + 2]} << 16 | std::uint32_t{bgra[i + 3]} << 24;
    }
};

picture read_png(std::wstring const& path) {
    ComPtr<IWICImagingFactory> wic;
    EXPECT_HRESULT_SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr,
                                              CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&wic)));
    ComPtr<IWICBitmapDecoder> decoder;
    EXPECT_HRESULT_SUCCEEDED(wic->CreateDecoderFromFilename(
        path.c_str(), nullptr, GENERIC_READ, WICDecodeMetadataCacheOnLoad, &decoder));
    ComPtr<IWICBitmapFrameDecode> frame;
    EXPECT_HRESULT_SUCCEEDED(decoder->GetFrame(0, &frame));
    ComPtr<IWICFormatConverter> converter;
    wic->CreateFormatConverter(&converter);
    // Whatever format the PNG was stored in, the pixels become four bytes each with straight
    // alpha, which at() and the tightly packed rows of width * 4 bytes below depend on.
    converter->Initialize(frame.Get(), GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone,
                          nullptr, 0.0, WICBitmapPaletteTypeCustom);
    picture result;
    converter->GetSize(&result.width, &result.height);
    result.bgra.resize(std::size_t{result.width} * result.height * 4);
    converter->CopyPixels(nullptr, result.width * 4, static_cast<UINT>(result.bgra.size()),
                          result.bgra.data());
    return result;
}

// Fills itself with one colour.
class block : public lxsdk::ui::widget {
public:
    block(lxsdk::ui::window& owner, lxsdk::math::vec4 fill) : w(owner), colour(fill) {
        lxsdk::ui::bind_event(this, lxsdk::ui::event_type::draw, &block::draw, this);
    }

private:
    void draw() {
        w.drawer->set_brush_color(colour);
        // Drawing coordinates are relative to the widget, so the rectangle starts at 0, 0 and not
        // at rect.x, rect.y.
        w.drawer->draw_rect({0, 0, rect.w, rect.h});
    }

    lxsdk::ui::window& w;
    lxsdk::math::vec4 colour;
};

// A blue window of 60×40 units holding a half-transparent red block at {10, 10, 20, 10}.
class SnapshotOfTwoBlocks : public ::testing::Test {
protected:
    void SetUp() override {
        w.create("snapshot", {0, 0, 60, 40}, lxsdk::ui::window_flags::popup);
        background.create(w.get_root_widget(), {0, 0, 60, 40});
        inner.create(background, {10, 10, 20, 10});
    }

    picture take() {
        std::wstring const path =
            (std::filesystem::temp_directory_path() / L"window_snapshot_test.png").wstring();
        tools::save_window_snapshot(w, path);
        picture shot = read_png(path);
        // The WIC objects were released when read_png returned, so the file is no longer held open
        // here.
        std::filesystem::remove(path);
        return shot;
    }

    // Declared before the blocks because they keep a reference to it: it is constructed first and
    // destroyed last.
    lxsdk::ui::window w;
    block background{w, {0, 0, 1, 1}};
    block inner{w, {1, 0, 0, 0.5f}};
};

// Half-transparent red over blue, stored straight.
void expect_mixed(std::uint32_t pixel) {
    // Half of 255 is 127.5, so red and blue may round either way; the tolerance of 2 absorbs that.
    // Alpha is exact, since anything over an opaque background stays opaque.
    EXPECT_NEAR(static_cast<int>((pixel >> 16) & 0xFF), 128, 2) << std::hex << pixel;
    EXPECT_NEAR(static_cast<int>(pixel & 0xFF), 127, 2) << std::hex << pixel;
    EXPECT_EQ(pixel >> 24, 0xFFu);
}

TEST_F(SnapshotOfTwoBlocks, AnUnshownWindowIsPaintedAtItsRootSize) {
    lxsdk::ui::drawer* const own = w.drawer.get();
    picture const shot = take();

    EXPECT_EQ(w.drawer.get(), own) << "the window's drawer is back";
    ASSERT_EQ(shot.width, 60u);
    ASSERT_EQ(shot.height, 40u);
    EXPECT_EQ(shot.at(0, 0), 0xFF0000FFu) << "opaque blue background";
    expect_mixed(shot.at(15, 15));
    EXPECT_EQ(shot.at(30, 15), 0xFF0000FFu) << "the inner block ends at x 30";
}

// Runs in the prefix set to 144 dpi (run_at_144dpi.sh) and skips at any other resolution.
using Dpi144SnapshotOfTwoBlocks = At144Dpi<SnapshotOfTwoBlocks>;

TEST_F(Dpi144SnapshotOfTwoBlocks, APictureHasTheWindowsDevicePixels) {
    picture const shot = take();

    ASSERT_EQ(shot.width, 90u) << "60 units at 1.5 pixels each";
    ASSERT_EQ(shot.height, 60u);
    EXPECT_EQ(shot.at(0, 0), 0xFF0000FFu);
    EXPECT_EQ(shot.at(14, 20), 0xFF0000FFu) << "the inner block starts at pixel 15";
    expect_mixed(shot.at(15, 15));
    // The block's last pixel: its right edge is (10 + 20) * 1.5 = 45 and its bottom (10 + 10) *
    // 1.5 = 30, both exclusive.
    expect_mixed(shot.at(44, 29));
    EXPECT_EQ(shot.at(45, 20), 0xFF0000FFu) << "and ends at pixel 45";
    EXPECT_EQ(shot.at(20, 30), 0xFF0000FFu) << "and at pixel 30 below";
}

TEST(WindowSnapshot, AWindowWithoutAreaIsAnError) {
    lxsdk::ui::window w;
    w.create("empty", {0, 0, 0, 0}, lxsdk::ui::window_flags::popup);
    EXPECT_THROW(tools::save_window_snapshot(w, L"unused.png"), std::runtime_error);
}

} // namespace
