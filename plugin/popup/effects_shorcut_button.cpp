#include "plugin/popup/effects_shorcut_button.h"

#include <string>

#include "lxsdk/ui/drawer.h"

namespace {

constexpr char const* font_name = "Trebuchet MS";
constexpr float label_font_size = 14.0f;
constexpr float number_font_size = 10.0f;
// The label sits on this line; the number hangs below it.
constexpr int label_height = 20;

} // namespace

EffectsShorcutButton::EffectsShorcutButton() : GenericButton(false) {}

EffectsShorcutButton::~EffectsShorcutButton() = default;

void EffectsShorcutButton::draw() {
    using namespace lxsdk::ui;
    drawer* const d = get_drawer();
    if (!d)
        return;
    lxsdk::math::vec4 label_colour = theme.get_theme_color("button_font_color");
    lxsdk::math::vec4 const number_colour = theme.get_theme_color("button_font_color_numbers");
    if (hovered) {
        label_colour = theme.get_theme_color("button_font_color_hover");
        d->set_brush_color(theme.get_theme_color("button_back_color_hover"));
        d->draw_rect({0, 0, rect.w, rect.h});
    }
    if (pressed)
        label_colour = theme.get_theme_color("button_font_color_pressed");

    d->set_text_font(font_name, label_font_size, font_weight::normal, font_style::normal);
    d->set_text_color(label_colour);
    d->set_text_format(text_align::center, text_valign::bottom);
    if (!caption.empty())
        d->draw_text({0, 0, rect.w, label_height}, caption);

    d->set_text_font(font_name, number_font_size, font_weight::normal, font_style::normal);
    d->set_text_color(number_colour);
    d->set_text_format(text_align::center, text_valign::top);
    d->draw_text({0, label_height, rect.w, rect.h - label_height}, std::to_string(number));
}
