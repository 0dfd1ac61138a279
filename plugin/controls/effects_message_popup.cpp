/*
 * Builds and runs a two-button question window whose handlers all lead to end_modal. The
 * constructor checks the scheme, creates the native window, then binds its events and creates the
 * buttons inside the root widget. From then on drawing, keys, focus and button actions arrive
 * through those bindings. The scheme is read again on each repaint through the stored pointer, so
 * it is needed for as long as the window can be painted.
 */
#include "plugin/controls/effects_message_popup.h"

#include <cstdint>
#include <stdexcept>

#include "lxsdk/ui/drawer.h"
#include "lxsdk/ui/event_manager.h"
#include "lxsdk/ui/native_window.h"
#include "plugin/controls/color_scheme.h"

namespace {

constexpr int width = 320;
constexpr int height = 90;
// The message's box: inset on both sides, above the buttons.
constexpr int message_x = 20;
constexpr int message_y = 10;
constexpr int message_height = 30;
// The two buttons sit side by side under the message, 10 units apart around the middle.
constexpr int button_y = 50;
constexpr int button_width = 40;
constexpr int button_height = 15;
// In numbers, "Yes" covers x 115 to 155 and "No" 165 to 205, which leaves the middle, 160, in the
// centre of the gap.
constexpr int yes_x = width / 2 - 45;
constexpr int no_x = width / 2 + 5;
constexpr float text_size = 12.0f;
constexpr std::uint64_t escape_key = 27;
// The borderless bit cancels the topmost one: a plain popup window.
constexpr std::uint16_t flags = lxsdk::ui::window_flags::borderless |
                                lxsdk::ui::window_flags::popup | lxsdk::ui::window_flags::caption |
                                lxsdk::ui::window_flags::topmost;

} // namespace

EffectsMessagePopup::EffectsMessagePopup(lxsdk::ui::window* parent,
                                         lxsdk::math::_vec2<int> const& position,
                                         ColorScheme const* colours,
                                         lxsdk::utils::string_view title,
                                         lxsdk::utils::string_view text)
    : message(text.to_string()), scheme(colours) {
    using lxsdk::ui::event_type;
    // Tested before the window is created, since everything below and every later draw
    // dereferences the pointer without another check.
    if (!scheme)
        throw std::invalid_argument("a message popup needs a colour scheme");

    lxsdk::math::ivec4 const area{position.x, position.y, width, height};
    if (parent)
        create(*parent, title, area, flags);
    else
        create(title, area, flags);

    get_root_widget().set_background(scheme->popup_back);
    // Painting is bound on the root widget, while keys and focus are bound on the window itself.
    // Each binding passes this, so the handlers work on the popup's own members.
    lxsdk::ui::bind_event(&get_root_widget(), event_type::draw, &EffectsMessagePopup::draw, this);
    lxsdk::ui::bind_event(this, event_type::key_down, &EffectsMessagePopup::on_key_down, this);
    lxsdk::ui::bind_event(this, event_type::focus_in, &EffectsMessagePopup::on_focus, this);

    yes_button.create(get_root_widget(), {yes_x, button_y, button_width, button_height});
    yes_button.set_text("Yes");
    no_button.create(get_root_widget(), {no_x, button_y, button_width, button_height});
    no_button.set_text("No");
    // Both buttons get the same look. The style names must match the ones
    // EffectsMessagePopupButton::draw looks up, as a name spelled differently would not reach it.
    for (EffectsMessagePopupButton* button : {&yes_button, &no_button}) {
        lxsdk::ui::theme& look = button->theme;
        look.set_theme_style("button_font_name", std::string("Arial"));
        look.set_theme_style("button_font_weight", std::int32_t{0});
        look.set_theme_style("button_font_color", scheme->button_text);
        look.set_theme_style("button_font_color_hover", scheme->popup_button_hover);
        look.set_theme_style("button_font_color_focus", scheme->popup_button_hover);
        look.set_theme_style("button_font_size", text_size);
        look.set_theme_style("button_color_normal", scheme->popup_back);
        // One handler serves both buttons and tells them apart by the event's sender.
        lxsdk::ui::bind_event(button, event_type::action, &EffectsMessagePopup::on_button, this);
    }

    // Position (0, 0) stands for "no position given", so a caller cannot place the popup exactly
    // there.
    if (position == lxsdk::math::_vec2<int>{0, 0})
        center_window();
}

EffectsMessagePopup::~EffectsMessagePopup() = default;

void EffectsMessagePopup::draw() {
    lxsdk::ui::drawer* const d = drawer.get();
    if (!d)
        return;
    // The area starts at 0, 0 because drawing is relative to the root widget, not to the window's
    // place on the screen.
    lxsdk::math::ivec4 const area{0, 0, root.rect.w, root.rect.h};
    d->set_brush_color(scheme->popup_back);
    d->draw_rect(area);
    d->set_pen_color(scheme->prefs_border, 1.0f);
    d->draw_rect_border(area);

    d->set_text_font("Arial", text_size, lxsdk::ui::font_weight::normal,
                     lxsdk::ui::font_style::normal);
    d->set_text_color(scheme->popup_text);
    d->set_text_format(lxsdk::ui::text_align::center, lxsdk::ui::text_valign::center);
    // The message box is 320 - 2 * 20 = 280 units wide when the root widget has the full width.
    if (!message.empty())
        d->draw_text({message_x, message_y, area.w - 2 * message_x, message_height}, message);
}

void EffectsMessagePopup::on_button(lxsdk::ui::event_info const& info) {
    // The addresses are compared, so any sender other than yes_button answers 0.
    end_modal(info.sender == &yes_button ? 1 : 0);
}

void EffectsMessagePopup::on_key_down(lxsdk::ui::event_info const& info) {
    // Escape gives the same answer as "No"; other keys do nothing in this handler.
    if (info.value == escape_key)
        end_modal(0);
}

void EffectsMessagePopup::on_focus() {
    set_focus(&yes_button, lxsdk::ui::focus_cause::program);
}
