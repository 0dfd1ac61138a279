/*
 * Paints a section title by binding its own draw method to the widget's draw event in the
 * constructor, so every paint uses the colours and size held at that moment.
 */
#include "plugin/results/header_slot.h"

#include "lxsdk/ui/drawer.h"
#include "lxsdk/ui/event_manager.h"

using lxsdk::ui::event_type;

namespace {

constexpr float font_size = 10.0f;
constexpr int text_left = 34;
constexpr int text_top = 2;
constexpr int text_inset = 4;
// With radius 3 the dot ends at x = 25.5, which leaves 8.5 before the text at 34. Its height is
// fixed, while the text is centred in its rectangle.
constexpr lxsdk::math::_vec2<float> bullet_centre{22.5f, 10.5f};
constexpr float bullet_radius = 3.0f;

} // namespace

HeaderSlot::HeaderSlot(lxsdk::utils::string_view title_, lxsdk::math::vec4 const& bullet_color_)
    : title(title_), bullet_color(bullet_color_) {
    lxsdk::ui::bind_event(this, event_type::draw, &HeaderSlot::draw, this);
}

HeaderSlot::~HeaderSlot() = default;

// Only stores the colour; it shows at the next draw event.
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
    d->fill_circle(bullet_centre, bullet_radius);
    d->set_text_font("Arial", font_size, lxsdk::ui::font_weight::normal,
                     lxsdk::ui::font_style::normal);
    d->set_text_color(text_color);
    d->set_text_format(lxsdk::ui::text_align::left, lxsdk::ui::text_valign::center);
    if (!title.empty())
        d->draw_text({text_left, text_top, rect.w - text_inset, rect.h - text_inset}, title);
}
