#include "plugin/gallery/gallery_thumbnail.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <utility>
#include <vector>

#include "lxsdk/ui/drawer.h"
#include "lxsdk/ui/event_manager.h"
#include "lxsdk/utils/mapped_cache.h"
#include "plugin/controls/color_scheme.h"

namespace {

constexpr int cached_width = 512;
// A picture of extreme proportions still gets a cell-sized thumbnail of bounded memory
// (512 x 4096 pixels at most) rather than none or a gigabyte one.
constexpr int min_cached_height = 1;
constexpr int max_cached_height = 4096;
constexpr std::size_t stamp_size = 8;
// The corner button: 18 x 18, 2 units in from the right and bottom edges.
constexpr int corner_size = 18;
constexpr int corner_inset = 20;
constexpr std::uint64_t delete_request = 1;

lxsdk::math::ivec4 corner_rect(lxsdk::math::ivec4 const& cell) {
    return {cell.w - corner_inset, cell.h - corner_inset, corner_size, corner_size};
}

// Little-endian whatever the machine, so the cache files mean the same everywhere.
void put_stamp(std::uint8_t* out, std::int64_t stamp) {
    auto const bits = static_cast<std::uint64_t>(stamp);
    for (std::size_t i = 0; i < stamp_size; ++i)
        out[i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

std::int64_t get_stamp(std::byte const* in) {
    std::uint64_t bits = 0;
    for (std::size_t i = 0; i < stamp_size; ++i)
        bits |= static_cast<std::uint64_t>(in[i]) << (8 * i);
    return static_cast<std::int64_t>(bits);
}

int cached_height(lxsdk::math::_vec2<int> size) {
    float const height =
        static_cast<float>(size.y) / static_cast<float>(size.x) * static_cast<float>(cached_width);
    if (!(height < static_cast<float>(max_cached_height)))
        return max_cached_height;
    return std::max(min_cached_height, static_cast<int>(height));
}

} // namespace

GalleryThumbnail::GalleryThumbnail(ColorScheme const* colours, lxsdk::filesystem::file_path file,
                                   std::int64_t file_time, lxsdk::filesystem::file_path cache)
    : path(std::move(file)), scheme(colours), time(file_time), cache_file(std::move(cache)) {
    using lxsdk::ui::bind_event;
    using lxsdk::ui::event_type;
    load_thumbnail(file_time);
    bind_event(this, event_type::create, &GalleryThumbnail::on_create, this);
    bind_event(this, event_type::draw, &GalleryThumbnail::draw, this);
    bind_event(this, event_type::mouse_enter, &GalleryThumbnail::show_delete_button, this, true);
    bind_event(this, event_type::mouse_leave, &GalleryThumbnail::show_delete_button, this, false);
    bind_event(this, event_type::resize, &GalleryThumbnail::on_resize, this);
}

GalleryThumbnail::~GalleryThumbnail() = default;

lxsdk::filesystem::file_path GalleryThumbnail::get_path() const {
    return path;
}

std::int64_t GalleryThumbnail::get_time() const {
    return time;
}

void GalleryThumbnail::load_thumbnail(std::int64_t stamp) {
    std::string const key = path.to_string();
    lxsdk::utils::mapped_cache cache;
    cache.set_path(cache_file);

    // A blob that no longer decodes (a damaged cache file) counts as a miss and is rewritten.
    lxsdk::utils::mapped_cache::blob const found = cache.read(key);
    if (found.size > stamp_size && get_stamp(found.data) == stamp &&
        bitmap.load_image(reinterpret_cast<std::uint8_t const*>(found.data) + stamp_size,
                          found.size - stamp_size, 1.0f)) {
        time = stamp;
        return;
    }

    bitmap.load_file(path);
    lxsdk::math::_vec2<int> const size = bitmap.get_size();
    if (size.x <= 0 || size.y <= 0)
        throw std::runtime_error("the image has no pixels");
    bitmap.resize({cached_width, cached_height(size)});
    time = stamp;

    std::vector<std::uint8_t> png;
    bitmap.save_png(png);
    if (png.empty())
        return;
    std::vector<std::uint8_t> value(stamp_size + png.size());
    put_stamp(value.data(), stamp);
    std::memcpy(value.data() + stamp_size, png.data(), png.size());
    cache.write(key, value.data(), value.size());
}

void GalleryThumbnail::show_delete_button(bool show) {
    delete_button.show(show);
}

void GalleryThumbnail::on_create() {
    using lxsdk::ui::bind_event;
    using lxsdk::ui::event_type;
    delete_button.create(*this, corner_rect(rect));
    lxsdk::ui::theme& look = delete_button.theme;
    lxsdk::math::vec4 const clear{0, 0, 0, 0};
    look.set_theme_style("button_border_color_hover", clear);
    look.set_theme_style("button_border_color_focus", clear);
    look.set_theme_style("button_color_normal", clear);
    look.set_theme_style("button_color_hover", clear);
    bind_event(&delete_button, event_type::action, &GalleryThumbnail::on_delete_button, this);
    bind_event(&delete_button, event_type::mouse_enter, &GalleryThumbnail::show_delete_button, this,
               true);
    bind_event(&delete_button, event_type::mouse_leave, &GalleryThumbnail::show_delete_button, this,
               false);
    delete_button.show(false);
    look.set_theme_style("button_back_image", scheme->delete_image);
}

void GalleryThumbnail::draw() {
    lxsdk::ui::drawer* const d = get_drawer();
    if (!d)
        return;
    lxsdk::math::ivec4 const area{0, 0, rect.w, rect.h};
    d->set_brush_color(scheme->gallery_first_pane);
    d->draw_rect(area);
    if (bitmap.is_loaded())
        d->draw_image(area, bitmap, false);
    if (selected) {
        d->set_pen_style(lxsdk::ui::pen_style::solid);
        d->set_pen_color(scheme->gallery_selection, 1.0f);
        d->draw_rect_border(area);
    }
}

void GalleryThumbnail::on_resize() {
    delete_button.set_rect(corner_rect(rect));
}

void GalleryThumbnail::on_delete_button() {
    lxsdk::ui::event_manager::instance().fire_event(this, lxsdk::ui::event_type::application,
                                                    delete_request);
}
