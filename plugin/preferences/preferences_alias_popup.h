#pragma once

#include <string>

#include "lxsdk/base/string_view.h"
#include "lxsdk/math/vec4.h"
#include "lxsdk/ui/event_info.h"
#include "lxsdk/ui/widgets/generic_button.h"
#include "lxsdk/ui/widgets/input_box.h"
#include "lxsdk/ui/window.h"
#include "plugin/data/effect_info.h"

struct ColorScheme;

// Every Preferences dialog opens the same way: centred on its owner, then 30 units higher so
// that it does not hide the row it was opened from, and run modally; the modal result.
int run_preferences_dialog(lxsdk::ui::window& dialog);

// A typed text as a name the list files can hold (an alias or a shortcut label): without '=',
// which ends a name there, and without the blanks at either end that reading drops.
std::string storable_name(lxsdk::utils::string_view text);

// The look the Preferences dialogs share. Text boxes write in Arial 15; "OK" and "Cancel"
// stand side by side, 10 units apart around the middle of a dialog `width` wide at y 45, in
// Arial 12 without the toolkit's hover and focus borders.
void set_dialog_box_font(lxsdk::ui::InputBox& box);
void create_dialog_buttons(lxsdk::ui::widget& root, int width, lxsdk::ui::GenericButton& ok,
                           lxsdk::ui::GenericButton& cancel);
// A scheme's colours on a text box, with `border` round it and `placeholder` shown even while
// the box has the focus, and on the two buttons.
void color_dialog_box(lxsdk::ui::InputBox& box, ColorScheme const& s,
                      lxsdk::math::vec4 const& border, lxsdk::utils::string_view placeholder);
void color_dialog_buttons(ColorScheme const& s, lxsdk::ui::GenericButton& ok,
                          lxsdk::ui::GenericButton& cancel);

// The small modal window "Add Alias" in which the user types the alias of one favourite:
// "OK" or Enter ends it with 1, "Cancel" or Escape with 0.
class PreferencesAliasPopup : public lxsdk::ui::window {
public:
    // `owner_window` (may be null) owns the window; the box starts with `initial_text`.
    PreferencesAliasPopup(lxsdk::ui::window* owner_window, lxsdk::utils::string_view initial_text);
    ~PreferencesAliasPopup() override;

    // The scheme must outlive the popup; null changes nothing.
    void set_color_scheme(ColorScheme const* s);
    std::string get_text() const;

    // run_preferences_dialog on this popup.
    int run();

    // The whole edit of one favourite's alias: opens the popup on `owner` with the current
    // alias and stores what the user confirmed. An entry without an effect is left alone.
    // True when the entry's name changed.
    static bool edit(lxsdk::ui::window* owner, EffectEntry& favourite, ColorScheme const* scheme);

    // Whether a favourite carries an alias: a name other than its effect's lower-case name
    // that is not blanks alone. False without an effect.
    static bool has_alias(EffectEntry const& favourite);

    // The alias a confirmed text gives: its storable name in lower case (ASCII), empty when
    // nothing of it is left, which leaves the entry as it was.
    static std::string accepted_alias(lxsdk::utils::string_view text);

    lxsdk::ui::InputBox input;
    lxsdk::ui::GenericButton ok_button{false};
    lxsdk::ui::GenericButton cancel_button{false};

private:
    void draw();
    void on_close(lxsdk::ui::event_info const& info);
};
