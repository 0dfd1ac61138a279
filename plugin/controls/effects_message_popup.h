#pragma once

#include <string>

#include "lxsdk/base/string_view.h"
#include "lxsdk/math/vec2.h"
#include "lxsdk/ui/event_info.h"
#include "lxsdk/ui/window.h"
#include "plugin/controls/effects_message_popup_button.h"

struct ColorScheme;

// A small modal Yes/No question of 320 x 90 units in the colours of a scheme. It is made on
// the stack for one question and run with show_modal, which answers 1 for "Yes" and 0 for
// "No" or Escape; Enter answers "Yes", which holds the focus whenever the window gets it.
class EffectsMessagePopup : public lxsdk::ui::window {
public:
    // `parent` (may be null) owns the window; at `position` (0, 0) the window is centred on it,
    // or on the screen without one. The scheme must outlive the popup; the texts are copied.
    // Throws std::invalid_argument without a scheme.
    EffectsMessagePopup(lxsdk::ui::window* parent, lxsdk::math::_vec2<int> const& position,
                        ColorScheme const* scheme, lxsdk::utils::string_view title,
                        lxsdk::utils::string_view message);
    ~EffectsMessagePopup() override;

    EffectsMessagePopupButton yes_button;
    EffectsMessagePopupButton no_button;
    // Owned, so that a caller may pass a temporary text.
    std::string message;
    ColorScheme const* scheme = nullptr;

private:
    void draw();
    void on_button(lxsdk::ui::event_info const& info);
    void on_key_down(lxsdk::ui::event_info const& info);
    void on_focus();
};
