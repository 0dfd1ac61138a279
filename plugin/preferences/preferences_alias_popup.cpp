/*
 * Asks for the alias of one favourite in a modal window, and holds the font, colour, button and
 * opening helpers that the effect and label popup uses too. edit() drives the exchange: it builds
 * the popup with the current alias, colours it, runs it, and writes the name back only after a
 * modal result of 1. The text box and both buttons report to on_close(), which turns their events
 * into that 1 or 0. Typed text passes through storable_name() before it reaches an entry.
 */
#include "plugin/preferences/preferences_alias_popup.h"

#include <cstdint>
#include <string>
#include <utility>

#include "lxsdk/ui/drawer.h"
#include "lxsdk/ui/event_manager.h"
#include "lxsdk/ui/native_window.h"
#include "plugin/controls/color_scheme.h"

using lxsdk::ui::event_info;
using lxsdk::ui::event_type;

namespace {

constexpr lxsdk::math::ivec4 window_rect{0, 0, 300, 75};
// Caption and system menu.
constexpr std::uint16_t window_flags = 0;
constexpr int raised_by = 30;
constexpr int margin = 10;
constexpr int input_height = 25;
constexpr int button_y = 45;
constexpr int button_height = 20;
constexpr float input_font_size = 15.0f;
constexpr float button_font_size = 12.0f;
constexpr lxsdk::math::vec4 transparent{0, 0, 0, 0};

} // namespace

void set_dialog_box_font(lxsdk::ui::InputBox& box) {
    box.theme.set_theme_style("input_font_name", std::string("Arial"));
    box.theme.set_theme_style("input_font_size", input_font_size);
}

void create_dialog_buttons(lxsdk::ui::widget& root, int width, lxsdk::ui::GenericButton& ok,
                           lxsdk::ui::GenericButton& cancel) {
    // At a width of 300 each button is 300 / 2 - 20 = 130 wide: "OK" runs from 10 to 140 and
    // "Cancel" from 160 to 290.
    ok.create(root, {margin, button_y, width / 2 - 2 * margin, button_height});
    ok.set_text("OK");
    cancel.create(root, {width / 2 + margin, button_y, width / 2 - 2 * margin, button_height});
    cancel.set_text("Cancel");
    for (lxsdk::ui::GenericButton* button : {&ok, &cancel}) {
        lxsdk::ui::theme& look = button->theme;
        look.set_theme_style("button_font_name", std::string("Arial"));
        look.set_theme_style("button_font_weight", std::int32_t{0});
        look.set_theme_style("button_font_size", button_font_size);
        look.set_theme_style("button_border_color_hover", transparent);
        look.set_theme_style("button_border_color_focus", transparent);
    }
}

void color_dialog_box(lxsdk::ui::InputBox& box, ColorScheme const& s,
                      lxsdk::math::vec4 const& border, lxsdk::utils::string_view placeholder) {
    box.set_background(s.button_back);
    box.theme.set_theme_style("input_font_color", s.input_text);
    box.theme.set_theme_style("input_font_default_text_color", s.input_placeholder);
    box.theme.set_theme_style("input_border_color", border);
    box.inside.set_default_text(placeholder, true);
}

void color_dialog_buttons(ColorScheme const& s, lxsdk::ui::GenericButton& ok,
                          lxsdk::ui::GenericButton& cancel) {
    for (lxsdk::ui::GenericButton* button : {&ok, &cancel}) {
        lxsdk::ui::theme& look = button->theme;
        look.set_theme_style("button_font_color", s.button_text);
        look.set_theme_style("button_font_color_hover", s.button_text_hover);
        look.set_theme_style("button_color_normal", s.button_back);
        look.set_theme_style("button_color_hover", s.button_back_hover);
    }
}

int run_preferences_dialog(lxsdk::ui::window& dialog) {
    dialog.center_window();
    // Measured after centring, so that the raise starts from the centred place: a top edge at 400
    // ends at 370. The position comes from the window rectangle, the size from the client
    // rectangle.
    lxsdk::math::ivec4 const placed = dialog.native_window->get_rect();
    lxsdk::math::ivec4 const client = dialog.native_window->get_client_rect();
    dialog.set_rect({placed.x, placed.y - raised_by, client.w, client.h});
    return dialog.show_modal();
}

