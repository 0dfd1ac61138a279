#include "plugin/gallery/gallery_preview.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <exception>
#include <utility>

#include "lxsdk/math/ivec4.h"
#include "lxsdk/math/vec4.h"
#include "lxsdk/ui/drawer.h"
#include "lxsdk/ui/mouse.h"
#include "lxsdk/ui/window.h"
#include "plugin/controls/color_scheme.h"

namespace {

constexpr std::size_t max_images = 4;
constexpr int gap = 2;
// The corner button sits 6 units inside the panel's top-right corner.
constexpr int button_size = 20;
constexpr int button_right = 26;
constexpr int button_top = 6;
// The title line starts 10 units in and leaves the corner button its room.
constexpr int title_inset = 10;
constexpr int title_height = 20;
constexpr int title_room = 40;
constexpr lxsdk::math::vec4 transparent{0, 0, 0, 0};

// The size of one cell when `count` cells and the gaps between them share `length`; a
// preview smaller than its gaps gives empty cells, never negative ones.
int cell_length(int length, unsigned count) {
    int const cells = static_cast<int>(count);
    return std::max(0, (length - cells * gap + gap) / cells);
}

lxsdk::math::ivec4 button_rect(int cell_width) {
    return {cell_width - button_right, button_top, button_size, button_size};
}

lxsdk::math::ivec4 title_rect(int cell_width) {
    return {title_inset, title_inset, std::max(0, cell_width - title_room), title_height};
}

} // namespace

GalleryPreview::GalleryPreview(GalleryPopupWindow* owner, ColorScheme const* colours,
                               lxsdk::ui::event_handler mouse_down)
    : gallery(owner), scheme(colours), image_mouse_down(std::move(mouse_down)) {
    lxsdk::ui::bind_event(this, lxsdk::ui::event_type::resize, &GalleryPreview::on_resize, this);
}

GalleryPreview::~GalleryPreview() = default;

void GalleryPreview::set_images(std::vector<lxsdk::filesystem::file_path> given) {
    std::size_t const n = std::min(given.size(), max_images);
    zoom_buttons.clear();
    panels.clear();
    titles.clear();
    paths.clear();
    views.clear();

    if (n > 0) {
        auto const t = static_cast<unsigned>(std::sqrt(static_cast<double>(n)) + 0.5);
        auto const count = static_cast<unsigned>(n);
        if (arrangement == 1) {
            rows = std::max(1u, t);
            columns = std::max(1u, (count + rows - 1) / rows);
        } else {
            columns = std::max(1u, t);
            rows = std::max(1u, (count + columns - 1) / columns);
        }
        cell_width = cell_length(rect.w, columns);
        cell_height = cell_length(rect.h, rows);
    }

    // The handlers on the panels belong to the gallery window, which outlives them.
    void const* const handler_owner = gallery ? static_cast<void const*>(gallery) : this;
    lxsdk::math::_vec2<int> place{0, 0};
    for (std::size_t i = 0; i < n; ++i) {
        paths.push_back(given[i]);

        auto& panel = *panels.emplace_back(std::make_unique<lxsdk::ui::ImagePanel>());
        panel.create(*this, {place.x, place.y, cell_width, cell_height});
        try {
            panel.load_image(given[i]);
        } catch (std::exception const&) {
            // Deleted, locked or damaged since the scan: the cell stays empty.
        }
        if (image_mouse_down)
            lxsdk::ui::event_manager::instance().add_event(
                &panel, handler_owner, lxsdk::ui::event_type::mouse_down, image_mouse_down);
        panel.theme.set_theme_style("default_back_color", scheme->gallery_second_pane);

        auto& button =
            *zoom_buttons.emplace_back(std::make_unique<lxsdk::ui::GenericButton>(false));
        button.create(panel, button_rect(cell_width));
        button.theme.set_theme_style("button_back_image", scheme->actual_size_image);
        for (auto const key : {"button_border_color_hover", "button_border_color_focus",
                               "button_color_normal", "button_color_hover"})
            button.theme.set_theme_style(key, transparent);
        lxsdk::ui::bind_event(&button, lxsdk::ui::event_type::action,
                              &GalleryPreview::on_zoom_button, this);

        auto& title = *titles.emplace_back(
            std::make_unique<GalleryPreviewTitle>(given[i], panel.image_size, scheme));
        title.create(panel, title_rect(cell_width));
        if (window)
            window->set_tooltip(&title, {0, 0, title.rect.w, title.rect.h}, "", title.name);
        title.show(titles_visible);

        place = next_place(place);
        views.push_back({panel.zoom, {0, 0}});
    }
    update();
}

lxsdk::math::_vec2<int> GalleryPreview::next_place(lxsdk::math::_vec2<int> place) const {
    // Arrangement 1 fills row by row, any other column by column.
    if (arrangement == 1) {
        place.x += cell_width + gap;
        if (place.x + cell_width > rect.w)
            place = {0, place.y + cell_height + gap};
    } else {
        place.y += cell_height + gap;
        if (place.y + cell_height > rect.h)
            place = {place.x + cell_width + gap, 0};
    }
    return place;
}

