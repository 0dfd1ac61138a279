#include "lxsdk/ui/widgets/tooltip.h"

#include <algorithm>

#include "lxsdk/ui/drawer.h"
#include "lxsdk/ui/event_manager.h"
#include "lxsdk/ui/native_window.h"
#include "lxsdk/ui/theme_font.h"

namespace lxsdk::ui {

namespace {
constexpr math::ivec4 initial_rect{0, 0, 400, 200};
constexpr std::uint8_t title_text_gap = 2;
constexpr theme_font title_font{"tooltip_title_font_name", "tooltip_title_font_size",
                                "tooltip_title_font_weight", "tooltip_title_font_style"};
constexpr theme_font text_font{"tooltip_font_name", "tooltip_font_size", "tooltip_font_weight",
                               "tooltip_font_style"};
} // namespace

Tooltip::Tooltip(window* owner_window, widget* source) : style_source(source) {
    owner = owner_window;
    create("", initial_rect, window_flags::popup | window_flags::topmost);
    bind_event(&root, event_type::draw, &Tooltip::draw, this);
}

void Tooltip::use_font(theme_font const& keys) {
    set_theme_font(*drawer, style_source->theme, keys);
}

void Tooltip::show(math::_vec2<int> position, utils::string_view tip_title,
                   utils::string_view tip_text) {
    title = tip_title.to_string();
    text = tip_text.to_string();
    gap = !title.empty() && !text.empty() ? title_text_gap : 0;
    title_size = text_size = {};
    if (drawer) {
        use_font(title_font);
        title_size = drawer->calc_text_size(title, {0, 0});
        use_font(text_font);
        text_size = drawer->calc_text_size(text, {0, 0});
    }
    content_size = {std::max(title_size.x, text_size.x), title_size.y + text_size.y + gap};
    native_window->set_rect(
        {position.x, position.y, content_size.x + 2 * padding.x, content_size.y + 2 * padding.y});
    // The owner keeps the keyboard focus while the tip is up.
    native_window->show_no_focus();
    update_rect({0, 0, root.rect.w, root.rect.h});
}

void Tooltip::hide() {
    window::show(false);
}

void Tooltip::draw() {
    if (!drawer)
        return;
    ui::theme const& look = style_source->theme;
    int const w = root.rect.w;
    int const h = root.rect.h;
    drawer->set_brush_color(look.get_theme_color("tooltip_back_color"));
    drawer->draw_rect({0, 0, w, h});
    drawer->set_pen_color(look.get_theme_color("tooltip_border_color"), 1.0f);
    drawer->draw_rect_border({0, 0, w, h});
    drawer->set_pen_color(look.get_theme_color("tooltip_border_color_1"), 1.0f);
    drawer->draw_rect_border({1, 1, w - 2, h - 2});

    drawer->set_text_color(look.get_theme_color("tooltip_title_font_color"));
    use_font(title_font);
    drawer->set_text_format(text_align::left, text_valign::top);
    if (!title.empty())
        drawer->draw_text({padding.x, padding.y, w - 2 * padding.x, title_size.y}, title);

    drawer->set_text_color(look.get_theme_color("tooltip_font_color"));
    use_font(text_font);
    drawer->set_text_format(text_align::left, text_valign::top);
    if (!text.empty())
        drawer->draw_text(
            {padding.x, title_size.y + gap + padding.y, w - 2 * padding.x, text_size.y}, text);
}

} // namespace lxsdk::ui
