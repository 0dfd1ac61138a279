#include "plugin/popup/effects_shortcuts_bar.h"

#include <cstddef>

#include "lxsdk/ui/drawer.h"
#include "lxsdk/ui/event_manager.h"
#include "lxsdk/ui/window.h"
#include "plugin/controls/color_scheme.h"
#include "plugin/popup/quorvel_window.h"

namespace {

constexpr int button_left = 1;
constexpr int button_pitch = 44;
constexpr int button_top = 1;
constexpr int button_width = 43;
constexpr int button_height = 34;
// Separators stand between buttons: the ninth, the last possible, gets none.
constexpr std::size_t separated_buttons = 8;
constexpr int separator_top = 7;
constexpr int separator_bottom_margin = 7;

} // namespace

EffectsShortcutsBar::EffectsShortcutsBar(QuorvelWindow* popup) : owner(popup) {}

EffectsShortcutsBar::~EffectsShortcutsBar() = default;

void EffectsShortcutsBar::rebuild(std::vector<EffectEntry> const& slots,
                                  ColorScheme const* scheme) {
    buttons.clear();
    for (EffectEntry const& slot : slots) {
        if (!slot.effect)
            continue;
        auto button = std::make_unique<EffectsShorcutButton>();
        int const count = static_cast<int>(buttons.size());
        button->number = count + 1;
        button->create(
            *this, {button_left + button_pitch * count, button_top, button_width, button_height});
        button->set_text(slot.name);
        if (scheme) {
            auto& styles = button->theme;
            styles.set_theme_style("button_font_color", scheme->shortcut_label);
            styles.set_theme_style("button_font_color_hover", scheme->shortcut_label_hover);
            styles.set_theme_style("button_font_color_pressed", scheme->shortcut_label_hover);
            styles.set_theme_style("button_font_color_numbers", scheme->shortcut_number);
            styles.set_theme_style("button_back_color_hover", scheme->shortcut_back_hover);
        }
        if (window)
            window->set_tooltip(button.get(), {0, 0, button_width, button_height}, "",
                                slot.effect->name);
        if (owner)
            lxsdk::ui::bind_event(button.get(), lxsdk::ui::event_type::mouse_down,
                                  &QuorvelWindow::on_shortcut_button, owner);
        buttons.push_back(std::move(button));
    }
}

void EffectsShortcutsBar::draw() {
    lxsdk::ui::drawer* const d = get_drawer();
    if (!d)
        return;
    int const w = rect.w;
    int const h = rect.h;
    d->set_brush_color(theme.get_theme_color("default_back_color"));
    d->draw_rect({1, 0, w - 2, h - 1});
    d->set_pen_style(lxsdk::ui::pen_style::solid);
    d->set_pen_color(theme.get_theme_color("other_border_color"), 1.0f);
    d->draw_line({1, 0}, {w - 1, 0});
    d->set_pen_color(theme.get_theme_color("separator_line_color"), 1.0f);
    for (std::size_t i = 0; i < buttons.size() && i < separated_buttons; ++i) {
        lxsdk::math::ivec4 const& r = buttons[i]->rect;
        int const x = r.x + r.w;
        d->draw_line({x, separator_top}, {x, h - separator_bottom_margin});
    }
}
