#include "plugin/header_slot.h"

#include "lxsdk/ui/drawer.h"
#include "lxsdk/ui/event_manager.h"

using lxsdk::ui::event_type;

namespace {

constexpr float font_size = 10.0f;
constexpr int text_left = 34;
constexpr int text_top = 2;
constexpr int text_inset = 4;
// The dot of radius 3 centred on (22.5, 10.5), as the pixels whose centres lie within it:
// a plus of three strips, since the drawer fills only rectangles.
constexpr lxsdk::math::ivec4 bullet_strips[] = {{22, 7, 1, 7}, {20, 8, 5, 5}, {19, 10, 7, 1}};

} // namespace

HeaderSlot::HeaderSlot(lxsdk::utils::string_view title_, lxsdk::math::vec4 const& bullet_color_)
    : title(title_), bullet_color(bullet_color_) {
    lxsdk::ui::bind_event(this, event_type::draw, &HeaderSlot::draw, this);
}

HeaderSlot::~HeaderSlot() = default;

void HeaderSlot::set_text_color(lxsdk::math::vec4 const& colour) {
    text_color = colour;
}

void HeaderSlot::draw() {
    lxsdk::ui::drawer* const d = get_drawer();
    if (!d)
        return;
    d->set_brush_color(theme.get_theme_color("default_back_color"));
    d->draw_rect({0, 0, rect.w, rect.h});
    d->set_brush_color(bullet_color);
    for (lxsdk::math::ivec4 const& strip : bullet_strips)
        d->draw_rect(strip);
    d->set_text_font("Arial", font_size, lxsdk::ui::font_weight::normal,
                     lxsdk::ui::font_style::normal);
    d->set_text_color(text_color);
    d->set_text_format(lxsdk::ui::text_align::left, lxsdk::ui::text_valign::center);
    if (!title.empty())
        d->draw_text({text_left, text_top, rect.w - text_inset, rect.h - text_inset}, title);
}