void GalleryPreview::on_resize() {
    if (rows == 0 || columns == 0)
        return;
    cell_width = cell_length(rect.w, columns);
    cell_height = cell_length(rect.h, rows);
    std::size_t const n = std::min({panels.size(), zoom_buttons.size(), titles.size()});
    lxsdk::math::_vec2<int> place{0, 0};
    for (std::size_t i = 0; i < n; ++i) {
        panels[i]->set_rect({place.x, place.y, cell_width, cell_height});
        zoom_buttons[i]->set_rect(button_rect(cell_width));
        titles[i]->set_rect(title_rect(cell_width));
        place = next_place(place);
    }
    update();
}

std::vector<lxsdk::ui::bitmap*> GalleryPreview::get_bitmaps() {
    std::vector<lxsdk::ui::bitmap*> bitmaps;
    bitmaps.reserve(panels.size());
    for (auto const& panel : panels)
        bitmaps.push_back(&panel->image);
    return bitmaps;
}

lxsdk::filesystem::file_path GalleryPreview::path_of(lxsdk::ui::bitmap const* bitmap) const {
    std::size_t const n = std::min(panels.size(), paths.size());
    for (std::size_t i = 0; i < n; ++i)
        if (&panels[i]->image == bitmap)
            return paths[i];
    return {};
}

void GalleryPreview::apply_color_scheme(ColorScheme const* colours) {
    scheme = colours;
    std::size_t const n = std::min({panels.size(), zoom_buttons.size(), titles.size()});
    for (std::size_t i = 0; i < n; ++i) {
        panels[i]->theme.set_theme_style("default_back_color", scheme->gallery_second_pane);
        set_zoom_icon(*zoom_buttons[i], panels[i]->zoom == 1.0f);
        titles[i]->scheme = scheme;
        titles[i]->update();
    }
}

void GalleryPreview::draw() {
    lxsdk::ui::drawer* const d = get_drawer();
    if (!d || !scheme)
        return;
    d->set_brush_color(scheme->gallery_back);
    d->draw_rect({0, 0, rect.w, rect.h});
}

void GalleryPreview::toggle_titles() {
    for (auto const& title : titles)
        title->show(!titles_visible);
    titles_visible = !titles_visible;
}

void GalleryPreview::toggle_actual_size() {
    std::size_t const n = std::min({panels.size(), zoom_buttons.size(), views.size()});
    if (n == 0)
        return;
    bool const any_zoomed = std::any_of(panels.begin(), panels.begin() + static_cast<long>(n),
                                        [](auto const& panel) { return panel->zoom != 1.0f; });
    for (std::size_t i = 0; i < n; ++i) {
        if (any_zoomed)
            set_view(*panels[i], {1.0f, {0, 0}});
        else
            set_view(*panels[i], views[i]);
        set_zoom_icon(*zoom_buttons[i], any_zoomed);
    }
}

void GalleryPreview::on_zoom_button(lxsdk::ui::event_info const& info) {
    auto const* const button = static_cast<lxsdk::ui::widget const*>(info.sender);
    std::size_t const n = std::min({panels.size(), zoom_buttons.size(), views.size()});
    for (std::size_t i = 0; i < n; ++i) {
        if (panels[i].get() != button->parent)
            continue;
        bool const to_actual = panels[i]->zoom != 1.0f;
        set_view(*panels[i], to_actual ? view_state{1.0f, {0, 0}} : views[i]);
        set_zoom_icon(*zoom_buttons[i], to_actual);
        return;
    }
}

void GalleryPreview::zoom_at_cursor(bool zoom_in) {
    for (auto const& panel : panels) {
        lxsdk::math::_vec2<int> const cursor = lxsdk::ui::mouse::get_position(panel.get());
        if (cursor.x > 0 && cursor.x < panel->rect.w && cursor.y > 0 && cursor.y < panel->rect.h) {
            // One wheel step, as the panel takes it from the system.
            double const step = zoom_in ? 1.0 : -1.0;
            lxsdk::ui::event_manager::instance().fire_event(panel.get(),
                                                            lxsdk::ui::event_type::mouse_wheel,
                                                            std::bit_cast<std::uint64_t>(step));
            return;
        }
    }
}

void GalleryPreview::set_view(lxsdk::ui::ImagePanel& panel, view_state const& view) {
    // The zoom is limited first, so that the pan is then limited by the image's new size.
    panel.zoom = view.zoom;
    panel.update_layout();
    panel.pan = view.pan;
    panel.update_layout();
}

void GalleryPreview::set_zoom_icon(lxsdk::ui::GenericButton& button, bool actual_size) {
    // At 100 % the button offers the fitted view, and the other way round.
    button.theme.set_theme_style("button_back_image",
                                 actual_size ? scheme->fit_image : scheme->actual_size_image);
}
