#pragma once

#include <cstdint>
#include <vector>

#include "lxsdk/filesystem/file_path.h"
#include "lxsdk/math/ivec4.h"
#include "lxsdk/math/vec2.h"
#include "lxsdk/ui/event_info.h"
#include "lxsdk/ui/popup_menu.h"
#include "lxsdk/ui/widgets/check_box.h"
#include "lxsdk/ui/widgets/generic_button.h"
#include "lxsdk/ui/window.h"
#include "plugin/controls/color_scheme.h"
#include "plugin/controls/effects_drop_down.h"
#include "plugin/data/effect_info.h"
#include "plugin/data/effects_settings.h"
#include "plugin/preferences/preferences_effects_scroll_panel.h"

class GalleryPopupWindow;
class PreferencesEffectSlot;
class PreferencesEffectNew;

// What the Preferences window needs of the popup that opens it: the window that owns the
// popup (and so this window), the thumbnail cache and the gallery, which may not exist.
struct PreferencesOpener {
    lxsdk::ui::window* owner_window = nullptr;
    lxsdk::filesystem::file_path cache_file;
    GalleryPopupWindow* gallery = nullptr;
};

// The modal window in which the user edits the settings and the three lists: the nine
// numbered shortcuts, the favourites with their aliases and overrides, and the blacklist.
// Everything it does changes only the working copies it is given; it writes no file. Its
// modal result is 1 after "OK" and 0 after "Cancel" or Escape.
class PreferencesWindow : public lxsdk::ui::window {
public:
    // The schemes, the copies and the effect list must outlive the window; the shortcut
    // copy holds nine entries.
    PreferencesWindow(PreferencesOpener opener, std::vector<ColorScheme> const* schemes,
                      EffectsSettings* working_settings, std::vector<EffectEntry>* shortcuts,
                      std::vector<EffectEntry>* favourites, std::vector<EffectEntry>* blacklist,
                      std::vector<EffectInfo> const* effect_list);
    ~PreferencesWindow() override;

    // An index other than 0 or 1 is taken as 0, the dark scheme.
    void apply_color_scheme(int index, bool force);

    // Called by the rows of the lists; true when the calling row was destroyed by a rebuild
    // of its list, so that the row touches nothing of itself afterwards.
    bool on_row_event(lxsdk::ui::event_info const& info);

    void remove_shortcut(PreferencesEffectSlot* row);

    lxsdk::ui::GenericButton ok_button{false};
    lxsdk::ui::GenericButton cancel_button{false};
    lxsdk::ui::GenericButton clear_cache_button{false};
    lxsdk::ui::GenericButton choose_button{false};
    lxsdk::ui::GenericButton reset_button{false};
    EffectsDropDown ui_color_box;
    EffectsDropDown shortcut_box;
    lxsdk::ui::CheckBox full_resolution_box;
    PreferencesEffectsScrollPanel shortcuts_list;
    PreferencesEffectsScrollPanel favorites_list;
    PreferencesEffectsScrollPanel blacklist_list;
    std::vector<ColorScheme> const* color_schemes;
    ColorScheme const* color_scheme = nullptr;
    int title_bar_height = 30;
    lxsdk::math::ivec4 drag_start_rect{};
    lxsdk::math::_vec2<int> drag_start_cursor{};
    EffectsSettings* settings;
    PreferencesOpener popup;
    std::vector<EffectInfo> const* effects;

private:
    void create_controls();
    void register_events();
    void draw();
    void on_key_down(lxsdk::ui::event_info const& info);
    void on_mouse_down();
    void on_mouse_up();
    void on_mouse_move();
    void on_button(lxsdk::ui::event_info const& info);
    void on_color_changed();
    void clear_cache();
    void choose_folder();
    void reset();
    void set_location_tooltip();

    bool favorite_event(PreferencesEffectSlot* row, lxsdk::ui::event_type type,
                        std::uint64_t value);
    bool blacklist_event(PreferencesEffectSlot* row, lxsdk::ui::event_type type,
                         std::uint64_t value);
    bool shortcut_event(PreferencesEffectSlot* row, lxsdk::ui::event_type type,
                        std::uint64_t value);
    bool add_new_effect(PreferencesEffectNew* row, lxsdk::ui::event_type type, std::uint64_t value);
    void set_override(PreferencesEffectSlot* row);
    bool edit_shortcut(PreferencesEffectSlot* row);
    // The chosen item's id of a context menu at the cursor; 0 when it is dismissed.
    int track_menu(lxsdk::ui::popup_menu& menu);
};
