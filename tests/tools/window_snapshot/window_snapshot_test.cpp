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
#include "tools/window_snapshot/window_snapshot.h"

using Microsoft::WRL::ComPtr;

namespace {

struct picture {
    UINT width = 0, height = 0;
    std::vector<std::uint8_t> bgra;

    std::uint32_t at(UINT x, UINT y) const {
        std::size_t const i = (std::size_t{y} * width + x) * 4;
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
        w.drawer->draw_rect({0, 0, rect.w, rect.h});
    }

    lxsdk::ui::window& w;
    lxsdk::math::vec4 colour;
};

TEST(WindowSnapshot, AnUnshownWindowIsPaintedAtItsRootSize) {
    lxsdk::ui::window w;
    w.create("snapshot", {0, 0, 60, 40}, lxsdk::ui::window_flags::popup);
    block background(w, {0, 0, 1, 1});
    block inner(w, {1, 0, 0, 0.5f});
    background.create(w.get_root_widget(), {0, 0, 60, 40});
    inner.create(background, {10, 10, 20, 10});
    lxsdk::ui::drawer* const own = w.drawer.get();

    std::wstring const path =
        (std::filesystem::temp_directory_path() / L"window_snapshot_test.png").wstring();
    tools::save_window_snapshot(w, path);
    picture const shot = read_png(path);
    std::filesystem::remove(path);

    EXPECT_EQ(w.drawer.get(), own) << "the window's drawer is back";
    ASSERT_EQ(shot.width, 60u);
    ASSERT_EQ(shot.height, 40u);
    EXPECT_EQ(shot.at(0, 0), 0xFF0000FFu) << "opaque blue background";
    // Half-transparent red over blue, stored straight.
    std::uint32_t const mixed = shot.at(15, 15);
    EXPECT_NEAR(static_cast<int>((mixed >> 16) & 0xFF), 128, 2) << std::hex << mixed;
    EXPECT_NEAR(static_cast<int>(mixed & 0xFF), 127, 2) << std::hex << mixed;
    EXPECT_EQ(mixed >> 24, 0xFFu);
    EXPECT_EQ(shot.at(30, 15), 0xFF0000FFu) << "the inner block ends at x 30";
}

TEST(WindowSnapshot, AWindowWithoutAreaIsAnError) {
    lxsdk::ui::window w;
    w.create("empty", {0, 0, 0, 0}, lxsdk::ui::window_flags::popup);
    EXPECT_THROW(tools::save_window_snapshot(w, L"unused.png"), std::runtime_error);
}

} // namespace
