#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "lxsdk/ui/event_info.h"
#include "lxsdk/ui/widget.h"
#include "lxsdk/ui/widgets/flow_panel.h"
#include "lxsdk/ui/widgets/generic_panel.h"
#include "lxsdk/ui/window.h"
#include "plugin/controls/effects_scroll_bar.h"
#include "plugin/data/effect_info.h"
#include "plugin/preferences/preferences_effect_drag.h"
#include "plugin/preferences/preferences_effect_new.h"
#include "plugin/preferences/preferences_effect_slot.h"

struct ColorScheme;
class PreferencesWindow;

// One of the Preferences window's lists: a scrolling column with a row per entry of the
// vector it edits in place, optionally followed by a "New +" row. Every change of the
// vector's length or order rebuilds all rows. Rows that show an effect can be dragged to
// another place; a translucent copy follows the cursor and a red marker shows where the
// row lands.
class PreferencesEffectsScrollPanel : public lxsdk::ui::widget {
public:
    static constexpr int row_height = 30;
    static constexpr std::uint32_t drag_timer = 1;
    static constexpr std::uint32_t drag_timer_ms = 50;

    PreferencesEffectsScrollPanel(PreferencesWindow* opener_window,
                                  std::vector<EffectEntry>* list_entries, bool new_row_shown,
                                  ColorScheme const* first_scheme);
    ~PreferencesEffectsScrollPanel() override;

    void rebuild();
    void set_color_scheme(ColorScheme const* s);
    void remove_row(PreferencesEffectSlot* row);
    void clear();

    void begin_drag(PreferencesEffectSlot* row);
    // The cursor moved (from_mouse_move) or the timer ticked, which also scrolls the list
    // while the cursor is held above or below it.
    void update_drag(bool from_mouse_move);
    void end_drag(PreferencesEffectSlot* row);
    // Ends a drag that lost the mouse: nothing moves.
    void cancel_drag();

    // How many rows show an entry (the "New +" row not counted).
    std::size_t entry_rows() const { return rows.size(); }

    ColorScheme const* color_scheme;
    std::vector<std::unique_ptr<PreferencesEffectSlot>> rows;
    std::vector<EffectEntry>* entries;
    bool has_new_row;
    bool show_alias = false;
    bool show_number = false;
    bool show_override = false;
    bool has_scroll_bar = true;
    lxsdk::ui::FlowPanel list{0, true, true, true};
    lxsdk::ui::GenericPanel viewport;
    EffectsScrollBar scroll_bar;
    PreferencesEffectDrag drag_window{nullptr};
    PreferencesWindow* preferences;
    lxsdk::ui::window marker;
    int drop_index = -1;
    std::unique_ptr<PreferencesEffectNew> new_row;

private:
    void on_create();
    void on_timer(lxsdk::ui::event_info const& info);
    void draw_columns();
    void draw_marker();
    void place_marker(int d, int wx, int wy);
    // The row's top-left corner on the screen, through the Preferences window's position.
    lxsdk::math::_vec2<int> screen_position(lxsdk::ui::widget const& w) const;
};
