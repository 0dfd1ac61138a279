#pragma once

#include <string>

#include "lxsdk/base/string_view.h"
#include "lxsdk/ui/event_info.h"
#include "lxsdk/ui/widgets/generic_button.h"
#include "lxsdk/ui/widgets/input_box.h"
#include "lxsdk/ui/window.h"
#include "plugin/data/effect_info.h"

struct ColorScheme;

// The small modal window "Add Alias" in which the user types the alias of one favourite:
// "OK" or Enter ends it with 1, "Cancel" or Escape with 0.
class PreferencesAliasPopup : public lxsdk::ui::window {
public:
    // `owner` (may be null) owns the window; the box starts with `initial_text`.
    PreferencesAliasPopup(lxsdk::ui::window* owner, lxsdk::utils::string_view initial_text);
    ~PreferencesAliasPopup() override;

    // The scheme must outlive the popup; null changes nothing.
    void set_color_scheme(ColorScheme const* s);
    std::string get_text() const;

    // Centres the window on its owner, raises it 30 units, as every Preferences dialog
    // opens, and runs it modally; the modal result.
    int run();

    // The whole edit of one favourite's alias: opens the popup on `owner` with the current
    // alias and stores what the user confirmed. An entry without an effect is left alone.
    // True when the entry's name changed.
    static bool edit(lxsdk::ui::window* owner, EffectEntry& favourite, ColorScheme const* scheme);

    // The name a favourite of `effect` gets for a confirmed text, or empty when the text
    // leaves the entry as it is. The list file's grammar cannot hold '=' or blanks at either
    // end, so those are dropped first; the rest is lower-cased in ASCII.
    static std::string accepted_alias(lxsdk::utils::string_view text);

    lxsdk::ui::InputBox input;
    lxsdk::ui::GenericButton ok_button{false};
    lxsdk::ui::GenericButton cancel_button{false};

private:
    void draw();
    void on_close(lxsdk::ui::event_info const& info);
};
