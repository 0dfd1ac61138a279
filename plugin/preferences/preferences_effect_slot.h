#pragma once

#include <cstdint>

#include "lxsdk/math/vec2.h"
#include "lxsdk/math/vec4.h"
#include "lxsdk/ui/event_info.h"
#include "lxsdk/ui/widget.h"
#include "lxsdk/ui/widgets/generic_button.h"
#include "plugin/data/effect_info.h"

namespace lxsdk::ui {
class drawer;
}
struct ColorScheme;
class PreferencesEffectsScrollPanel;
class PreferencesWindow;

// The widths of a Preferences row's columns, laid out from its right edge: the override,
// then the alias (or label); the number sits at the left, the name takes the rest.
namespace preferences_columns {
inline constexpr int number_width = 30;
inline constexpr int alias_width = 102;
inline constexpr int override_width = 152;

// The lines between the columns of a row `w` wide, from 0 to `h`, in the pen set before.
void draw_lines(lxsdk::ui::drawer& d, int w, int h, bool number, bool alias, bool override_column);
// What a row and the "New +" row begin their paint with: the background (the highlight
// while highlighted, else `back`), the text style (white on the highlight) and the pen of
// the column lines.
void begin_row(lxsdk::ui::drawer& d, ColorScheme const& s, lxsdk::math::vec4 const& back,
               bool highlighted, int w, int h);
} // namespace preferences_columns

// A row of a Preferences list: the entry's effect, and by the list's columns its number, its
// alias or label and its override, with buttons that remove the entry or clear the alias or
// override. Clicks and button presses go to the Preferences window; a press that moves 8
// units with the left button held starts a drag of the row.
class PreferencesEffectSlot : public lxsdk::ui::widget {
public:
    static constexpr int drag_distance = 8;

    PreferencesEffectSlot(PreferencesEffectsScrollPanel* panel, PreferencesWindow* opener_window,
                          std::uint64_t row_index, EffectEntry* shown_entry,
                          ColorScheme const* scheme);
    ~PreferencesEffectSlot() override;

    void set_color_scheme(ColorScheme const* s);
    // Opens the alias popup on the favourite and stores what the user confirmed.
    void edit_alias();

    // An alias (a favourite) or a label (a shortcut) differs from the effect's own name.
    bool has_alias() const;

    ColorScheme const* color_scheme;
    PreferencesEffectsScrollPanel* owner;
    PreferencesWindow* preferences;
    EffectEntry* entry;
    lxsdk::ui::GenericButton remove_button{false};
    lxsdk::ui::GenericButton clear_alias_button{false};
    lxsdk::ui::GenericButton clear_override_button{false};
    bool show_alias = false;
    bool show_number = false;
    bool show_override = false;
    bool hovered = false;
    bool dragging = false;
    bool active = false;
    bool override_hovered = false;
    bool alias_hovered = false;
    lxsdk::math::_vec2<int> press_point{};
    std::uint64_t index;

private:
    void on_create();
    void draw();
    void update_buttons();
    void on_hover(lxsdk::ui::event_info const& info);
    void on_mouse_down(lxsdk::ui::event_info const& info);
    void on_mouse_move();
    void on_mouse_up(lxsdk::ui::event_info const& info);
    void on_capture_lost();
    void on_resize();
    void on_button(lxsdk::ui::event_info const& info);
};
