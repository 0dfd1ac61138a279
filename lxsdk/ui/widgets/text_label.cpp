#include "lxsdk/ui/widgets/text_label.h"

#include "lxsdk/ui/drawer.h"
#include "lxsdk/ui/event_manager.h"
#include "lxsdk/ui/theme_font.h"

namespace lxsdk::ui {

namespace {

constexpr theme_font label_font{"label_font_name", "label_font_size", "label_font_weight",
                                "label_font_style"};
constexpr float disabled_text_alpha = 0.5f;

// Drawing and measuring must agree, so both set the drawer up here.
void set_label_text_style(drawer& d, theme const& look) {
    set_theme_font(d, look, label_font);
    d.set_text_format(static_cast<text_align>(look.get_theme_int("label_text_align")),
                      static_cast<text_valign>(look.get_theme_int("label_text_valign")));
}

} // namespace

TextLabel::TextLabel() {
    bind_event(this, event_type::draw, &TextLabel::draw, this);
    bind_event(this, event_type::theme_changed, &TextLabel::theme_changed, this);
}

TextLabel::~TextLabel() = default;

void TextLabel::set_text(utils::string_view value, bool width_follows, bool height_follows) {
    auto_width = width_follows;
    auto_height = height_follows;
    text = value.to_string();
    check_size();
    update();
}

void TextLabel::check_size() {
    if (!auto_width && !auto_height)
        return;
    ui::drawer* const d = get_drawer();
    if (!d)
        return;
    set_label_text_style(*d, theme);
    // A 0 leaves that dimension unbounded.
    math::_vec2<int> const limit{auto_width ? 0 : rect.w, auto_height ? 0 : rect.h};
    math::_vec2<int> const measured = d->calc_text_size(text, limit);
    set_rect({rect.x, rect.y, auto_width ? measured.x : rect.w, auto_height ? measured.y : rect.h});
}

void TextLabel::theme_changed() {
    check_size();
    update();
}

void TextLabel::draw() {
    ui::drawer* const d = get_drawer();
    if (!d)
        return;
    math::ivec4 const area{0, 0, rect.w, rect.h};
    d->set_brush_color(theme.get_theme_color("default_back_color"));
    d->draw_rect(area);

    math::vec4 colour = theme.get_theme_color("label_font_color");
    if (!is_usable())
        colour.a = disabled_text_alpha;
    d->set_text_color(colour);
    set_label_text_style(*d, theme);
    if (!text.empty())
        d->draw_text(area, text);
}

} // namespace lxsdk::ui
