#pragma once

#include <cstdint>

#include "lxsdk/filesystem/file_path.h"
#include "lxsdk/ui/bitmap.h"
#include "lxsdk/ui/widget.h"
#include "lxsdk/ui/widgets/generic_button.h"

struct ColorScheme;

// One capture in the gallery's column: the picture fitted into its cell, a border while
// selected and a small delete button in the bottom-right corner while the mouse is over the
// thumbnail. A press on that button fires application (32) with value 1 on the thumbnail.
class GalleryThumbnail : public lxsdk::ui::widget {
public:
    // Loads the picture through the thumbnail cache kept in `cache_file` (its index is
    // cache_file + ".header"). Throws when the image can be neither read from the cache nor
    // decoded from the file.
    GalleryThumbnail(ColorScheme const* scheme, lxsdk::filesystem::file_path path,
                     std::int64_t time, lxsdk::filesystem::file_path cache_file);
    ~GalleryThumbnail() override;

    lxsdk::filesystem::file_path get_path() const;
    // The file's last-write time (Unix seconds) the picture was made from.
    std::int64_t get_time() const;
    // Fills `bitmap` from the cache entry of `path` when its stamp equals `stamp`, else from
    // the file, scaled to 512 wide, and stores it under that stamp. Throws when the file
    // cannot be decoded.
    void load_thumbnail(std::int64_t stamp);
    void show_delete_button(bool show);

    lxsdk::ui::bitmap bitmap;
    lxsdk::filesystem::file_path path;
    ColorScheme const* scheme = nullptr;
    lxsdk::ui::GenericButton delete_button{false};
    bool selected = false;

private:
    void on_create();
    void draw();
    void on_resize();
    void on_delete_button();

    std::int64_t time = 0;
    lxsdk::filesystem::file_path cache_file;
};
