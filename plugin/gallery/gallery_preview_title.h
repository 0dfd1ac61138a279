#pragma once

#include <string>

#include "lxsdk/filesystem/file_path.h"
#include "lxsdk/math/vec2.h"
#include "lxsdk/ui/widget.h"

struct ColorScheme;

// The line over a preview image: its file name without extension and "Full: WxH", the
// image's full size. A name too long for the line is cut and followed by "...", the size
// text right after it; both are drawn over a shadow in the inverse colour.
class GalleryPreviewTitle : public lxsdk::ui::widget {
public:
    GalleryPreviewTitle(lxsdk::filesystem::file_path const& path,
                        lxsdk::math::_vec2<int> image_size, ColorScheme const* scheme);
    ~GalleryPreviewTitle() override;

    ColorScheme const* scheme = nullptr;
    std::string name;
    std::string size_text;

private:
    void draw();
};