PreferencesAliasPopup::PreferencesAliasPopup(lxsdk::ui::window* owner_window,
                                             lxsdk::utils::string_view initial_text) {
    if (owner_window)
        create(*owner_window, "Add Alias", window_rect, window_flags);
    else
        create("Add Alias", window_rect, window_flags);
    lxsdk::ui::bind_event(&root, event_type::draw, &PreferencesAliasPopup::draw, this);

    int const w = window_rect.w;
    set_dialog_box_font(input);
    input.create(root, {margin, margin, w - 2 * margin, input_height});
    input.inside.set_text(initial_text);
    // Enter arrives as action and Escape as cancel. Both have the box as sender, so on_close()
    // tells them apart by type.
    lxsdk::ui::bind_event(&input, event_type::action, &PreferencesAliasPopup::on_close, this);
    lxsdk::ui::bind_event(&input, event_type::cancel, &PreferencesAliasPopup::on_close, this);

    create_dialog_buttons(root, w, ok_button, cancel_button);
    for (lxsdk::ui::GenericButton* button : {&ok_button, &cancel_button})
        lxsdk::ui::bind_event(button, event_type::action, &PreferencesAliasPopup::on_close, this);
    set_focus(&input, lxsdk::ui::focus_cause::program);
}

PreferencesAliasPopup::~PreferencesAliasPopup() = default;

void PreferencesAliasPopup::set_color_scheme(ColorScheme const* s) {
    if (!s)
        return;
    root.set_background(s->prefs_back);
    color_dialog_box(input, *s, s->input_back, "Alias");
    color_dialog_buttons(*s, ok_button, cancel_button);
    root.update();
}

std::string PreferencesAliasPopup::get_text() const {
    return input.get_text();
}

int PreferencesAliasPopup::run() {
    return run_preferences_dialog(*this);
}

std::string storable_name(lxsdk::utils::string_view text) {
    std::string kept;
    // The '=' signs go before the blanks are trimmed, because removing a sign can expose a blank:
    // "Glow =" becomes "Glow " and then "Glow". A text of signs and blanks alone comes out empty,
    // which has_alias() and edit() test for.
    for (char c : text.std())
        if (c != '=')
            kept += c;
    return lxsdk::utils::string_view(kept).trim().to_string();
}

std::string PreferencesAliasPopup::accepted_alias(lxsdk::utils::string_view text) {
    return lower_case_ascii(storable_name(text));
}

bool PreferencesAliasPopup::has_alias(EffectEntry const& favourite) {
    // The effect is tested first because the next test reads through it. For an effect whose
    // lower-case name is "glow", the entry name "soft" is an alias, while "glow" and " = " are
    // not.
    return favourite.effect && favourite.name != favourite.effect->lower_name &&
           !storable_name(favourite.name).empty();
}

bool PreferencesAliasPopup::edit(lxsdk::ui::window* owner, EffectEntry& favourite,
                                 ColorScheme const* scheme) {
    if (!favourite.effect)
        return false;
    // Without an alias the box starts empty instead of showing the effect's own name.
    PreferencesAliasPopup popup(owner, has_alias(favourite) ? favourite.name : std::string());
    popup.set_color_scheme(scheme);
    if (popup.run() != 1)
        return false;
    // An empty text keeps the alias: "Clear Alias" is the way to remove one.
    std::string alias = accepted_alias(popup.get_text());
    // The cleaned, lower-case text is compared, so typing "Soft" over "soft" is no change. Typing
    // the effect's own lower-case name over an alias is stored, and has_alias() answers false from
    // then on.
    if (alias.empty() || alias == favourite.name)
        return false;
    favourite.name = std::move(alias);
    return true;
}

void PreferencesAliasPopup::draw() {
    lxsdk::ui::drawer* const d = drawer.get();
    if (!d)
        return;
    d->set_brush_color(root.theme.get_theme_color("default_back_color"));
    d->draw_rect({0, 0, root.rect.w, root.rect.h});
}

void PreferencesAliasPopup::on_close(event_info const& info) {
    // The "Cancel" button sends action just as "OK" does, so the type alone cannot decide and the
    // sender is checked as well. A cancel event gives 0 whoever sent it.
    bool const confirmed = info.type == event_type::action && info.sender != &cancel_button;
    end_modal(confirmed ? 1 : 0);
}
